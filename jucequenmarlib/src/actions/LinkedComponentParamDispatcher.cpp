#include "actions/LinkedComponentParamDispatcher.h"

#include <algorithm>
#include <cstdlib>

#include "error/CException.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kMissing = "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute ";

std::string Raw(const rapidxml::xml_node<>& element, const char* name, bool required)
{
    const auto* attribute = element.first_attribute(name);
    if (attribute == nullptr && required)
        throw CException(kMissing + std::string(name),
                         "Quenmar::JuceQuenmarLib::LinkedComponentParamDispatcher::Create", __LINE__);
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

} // namespace

LinkedComponentParamDispatcher::LinkedComponentParamDispatcher(
    const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
    const std::vector<int>& ids, const Settings& settings)
    : ISmartComponentListener(title), IViewControlled(generator, ids, nullptr), mSettings(settings)
{
    RegisterSignal<int, float>(kUpdateSignal, &mUpdate);
    RegisterSlot<int, int>(
        "LinkedComponentParamDispatcherStatus",
        std::function<void(int, int)>([this](int index, int state) { SetStatus(index, state); }));
    RegisterSlot<int, float>(
        "lcpdParamChanged",
        std::function<void(int, float)>([this](int id, float value) { MasterChanged(id, value); }));
}

std::unique_ptr<LinkedComponentParamDispatcher>
LinkedComponentParamDispatcher::Create(const rapidxml::xml_node<>& element, const std::string& title,
                                       DeclarativeUI::SShared& registry)
{
    Settings settings;
    settings.signalMode = Raw(element, "update-mode", false) == "signal";
    const std::string prefix = Raw(element, "param_prefix", true);
    const std::string suffix = Raw(element, "param_suffix", false);
    const int count = std::atoi(Raw(element, "params_count", true).c_str());
    settings.absoluteLink = std::atoi(Raw(element, "absolute_link", false).c_str()) == 1;
    settings.keepDifference = std::atoi(Raw(element, "keep_diff", false).c_str()) == 1;
    std::vector<int> ids;
    for (int member = 1; member <= count; ++member)
    {
        bool internal = false;
        ids.push_back(registry.ResolveParamName(title, prefix + std::to_string(member) + suffix, internal));
    }
    return std::make_unique<LinkedComponentParamDispatcher>(title, registry.GetParamControllerGenerator(),
                                                            ids, settings);
}

void LinkedComponentParamDispatcher::SetStatus(int index, int state)
{
    const int id = GetParamIdFromIdx(index);
    // A member whose name named no parameter has no binding to follow.
    if (id == -1)
        return;
    const float value = GetParameterController(id).GetValue();
    switch (state)
    {
    case kUnlinked:
        mLinked.erase(id);
        break;
    case kLinked:
        mLinked.emplace(id, mMasterValue - value);
        break;
    case kMaster:
        mMaster = id;
        mMasterValue = value;
        mLinked.erase(id);
        break;
    default:
        break;
    }
}

void LinkedComponentParamDispatcher::MasterChanged(int paramId, float value)
{
    if (paramId != mMaster || mMaster == -1)
        return;
    const float delta = mMasterValue == kUnknown ? 0.0f : value - mMasterValue;
    mMasterValue = value;
    // Copied: a write refreshes the member's difference in the map.
    const std::map<int, float> linked = mLinked;
    for (const auto& [id, difference] : linked)
    {
        DeclarativeUI::IParameterController& member = GetParameterController(id);
        const float current = member.GetValue();
        float target = current + delta;
        if (mSettings.absoluteLink)
            target = value;
        else if (mSettings.keepDifference)
            target = value - difference;
        target = std::clamp(target, 0.0f, 1.0f);
        if (target == current)
            continue;
        if (mSettings.signalMode)
            mUpdate(id, target);
        else
            member.SetValue(target, false);
    }
}

void LinkedComponentParamDispatcher::UpdateViewFromModel(int paramId)
{
    const auto found = mLinked.find(paramId);
    if (found != mLinked.end())
        found->second = mMasterValue - GetParameterController(paramId).GetValue();
}

} // namespace Quenmar::JuceQuenmarLib
