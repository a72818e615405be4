#include "actions/UnisonPolyConstrainer.h"

#include <algorithm>
#include <cstdlib>

#include "error/CException.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kParamAttribute = "param";
constexpr const char* kInvertAttribute = "invert-poly-mode";
constexpr const char* kPolyVoicesAttribute = "poly-voices";
constexpr const char* kDefaultPolyVoices = "1,2,3,4,5,6,7,8,16,32";
constexpr float kSwitchThreshold = 0.5f;

/// A whole decimal number, nothing before or after it.
bool ParseVoiceCount(const std::string& text, int& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0')
        return false;
    out = static_cast<int>(value);
    return true;
}

std::vector<int> ReadPolyVoices(const std::string& text)
{
    std::vector<int> list;
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        list.push_back(std::atoi(text.substr(start, comma - start).c_str()));
        start = comma + 1;
    }
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

UnisonPolyConstrainer::UnisonPolyConstrainer(const std::string& title,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             const std::vector<int>& ids, std::vector<int> polyVoices,
                                             bool invertPolyMode, IPresetManager* presetManager)
    : ISmartComponentListener(title), IViewControlled(generator, ids, nullptr), mIds(ids),
      mPolyVoicesList(std::move(polyVoices)), mPresetManager(presetManager), mInvertPolyMode(invertPolyMode)
{
    if (mIds.size() != kRoleCount || std::find(mIds.begin(), mIds.end(), -1) != mIds.end())
        QUENMAR_THROW("[UnisonPolyConstrainer] Expected 4 parameters (poly mode, unison voices, poly voices, "
                      "unison switch), got " +
                      std::to_string(mIds.size()));
    if (mPolyVoicesList.empty())
        QUENMAR_THROW("[UnisonPolyConstrainer] The poly-voices list is empty.");
    const DeclarativeUI::IParameterController& unison = GetParameterController(mIds[kUnisonVoices]);
    if (!unison.IsDiscrete())
        QUENMAR_THROW("[UnisonPolyConstrainer] Unison voices parameter must be discrete.");
    const std::vector<std::string>& names = unison.GetTextArray();
    if (static_cast<int>(names.size()) != unison.GetNbValues())
        QUENMAR_THROW(
            "[UnisonPolyConstrainer] Unison voices list must have as many elements as unison voices "
            "parameters discrete values.");
    for (const std::string& name : names)
    {
        int voices = 0;
        if (!ParseVoiceCount(name, voices))
            QUENMAR_THROW("[UnisonPolyConstrainer] Error converting unison voices parameter list to number, "
                          "ensure strings can be cast to integers.");
        // The voice limit divides by this count.
        if (voices <= 0)
            QUENMAR_THROW("[UnisonPolyConstrainer] Unison voices must be above 0, not " + name + ".");
        mUnisonVoicesList.push_back(voices);
    }
    RegisterSignal<int, int>(kDisableItemSignal, &mDisableItem);
}

UnisonPolyConstrainer::~UnisonPolyConstrainer() = default;

std::unique_ptr<UnisonPolyConstrainer>
UnisonPolyConstrainer::Create(const Node& element, const std::string& title, DeclarativeUI::SShared& registry)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, kParamAttribute);
    std::vector<int> ids = binding.ListOrMainId();
    const bool invert =
        XMLUtils::GetBoolAttribute(kInvertAttribute, &element, nullptr, false, registry.GetDoubleConstants());
    const std::vector<int> polyVoices = ReadPolyVoices(
        XMLUtils::GetStringAttribute(kPolyVoicesAttribute, &element, nullptr, kDefaultPolyVoices));
    return std::make_unique<UnisonPolyConstrainer>(title, registry.GetParamControllerGenerator(), ids,
                                                   polyVoices, invert, registry.GetPresetManager());
}

bool UnisonPolyConstrainer::IsPresetLoading() const
{
    return mPresetManager != nullptr && mPresetManager->IsPresetLoading();
}

int UnisonPolyConstrainer::PageOf(int paramId) const
{
    return GetParameterController(paramId).GetDiscreteIndex();
}

void UnisonPolyConstrainer::WritePolyIndex(std::size_t index)
{
    const std::size_t last = mPolyVoicesList.size() - 1;
    const float value = last == 0 ? 0.0f : static_cast<float>(index) / static_cast<float>(last);
    GetParameterController(mIds[kPolyVoicesParam]).SetValue(value, false);
}

void UnisonPolyConstrainer::UpdateViewFromModel(int paramId)
{
    bool force = false;
    if (paramId == mIds[kPolyMode])
    {
        const float value = GetParameterController(paramId).GetValue();
        mPolyModeOn = mInvertPolyMode ? value < kSwitchThreshold : value > 0.0f;
    }
    else if (paramId == mIds[kPolyVoicesParam])
    {
        const auto page = static_cast<std::size_t>(std::max(0, PageOf(paramId)));
        mPolyVoices = mSavedPolyVoices = mPolyVoicesList[std::min(page, mPolyVoicesList.size() - 1)];
        mPolyVoicesUnseen = false;
    }
    else if (paramId == mIds[kUnisonVoices] || paramId == mIds[kUnisonSwitch])
    {
        const bool loading = IsPresetLoading();
        force = !loading;
        if (paramId == mIds[kUnisonVoices])
        {
            const auto page = static_cast<std::size_t>(std::max(0, PageOf(paramId)));
            mUnisonVoices = mUnisonVoicesList[std::min(page, mUnisonVoicesList.size() - 1)];
            mUnisonActive = mUnisonVoices != 1;
        }
        else
            mUnisonActive = GetParameterController(paramId).GetValue() > kSwitchThreshold;
        if (!mUnisonActive && !loading && !mPolyVoicesUnseen && mPolyVoices != mSavedPolyVoices)
        {
            mPolyVoices = mSavedPolyVoices;
            const auto found =
                std::find(mPolyVoicesList.begin(), mPolyVoicesList.end() - 1, mSavedPolyVoices);
            WritePolyIndex(static_cast<std::size_t>(found - mPolyVoicesList.begin()));
        }
    }
    ApplyConstraint(force);
}

void UnisonPolyConstrainer::ApplyConstraint(bool force)
{
    if (!force && (IsPresetLoading() || !mPolyModeOn))
        return;
    const int limit = mPolyVoicesList.back() / mUnisonVoices;
    const std::size_t last = mPolyVoicesList.size() - 1;
    std::size_t allowedIndex = last;
    int allowed = limit;
    for (std::size_t index = 0; index < last; ++index)
        if (mPolyVoicesList[index] <= limit && limit < mPolyVoicesList[index + 1])
        {
            allowedIndex = index;
            allowed = mPolyVoicesList[index];
            break;
        }
    if (mUnisonActive && mPolyVoices > allowed)
    {
        mSavedPolyVoices = mPolyVoices;
        mPolyVoices = allowed;
        WritePolyIndex(allowedIndex);
    }
    for (std::size_t index = 0; index <= last; ++index)
        mDisableItem(static_cast<int>(index), mUnisonActive && index > allowedIndex ? 1 : 0);
}

} // namespace Quenmar::JuceQuenmarLib
