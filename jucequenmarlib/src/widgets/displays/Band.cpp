#include "widgets/displays/Band.h"

#include <algorithm>
#include <cmath>

#include "error/CException.h"
#include "math/mapping/PotardMappingUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

const char* const kRoleNames[Band::kRoleCount] = {"Freq", "Gain", "Q", "Active", "FreqControl"};
/// ln(10) / 40: a gain in dB to the square root of its amplitude.
constexpr double kHalfAmplitudePerDb = 0.057564627;
constexpr float kSwitchThreshold = 0.5f;
constexpr float kDefaultMinFrequency = 20.0f;
constexpr float kDefaultMaxFrequency = 20000.0f;
constexpr float kDefaultFrequencyOrder = 6.0f;
constexpr float kDefaultGainRange = 15.0f;
constexpr float kDefaultMinQ = 0.1f;
constexpr float kDefaultMaxQ = 2.0f;

MappingTools::RangedPotardMapping Linear(float minimum, float maximum)
{
    MappingTools::RangedPotardMapping mapping;
    mapping.SetRange(minimum, maximum);
    return mapping;
}

std::vector<int> BoundIds(const std::array<int, Band::kRoleCount>& roles)
{
    std::vector<int> ids;
    for (const int id : roles)
        if (id != Band::kUnbound && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    return ids;
}

} // namespace

std::array<int, Band::kRoleCount> Band::MatchRoles(const std::vector<std::string>& names,
                                                   const std::vector<int>& ids)
{
    if (ids.size() > kRoleCount)
        QUENMAR_THROW("[MultiBandEQ] Too many parameters for a band.");
    std::array<int, kRoleCount> roles;
    roles.fill(kUnbound);
    for (std::size_t i = 0; i < names.size() && i < ids.size(); ++i)
        for (std::size_t role = 0; role < kRoleCount; ++role)
            if (names[i] == kRoleNames[role])
                roles[role] = ids[i];
    if (roles[kFreq] == kUnbound)
        QUENMAR_THROW("[MultiBandEQ] Unable to find mandatory parameter(s) : Freq.");
    if (roles[kFreqControl] == kUnbound)
        roles[kFreqControl] = roles[kFreq];
    if (roles[kGain] == kUnbound)
        QUENMAR_THROW("[MultiBandEQ] Unable to find mandatory parameter(s) : Gain.");
    return roles;
}

Band::Band(Owner* owner, Type type, std::size_t index,
           DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<std::string>& names,
           const std::vector<int>& ids, DefaultMappings defaults)
    : IViewControlled(generator, BoundIds(MatchRoles(names, ids)), nullptr), mOwner(owner), mType(type),
      mIndex(index), mRoleIds(MatchRoles(names, ids))
{
    mFrequencyMapping =
        defaults.frequency
            ? MappingTools::RangedPotardMapping(kDefaultMinFrequency, kDefaultMaxFrequency,
                                                MappingTools::kMappingExponential, kDefaultFrequencyOrder)
            : MappingOf(kFreqControl);
    mGainMapping = defaults.gain ? Linear(-kDefaultGainRange, kDefaultGainRange) : MappingOf(kGain);
    if (mRoleIds[kQ] != kUnbound)
        mQMapping = defaults.q ? Linear(kDefaultMinQ, kDefaultMaxQ) : MappingOf(kQ);
}

MappingTools::RangedPotardMapping Band::MappingOf(Role role) const
{
    const MappingTools::RangedPotardMapping* mapping =
        GetParameterController(mRoleIds[role]).GetRangedMapping();
    return mapping != nullptr ? *mapping : MappingTools::RangedPotardMapping();
}

bool Band::Store(float& field, float value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

void Band::UpdateViewFromModel(int paramId)
{
    if (paramId == kUnbound)
        return;
    const float v = GetParameterController(paramId).GetValue();
    bool changed = false;
    if (paramId == mRoleIds[kFreq])
        changed = Store(mFrequency, mFrequencyMapping.NormalizedToValue(v));
    else if (paramId == mRoleIds[kGain])
        changed = Store(mGain, mGainMapping.NormalizedToValue(v));
    else if (paramId == mRoleIds[kQ])
        changed = Store(mQ, mQMapping.NormalizedToValue(v));
    else if (paramId == mRoleIds[kActive])
    {
        const bool active = v > kSwitchThreshold;
        changed = active != mActive;
        mActive = active;
    }
    if (changed)
        ComputeResponse(true);
}

void Band::SetFreqAndGain(float frequency, float gain)
{
    const auto clampTo = [](float value, const MappingTools::RangedPotardMapping& mapping)
    {
        const float low = std::min(mapping.GetMinimum(), mapping.GetMaximum());
        const float high = std::max(mapping.GetMinimum(), mapping.GetMaximum());
        return std::clamp(value, low, high);
    };
    mFrequency = clampTo(frequency, mFrequencyMapping);
    mGain = clampTo(gain, mGainMapping);
    SetParamValue(mRoleIds[kFreqControl], mFrequencyMapping.ValueToNormalized(mFrequency), true);
    SetParamValue(mRoleIds[kGain], mGainMapping.ValueToNormalized(mGain), true);
    ComputeResponse(true);
}

void Band::ChangeQ(float delta)
{
    if (mRoleIds[kQ] == kUnbound)
        return;
    const float n = std::clamp(mQMapping.ValueToNormalized(mQ) + delta, 0.0f, 1.0f);
    mQ = mQMapping.NormalizedToValue(n);
    SetParamValue(mRoleIds[kQ], n, true);
    ComputeResponse(true);
}

float Band::Magnitude(Type type, float f, float f0, float gain, float q)
{
    const double a = std::exp(gain * kHalfAmplitudePerDb);
    const double w = std::pow(static_cast<double>(f) / f0, 2.0);
    const double j = a * w / (static_cast<double>(q) * q);
    const double lowSide = (a - w) * (a - w) + j;
    const double highSide = (1.0 - a * w) * (1.0 - a * w) + j;
    switch (type)
    {
    case kLowShelf:
        return static_cast<float>(a * std::sqrt(lowSide / highSide));
    case kHighShelf:
        return static_cast<float>(a * std::sqrt(highSide / lowSide));
    case kPeak:
    {
        const double g = w / (static_cast<double>(q) * q);
        const double n = (1.0 - w) * (1.0 - w);
        return static_cast<float>(std::sqrt((a * a * g + n) / (g / (a * a) + n)));
    }
    }
    return 1.0f;
}

void Band::ComputeResponse(bool notify)
{
    mResponse.resize(mFrequencies.size());
    for (std::size_t i = 0; i < mFrequencies.size(); ++i)
        mResponse[i] = Magnitude(mType, mFrequencies[i], mFrequency, mGain, mQ);
    if (notify && mOwner != nullptr)
        mOwner->BandChanged(*this, mIndex);
}

} // namespace Quenmar::JuceQuenmarLib
