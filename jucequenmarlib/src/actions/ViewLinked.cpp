#include "actions/ViewLinked.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "Undo/IUndoSystem.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kParamAttribute = "param";
constexpr const char* kGuiCategory = "gui";
constexpr char kResetSeparator = ';';

const rapidxml::xml_attribute<>* Find(const rapidxml::xml_node<>& element, const char* name)
{
    return element.first_attribute(name);
}

std::string Text(const rapidxml::xml_attribute<>& attribute)
{
    return std::string(attribute.value(), attribute.value_size());
}

/// The bound list: the multi-parameter binding, else the main parameter.
std::vector<int> BoundIds(const DeclarativeUI::ParametersAttributes& binding)
{
    if (!binding.ids.empty())
        return std::vector<int>(binding.ids.begin(), binding.ids.end());
    if (binding.id != -1)
        return {binding.id};
    return {};
}

ViewLinked::LinkAffinity AffinityFrom(const std::string& text)
{
    if (text == "min")
        return ViewLinked::LinkAffinity::Min;
    if (text == "max")
        return ViewLinked::LinkAffinity::Max;
    if (text == "reset")
        return ViewLinked::LinkAffinity::Reset;
    QUENMAR_THROW("Unknown affinity " + text + " for ViewLinked");
}

/// One flag per binding position; the listed positions set.
std::vector<std::uint8_t> ResetFlags(const std::string& text, std::size_t count)
{
    std::vector<std::uint8_t> flags(count, 0);
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find(kResetSeparator, start), text.size());
        // Compared unsigned: a negative position is refused like one past the end.
        const auto position = static_cast<std::size_t>(std::atoi(text.substr(start, end - start).c_str()));
        if (position >= count)
            QUENMAR_THROW("[ViewLinked] Resettable idx bigger than param list size.");
        flags[position] = 1;
        start = end + 1;
    }
    return flags;
}

} // namespace

ViewLinked::ViewLinked(const std::string& title, IPresetManager* presetManager,
                       DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids,
                       SynchronousMode mode)
    : ISmartComponentListener(title), IViewControlled(generator, ids, nullptr), mLinkedParamIds(ids),
      mPresetManager(presetManager), mSynchronousMode(mode)
{
    // A binding starts with only its first entry notifying; every member of a link passes changes on.
    for (std::size_t index = 0; index < GetEntryCount(); ++index)
        SetIndexSelected(static_cast<int>(index), 1);
    RegisterSignal<int>("IsLinkedAlready", &mIsLinkedAlready);
    RegisterSlot<int, int>("CheckLink", std::function<void(int, int)>([this](int index, int value)
                                                                      { CheckLink(index, value); }));
    RegisterSlot<int, int>(
        "Parameter_NotifyIdx",
        std::function<void(int, int)>([this](int index, int on) { SetIndexSelected(index, on); }));
    RegisterSlot<int>("ToggleLinkedViewActive",
                      std::function<void(int)>([this](int value) { SetLinkActive(value); }));
}

ViewLinked::SynchronousMode ViewLinked::GetSynchronousModeFromXml(const rapidxml::xml_node<>& element)
{
    const rapidxml::xml_attribute<>* mode = Find(element, "mode");
    if (mode == nullptr)
        return SynchronousMode::Notified;
    const std::string text = Text(*mode);
    if (text == "notified")
        return SynchronousMode::Notified;
    if (text == "increasing")
        return SynchronousMode::Increasing;
    if (text == "discrete-increasing")
        return SynchronousMode::DiscreteIncreasing;
    QUENMAR_THROW("Unknown mode " + text + " for ViewLinked");
}

template <class Link>
std::unique_ptr<Link> ViewLinked::CreateVL(const rapidxml::xml_node<>& element, const std::string& title,
                                           IPresetManager* presetManager, DeclarativeUI::SShared& registry,
                                           const std::vector<int>& ids)
{
    const SynchronousMode mode = GetSynchronousModeFromXml(element);
    const bool startUnlinked = XMLUtils::GetPlainBoolAttribute("start-as-unlinked", &element, nullptr, false);
    auto link =
        std::make_unique<Link>(title, presetManager, registry.GetParamControllerGenerator(), ids, mode);
    link->SetLinkActive(startUnlinked ? 0 : 1);
    link->ReadAttributes(element, title, ids);
    return link;
}

void ViewLinked::ReadAttributes(const rapidxml::xml_node<>& element, const std::string& title,
                                const std::vector<int>& ids)
{
    if (const rapidxml::xml_attribute<>* affinity = Find(element, "link-affinity"))
        mAffinity = AffinityFrom(Text(*affinity));
    if (mSynchronousMode == SynchronousMode::DiscreteIncreasing)
        for (const int id : ids)
            if (!IsParamDiscrete(id))
                QUENMAR_THROW("Trying to use the discrete inscreasing mode with non discrete parameters");
    if (const rapidxml::xml_attribute<>* reset = Find(element, "rst-on-unlink"))
        mResetOnUnlink = ResetFlags(Text(*reset), ids.size());
    if (const rapidxml::xml_attribute<>* condition = Find(element, "ignore-updates-condition"))
    {
        const rapidxml::xml_attribute<>* index = Find(element, "idx");
        if (index == nullptr)
            QUENMAR_THROW("[ViewLinked] " + title +
                          " have ignore-updates-condition attribute set to 1 but no idx is set. ");
        mConditionEnabled = std::atoi(Text(*condition).c_str()) == 1;
        mConditionIdx = std::atoi(Text(*index).c_str());
    }
}

std::unique_ptr<ViewLinked> ViewLinked::Create(const rapidxml::xml_node<>& element, const std::string& title,
                                               IPresetManager* presetManager,
                                               DeclarativeUI::SShared& registry)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, kParamAttribute);
    return CreateVL<ViewLinked>(element, title, presetManager, registry, BoundIds(binding));
}

void ViewLinked::CheckLink(int index, int value)
{
    if (mConditionEnabled && index == mConditionIdx)
        mIgnoreUpdates = value != 0;
}

void ViewLinked::UpdateViewFromModel(int paramId)
{
    if (!mLinkActive || (mConditionEnabled && mIgnoreUpdates) || mUpdating ||
        (mPresetManager != nullptr && mPresetManager->IsPresetLoading()))
        return;
    mUpdating = true;
    const int changedIdx = GetParamIdxFromId(paramId);
    QUENMAR_LOG(kGuiCategory, LogLevel::Info, "Update view for param ", static_cast<std::uint32_t>(paramId),
                ", (idx:", changedIdx, ") on component ", GetListenerName());
    if (changedIdx >= 0 && static_cast<std::size_t>(changedIdx) < GetEntryCount() &&
        GetEntry(static_cast<std::size_t>(changedIdx)).selected)
        PassOn(changedIdx);
    mUpdating = false;
}

void ViewLinked::PassOn(int changedIdx)
{
    const auto changed = static_cast<std::size_t>(changedIdx);
    DeclarativeUI::IParameterController& source = GetParamControllerAtIdx(changed);
    const float value = source.GetValue();
    const int index = source.GetDiscreteIndex();
    for (std::size_t position = 0; position < mLinkedParamIds.size(); ++position)
    {
        if (position == changed || GetEntry(position).controller == nullptr)
            continue;
        DeclarativeUI::IParameterController& target = GetParamControllerAtIdx(position);
        const bool after = position > changed;
        switch (mSynchronousMode)
        {
        case SynchronousMode::Notified:
            if (GetEntry(position).selected && target.GetValue() != value)
                target.SetValue(value, true);
            break;
        case SynchronousMode::Increasing:
            if (after ? target.GetValue() < value : target.GetValue() > value)
                target.SetValue(value, true);
            break;
        case SynchronousMode::DiscreteIncreasing:
        {
            const int targetIndex = target.GetDiscreteIndex();
            if (after ? targetIndex < index : targetIndex > index)
                target.SetValue(
                    std::clamp(static_cast<float>(index) / static_cast<float>(target.GetNbValues()), 0.0f,
                               1.0f),
                    true);
            break;
        }
        }
    }
}

void ViewLinked::SetLinkActive(int value)
{
    const bool wasActive = mLinkActive;
    mLinkActive = value > 0;
    if (wasActive == (value != 0))
        return;
    if (wasActive)
        for (std::size_t position = 0; position < mResetOnUnlink.size(); ++position)
            if (mResetOnUnlink[position] != 0 && GetEntry(position).controller != nullptr)
            {
                DeclarativeUI::IParameterController& member = GetParamControllerAtIdx(position);
                member.SetValue(member.GetDefaultValue(), false);
            }
    ApplyAffinity();
    if (mConditionEnabled)
        mIsLinkedAlready(mConditionIdx);
}

void ViewLinked::ApplyAffinity()
{
    const std::vector<int> ids = mLinkedParamIds;
    switch (mAffinity)
    {
    case LinkAffinity::Min:
    case LinkAffinity::Max:
    {
        std::vector<std::pair<int, float>> values;
        for (const int id : ids)
            if (id != -1)
                values.emplace_back(id, GetParameterController(id).GetValue());
        const bool ascending = mAffinity == LinkAffinity::Min;
        std::stable_sort(values.begin(), values.end(),
                         [ascending](const auto& a, const auto& b)
                         { return ascending ? a.second < b.second : a.second > b.second; });
        for (const auto& entry : values)
            UpdateViewFromModel(entry.first);
        break;
    }
    case LinkAffinity::Reset:
        for (const int id : ids)
        {
            if (id == -1)
                continue;
            DeclarativeUI::IParameterController& member = GetParameterController(id);
            member.SetValue(member.GetDefaultValue(), true);
        }
        break;
    case LinkAffinity::None:
        for (const int id : ids)
            UpdateViewFromModel(id);
        break;
    }
}

ViewLinkedControlled::ViewLinkedControlled(const std::string& title, IPresetManager* presetManager,
                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                           const std::vector<int>& ids, SynchronousMode mode)
    : ViewLinked(title, presetManager, generator, ids, mode)
{
}

std::unique_ptr<ViewLinkedControlled> ViewLinkedControlled::Create(const rapidxml::xml_node<>& element,
                                                                   const std::string& title,
                                                                   IPresetManager* presetManager,
                                                                   DeclarativeUI::SShared& registry)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, kParamAttribute);
    if (!binding.ids.empty() && binding.ids.front() == binding.id)
        throw std::runtime_error("ViewLinkedControlled requires a paramId");
    std::vector<int> ids(binding.ids.begin(), binding.ids.end());
    // Last in the binding, so that its changes reach the link too.
    ids.push_back(binding.id);
    std::unique_ptr<ViewLinkedControlled> link =
        CreateVL<ViewLinkedControlled>(element, title, presetManager, registry, ids);
    link->mControlParamId = binding.id;
    std::vector<int>& linked = link->LinkedParamIds();
    linked.erase(std::remove(linked.begin(), linked.end(), binding.id), linked.end());
    return link;
}

void ViewLinkedControlled::UpdateViewFromModel(int paramId)
{
    if (IsUpdating())
        return;
    if (paramId != mControlParamId)
    {
        ViewLinked::UpdateViewFromModel(paramId);
        return;
    }
    if (GetPresetManager() != nullptr)
        if (IUndoSystem* undo = GetPresetManager()->GetUndoSystem())
            undo->SetTransactionUndoOrder(false);
    SetLinkActive(GetParameterController(mControlParamId).GetValue() > 0.0f ? 1 : 0);
}

} // namespace Quenmar::JuceQuenmarLib
