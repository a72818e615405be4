#include "math/mapping/PotardMappingUtils.h"

#include "error/CException.h"

#include <charconv>
#include <cmath>
#include <map>

namespace Quenmar::MappingTools
{

namespace
{

// Curve constants of the "PotA" taper.
constexpr float kPotASteepness = 4.429489f;
constexpr float kPotAScale = 0.012064393f;

std::string MalformedTagMessage(const std::string& tag)
{
    return "Not well formed mapping tag " + tag +
           " - Expected: Type(Order,Center), where order is a float and type can be "
           "X,InvX,Exp,BipolarExp,BipolarX";
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reads a float the way strtof does (leading blanks skipped, an optional sign, the longest number,
// the rest ignored) but independently of the process locale.
bool ReadFloat(const std::string& text, float& value)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first != last && IsBlank(*first))
    {
        ++first;
    }
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
    {
        ++first;
    }
    const std::from_chars_result result = std::from_chars(first, last, value, std::chars_format::general);
    return result.ec == std::errc();
}

bool IsPowerExponentUsable(float exponent)
{
    return std::isfinite(exponent) && exponent > 0.0f;
}

} // namespace

std::string FindDegenerateMappingParameters(uint32_t type, float order, float center)
{
    switch (type)
    {
    case kMappingPolynomial:
    case kMappingInvPolynomial:
    case kMappingBipolarPolynomial:
        return IsPowerExponentUsable(order) ? "" : "the exponent must be a finite number above 0";
    case kMappingBipolarVariableCenterInvPow:
        if (!IsPowerExponentUsable(order))
        {
            return "the exponent must be a finite number above 0";
        }
        return center > 0.0f && center < 1.0f ? "" : "the center must lie strictly between 0 and 1";
    case kMappingExponential:
    case kMappingBipolarExp:
    {
        const float scale = 1.0f / (std::exp(order) - 1.0f);
        const bool usable = std::isfinite(order) && order != 0.0f && std::isfinite(scale) && scale != 0.0f;
        return usable ? ""
                      : "the steepness must be a finite number other than 0 whose exponential fits a float";
    }
    case kMappingHarmonic:
        return std::isfinite(order) && order > 0.0f && order != 1.0f
                   ? ""
                   : "the largest ratio must be a finite number above 0 other than 1";
    case kMappingPiecewiseLinear:
        return order > 0.0f && order < 1.0f ? "" : "the value at 0.75 must lie strictly between 0 and 1";
    case kMappingInverse:
        return std::isfinite(order) && std::isfinite(center) ? "" : "the range must be finite";
    case kMappingSemiToneToFreq:
        if (!(std::isfinite(order) && order > 0.0f))
        {
            return "the base frequency must be a finite number above 0";
        }
        return std::isfinite(center) && center != 1.0f
                   ? ""
                   : "the step count must be a finite number other than 1";
    default:
        return "";
    }
}

namespace
{

// The tag, when there is one, names the mapping in the message of a degenerate curve.
PotardMappingVariant MakeCheckedMapping(uint32_t type, float order, float center, const std::string* tag)
{
    if (type == kMappingInverse)
    {
        const bool oneSign = (order > 0.0f && center > 0.0f) || (order < 0.0f && center < 0.0f);
        if (!oneSign)
        {
            QUENMAR_THROW("Inverse Mapping range should not cross 0 value");
        }
        if (!(order < center))
        {
            QUENMAR_THROW("Max value must be bigger than min value");
        }
    }
    if (type <= kMappingSemiToneToFreq)
    {
        const std::string problem = FindDegenerateMappingParameters(type, order, center);
        if (!problem.empty() && tag != nullptr)
        {
            QUENMAR_THROW(MalformedTagMessage(*tag) + " - " + problem);
        }
        if (!problem.empty())
        {
            QUENMAR_THROW("Potard Mapping parameters out of range: " + problem);
        }
    }

    switch (type)
    {
    case kMappingLinearDefault:
    case kMappingLinear:
        return PotardMappingVariant(LinearPotardMapping());
    case kMappingPolynomial:
        return PotardMappingVariant(PolynomialPotardMapping(order));
    case kMappingInvPolynomial:
        return PotardMappingVariant(InvPolynomialPotardMapping(order));
    case kMappingExponential:
        return PotardMappingVariant(ExponentialPotardMapping(order));
    case kMappingBipolarExp:
        return PotardMappingVariant(BipolarExpPotardMapping(order));
    case kMappingBipolarPolynomial:
        return PotardMappingVariant(BipolarPolynomialPotardMapping(order));
    case kMappingBipolarVariableCenterInvPow:
        return PotardMappingVariant(BipolarVariableCenterInvPowPotardMapping(order, center));
    case kMappingPotA:
        return PotardMappingVariant(ExponentialPotardMapping(kPotASteepness, kPotAScale));
    case kMappingEnveloppeTime:
        return PotardMappingVariant(EnveloppeTimeMapping());
    case kMappingMixerTime:
        return PotardMappingVariant(MixerTimeMapping());
    case kMappingVuMeter:
        return PotardMappingVariant(VuMeterMapping());
    case kMappingHarmonic:
        return PotardMappingVariant(HarmonicMapping(order));
    case kMappingReverse:
        return PotardMappingVariant(ReversePotardMapping());
    case kMappingPiecewiseLinear:
        return PotardMappingVariant(PiecewiseLinearPotardMapping(order));
    case kMappingInverse:
        return PotardMappingVariant(InversePotardMapping(order, center));
    case kMappingSemiToneToFreq:
        return PotardMappingVariant(SemiToneToFreqMapping(order, center));
    default:
        QUENMAR_THROW("Potard Mapping not found.");
    }
}

} // namespace

PotardMappingVariant MakePotardMapping(uint32_t type, float order, float center)
{
    return MakeCheckedMapping(type, order, center, nullptr);
}

std::string GetMappingTypeName(const std::string& tag)
{
    const size_t open = tag.rfind('(');
    return open == std::string::npos ? tag : tag.substr(0, open);
}

std::pair<float, float> ParseMappingTagParameters(const std::string& tag)
{
    const size_t open = tag.rfind('(');
    if (open == std::string::npos)
    {
        return {1.0f, 0.5f};
    }
    std::string inner = tag.substr(open + 1);
    if (!inner.empty())
    {
        inner.pop_back(); // normally the closing parenthesis
    }

    float order = 0.0f;
    float center = 0.5f;
    const size_t comma = inner.rfind(',');
    const bool ok = comma == std::string::npos ? ReadFloat(inner, order)
                                               : ReadFloat(inner.substr(0, comma), order) &&
                                                     ReadFloat(inner.substr(comma + 1), center);
    if (!ok)
    {
        QUENMAR_THROW(MalformedTagMessage(tag));
    }
    return {order, center};
}

PotardMappingVariant MakePotardMappingByName(const std::string& tag)
{
    static const std::map<std::string, uint32_t> kUnparameterised = {
        {"PotA", kMappingPotA},
        {"EnveloppeTime", kMappingEnveloppeTime},
        {"MixerTime", kMappingMixerTime},
        {"VuMeter", kMappingVuMeter},
    };
    static const std::map<std::string, uint32_t> kParameterised = {
        {"linear", kMappingLinear},
        {"reverse", kMappingReverse},
        {"X", kMappingPolynomial},
        {"InvX", kMappingInvPolynomial},
        {"Exp", kMappingExponential},
        {"BipolarExp", kMappingBipolarExp},
        {"BipolarX", kMappingBipolarPolynomial},
        {"BipolarVariableCenterInvPow", kMappingBipolarVariableCenterInvPow},
        {"Harmonic", kMappingHarmonic},
        {"PiecewiseLinear", kMappingPiecewiseLinear},
        {"Inverse", kMappingInverse},
        {"StToFreq", kMappingSemiToneToFreq},
    };

    const std::string name = GetMappingTypeName(tag);
    const auto fixed = kUnparameterised.find(name);
    if (fixed != kUnparameterised.end())
    {
        return MakePotardMapping(fixed->second, 0.0f, 0.0f);
    }

    const auto [order, center] = ParseMappingTagParameters(tag);
    const auto found = kParameterised.find(name);
    if (found == kParameterised.end())
    {
        QUENMAR_THROW("Potard Mapping not found " + tag);
    }
    return MakeCheckedMapping(found->second, order, center, &tag);
}

} // namespace Quenmar::MappingTools
