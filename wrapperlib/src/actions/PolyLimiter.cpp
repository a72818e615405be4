#include "wrapperlib/src/actions/PolyLimiter.h"

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamsLog.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ActionConstants.h"
#include "wrapperlib/src/actions/ActionHelpers.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>

namespace Quenmar::WrapperLib
{

namespace
{

constexpr uint32_t kLastCatalogueId = 104;

/// A numeric item given once for both modes, or as the pair X_single and X_multi.
template <class T>
std::pair<T, T> ReadModePair(const ActionNode& node, const ActionRegistry& registry,
                             const std::string& instrument, const std::string& name, T maximum)
{
    const auto& constants = registry.GetDoubleConstants();
    if (ActionHelpers::FindAttribute(node, name) != nullptr)
    {
        const T value = XMLUtils::GetAttributeWithMax<T>(name, &node, nullptr, constants, T(0), maximum);
        return {value, value};
    }
    const std::string singleName = name + "_single";
    const std::string multiName = name + "_multi";
    const bool hasSingle = ActionHelpers::FindAttribute(node, singleName) != nullptr;
    const bool hasMulti = ActionHelpers::FindAttribute(node, multiName) != nullptr;
    if (hasSingle != hasMulti)
    {
        const std::string& missing = hasSingle ? multiName : singleName;
        const std::string& present = hasSingle ? singleName : multiName;
        QUENMAR_THROW("PolyLimiter: " + instrument + ": " + missing + " required if you have " + present);
    }
    if (!hasSingle)
        return {T(0), T(0)};
    return {XMLUtils::GetAttributeWithMax<T>(singleName, &node, nullptr, constants, T(0), maximum),
            XMLUtils::GetAttributeWithMax<T>(multiName, &node, nullptr, constants, T(0), maximum)};
}

std::string ReadName(const ActionRegistry& registry, const ActionNode& node, std::string_view name)
{
    return ActionHelpers::ReadOptional(registry, node, name).value_or(std::string());
}

/// The largest index whose count is at most limit (searched from the end); 0 when none.
size_t LargestIndexAtMost(const std::vector<int>& counts, int limit)
{
    for (size_t k = counts.size(); k-- > 0;)
        if (counts[k] <= limit)
            return k;
    return 0;
}

} // namespace

std::vector<int> PolyLimiter::VoiceCounts(const std::vector<std::string>& texts,
                                          const std::vector<int32_t>& engineValues)
{
    std::vector<int> counts;
    counts.reserve(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
    {
        const std::string lowered = stlutils::ToLowerAscii(texts[i]);
        if (lowered.find("mono") != std::string::npos || lowered.find("legato") != std::string::npos)
        {
            counts.push_back(1);
            continue;
        }
        const size_t digit = texts[i].find_first_of("0123456789");
        if (digit != std::string::npos)
        {
            long long value = 0;
            for (size_t p = digit;
                 p < texts[i].size() && std::isdigit(static_cast<unsigned char>(texts[i][p])); ++p)
                value = std::min<long long>(value * 10 + (texts[i][p] - '0'), INT_MAX);
            counts.push_back(static_cast<int>(value));
            continue;
        }
        counts.push_back(i < engineValues.size() ? engineValues[i] + 1 : static_cast<int>(i) + 1);
    }
    return counts;
}

std::unique_ptr<PolyLimiter> PolyLimiter::Create(const ActionNode& node, uint32_t slot,
                                                 IParamManager* manager, ActionRegistry& registry)
{
    const uint32_t limiterSlot = XMLUtils::GetAttributeWithMax<unsigned>(
        "slot_id", &node, nullptr, registry.GetDoubleConstants(), slot, UINT_MAX);
    const std::string displayName = ReadName(registry, node, "poly_display_param");

    std::unordered_map<uint32_t, InstrumentLimits> table;
    for (ActionNode* instrument : ActionHelpers::DirectChildren(node, "instrument"))
    {
        const std::string name = ActionHelpers::ReadRequired(registry, *instrument, "name");
        uint32_t id = 0;
        bool matched = false;
        for (uint32_t candidate = 0; candidate <= kLastCatalogueId && manager != nullptr; ++candidate)
        {
            if (manager->GetInstrumentName(candidate, true) == name)
            {
                id = candidate;
                matched = true;
                break;
            }
        }
        if (!matched || id == 0)
            QUENMAR_THROW("poly_limiter: Unknown instrument \"" + name + "\".");

        InstrumentLimits& limits = table[id];
        VoiceSettings& single = limits[0];
        VoiceSettings& multi = limits[1];
        single.mPolyParam = ReadName(registry, *instrument, "poly_param");
        single.mOnOffParam = ReadName(registry, *instrument, "poly_on_param");
        if (single.mOnOffParam.empty())
        {
            if (auto off = ActionHelpers::ReadOptional(registry, *instrument, "poly_off_param"))
            {
                single.mOnOffParam = *off;
                single.mOffFlag = true;
            }
        }
        single.mUnisonParam = ReadName(registry, *instrument, "unison_param");
        single.mUnisonOnParam = ReadName(registry, *instrument, "unison_on_param");
        single.mOutputPolyParam = ReadName(registry, *instrument, "output_poly_param");
        multi = single;

        const auto maxVoices = ReadModePair<int>(*instrument, registry, name, "max_voices", INT_MAX);
        const auto budget = ReadModePair<int>(*instrument, registry, name, "budget", INT_MAX);
        const auto cpu = ReadModePair<float>(*instrument, registry, name, "max_allowed_cpu", FLT_MAX);
        single.mMaxVoices = maxVoices.first;
        multi.mMaxVoices = maxVoices.second;
        single.mBudget = budget.first;
        multi.mBudget = budget.second;
        single.mMaxAllowedCpu = cpu.first;
        multi.mMaxAllowedCpu = cpu.second;
        for (ActionNode* param : ActionHelpers::DirectChildren(*instrument, "param"))
        {
            const std::string paramName = ActionHelpers::ReadRequired(registry, *param, "name");
            const auto value = ReadModePair<float>(*param, registry, name, "scaled_value", FLT_MAX);
            single.mPresets.emplace_back(paramName, value.first);
            multi.mPresets.emplace_back(paramName, value.second);
        }
    }
    return std::make_unique<PolyLimiter>(limiterSlot, manager, std::move(table), displayName);
}

PolyLimiter::PolyLimiter(uint32_t slot, IParamManager* manager,
                         std::unordered_map<uint32_t, InstrumentLimits> table,
                         const std::string& displayParamName)
    : mSlot(slot), mOrigin(manager != nullptr ? manager->RegisterController(kInvalidParamId, nullptr)
                                              : OriginCode(ChangeOrigin::kMappingAssign)),
      mManager(manager), mTable(std::move(table))
{
    mDisplay = ResolveVoiceParam(0, displayParamName, false, false);
}

PolyLimiter::~PolyLimiter() = default;

std::optional<ParamId> PolyLimiter::ResolveInSlot(uint32_t slot, const std::string& name) const
{
    if (name.empty() || mManager == nullptr)
        return std::nullopt;
    return GetSlotParamIdFromName(mManager->SlotInstrument(slot), slot, name);
}

void PolyLimiter::Listen(ParamId id)
{
    mManager->AddParamListener(id, this, false);
    mListening.push_back(id);
}

PolyLimiter::VoiceParam PolyLimiter::ResolveVoiceParam(uint32_t slot, const std::string& name,
                                                       bool internalOnly, bool listen)
{
    VoiceParam result;
    const std::optional<ParamId> id = ResolveInSlot(slot, name);
    if (!id)
        return result;
    if (internalOnly && slot == 0 && !IsInternalParamId(*id))
        QUENMAR_THROW("PolyLimiter must be used with internal parameters only param:" + name);
    if (listen)
        Listen(*id);
    const ParamDescriptor& descriptor = mManager->GetDescriptor(*id);
    if (descriptor.mIsDiscrete == 0)
    {
        ParamsLog::Log("parameters", ParamsLog::kError,
                       "PolyLimiter : parameter " + name + " in slot " + std::to_string(slot) +
                           " should be discrete");
        return result;
    }
    const ItemList& items = descriptor.GetItemList();
    result.mId = *id;
    result.mFound = true;
    result.mCounts = VoiceCounts(items.mItems, items.mProcessorValues);
    return result;
}

PolyLimiter::SwitchParam PolyLimiter::ResolveSwitchParam(const std::string& name)
{
    SwitchParam result;
    if (const std::optional<ParamId> id = ResolveInSlot(mSlot, name))
    {
        Listen(*id);
        result.mId = *id;
        result.mFound = true;
    }
    return result;
}

void PolyLimiter::StopListening()
{
    if (mManager != nullptr)
        for (ParamId id : mListening)
            mManager->UnregisterController(id, this);
    mListening.clear();
    mPoly = {};
    mOnOff = {};
    mUnison = {};
    mUnisonOn = {};
    mOutputPoly = {};
}

void PolyLimiter::SetBuiltIn(uint32_t index, float value)
{
    if (const std::optional<ParamId> id = mManager->GetMandatoryParamId(index, mSlot))
        mManager->SetParamValue(mOrigin, *id, ParamValue(value));
}

void PolyLimiter::ApplyPreset(const std::string& name, float scaledValue)
{
    const std::optional<ParamId> id = ResolveInSlot(mSlot, name);
    if (!id)
        return;
    const ParamDescriptor& descriptor = mManager->GetDescriptor(*id);
    float normalized;
    if (descriptor.mIsDiscrete != 0)
    {
        const size_t n = descriptor.GetItemList().Size();
        normalized = n > 1
                         ? static_cast<float>(static_cast<long long>(scaledValue)) / static_cast<float>(n - 1)
                         : 0.0f;
    }
    else
    {
        normalized = descriptor.mMapping.ValueToNormalized(scaledValue);
    }
    mManager->SetParamValue(mOrigin, *id, ParamValue(normalized));
}

void PolyLimiter::ApplyInstrument(uint32_t instrumentId, uint32_t mode)
{
    StopListening();
    mCurrentInstrument = instrumentId;
    mCurrentMode = mode;
    if (instrumentId == 0 || mManager == nullptr)
        return;

    auto entry = mTable.find(instrumentId);
    if (entry != mTable.end())
    {
        const VoiceSettings& settings = entry->second[mode == 0 ? 0 : 1];
        mPoly = ResolveVoiceParam(mSlot, settings.mPolyParam, true, true);
        mUnison = ResolveVoiceParam(mSlot, settings.mUnisonParam, false, true);
        mOnOff = ResolveSwitchParam(settings.mOnOffParam);
        mOffFlag = settings.mOffFlag;
        mUnisonOn = ResolveSwitchParam(settings.mUnisonOnParam);
        if (!settings.mOutputPolyParam.empty())
            mOutputPoly = ResolveVoiceParam(mSlot, settings.mOutputPolyParam, false, true);
        mMaxVoices = settings.mMaxVoices;
        for (const auto& [name, value] : settings.mPresets)
            ApplyPreset(name, value);
        if (settings.mBudget > 0)
            SetBuiltIn(kPolyBudgetIndex, static_cast<float>(settings.mBudget) * 0.001f);
        if (settings.mMaxAllowedCpu > 0.0f)
            SetBuiltIn(kPolyMaxAllowedCpuIndex, std::min(settings.mMaxAllowedCpu, 100.0f) * 0.01f);
    }

    if (mPoly.mFound)
    {
        mLastPolyValue = -1.0f;
        Recompute();
        return;
    }
    SetBuiltIn(kPolyLimiterIndex, static_cast<float>(mMaxVoices) * (1.0f / 512.0f));
    mLastPolyValue = static_cast<float>(mMaxVoices);
    if (!mOutputPoly.mFound)
        ShowVoices(mMaxVoices);
}

void PolyLimiter::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    if (origin == mOrigin)
        return;
    if (mOutputPoly.mFound && id == mOutputPoly.mId)
    {
        if (mOutputPoly.mCounts.empty())
            return;
        const size_t index = ActionHelpers::DiscreteIndex(mOutputPoly.mCounts.size(), value.GetFloat());
        ShowVoices(mOutputPoly.mCounts[index]);
        return;
    }
    Recompute();
}

void PolyLimiter::Recompute()
{
    if (!mPoly.mFound || mPoly.mCounts.empty())
        return;
    const size_t n = mPoly.mCounts.size();
    const float d = mManager->GetParamFloatValue(mPoly.mId);
    int poly = mPoly.mCounts[ActionHelpers::DiscreteIndex(n, d)];

    const bool unisonOn = !mUnisonOn.mFound || mManager->GetParamFloatValue(mUnisonOn.mId) >= 0.5f;
    int unison = 1;
    if (mUnison.mFound && !mUnison.mCounts.empty())
    {
        const float previousValue = mLastUnisonValue;
        const float previousOnState = mLastUnisonOnState;
        mLastUnisonOnState = unisonOn ? 1.0f : 0.0f;
        const float u = mManager->GetParamFloatValue(mUnison.mId);
        mLastUnisonValue = u;
        if (unisonOn)
        {
            const size_t m = mUnison.mCounts.size();
            unison = mUnison.mCounts[ActionHelpers::DiscreteIndex(m, u)];
            if (mMaxVoices > 0 && mMaxVoices < unison)
            {
                if (mUnison.mCounts.front() > mMaxVoices && mUnisonOn.mFound)
                {
                    mLastUnisonOnState = 0.0f;
                    unison = 1;
                }
                else
                {
                    const size_t k = LargestIndexAtMost(mUnison.mCounts, mMaxVoices);
                    mLastUnisonValue = ActionHelpers::IndexToNormalized(k, m);
                }
            }
        }
        if (mLastUnisonValue != previousValue)
            Resend(mUnison.mId);
        if (mUnisonOn.mFound && mLastUnisonOnState != previousOnState)
            Resend(mUnisonOn.mId);
    }

    if (mMaxVoices <= 0)
    {
        const bool changed = d != mLastPolyValue;
        mLastPolyValue = d;
        if (changed)
            Resend(mPoly.mId);
        if (!mOutputPoly.mFound)
            ShowVoices(poly);
        return;
    }
    const int allowed = unison < mMaxVoices ? mMaxVoices / unison : 1;
    float newValue = d;
    if (poly > allowed)
    {
        const size_t j = allowed < 2 ? 0 : LargestIndexAtMost(mPoly.mCounts, allowed);
        poly = mPoly.mCounts[j];
        newValue = ActionHelpers::IndexToNormalized(j, n);
    }
    if (newValue != mLastPolyValue)
        Resend(mPoly.mId);
    mLastPolyValue = newValue;
    if (!mOutputPoly.mFound)
        ShowVoices(poly);
}

void PolyLimiter::Resend(ParamId id)
{
    mManager->SetParamValue(mOrigin, id, ParamValue(mManager->GetParamFloatValue(id)));
}

void PolyLimiter::ShowVoices(int voices)
{
    if (!mDisplay.mFound || mDisplay.mCounts.empty() || mManager == nullptr)
        return;
    if (mOnOff.mFound)
    {
        bool on = mManager->GetParamFloatValue(mOnOff.mId) >= 0.5f;
        if (mOffFlag)
            on = !on;
        if (!on)
            voices = 1;
    }
    const size_t k = LargestIndexAtMost(mDisplay.mCounts, voices);
    const float value = ActionHelpers::IndexToNormalized(k, mDisplay.mCounts.size());
    if (value != mManager->GetParamFloatValue(mDisplay.mId))
        mManager->SetParamValue(mOrigin, mDisplay.mId, ParamValue(value));
}

} // namespace Quenmar::WrapperLib
