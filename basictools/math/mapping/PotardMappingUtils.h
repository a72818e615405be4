#pragma once

#include "math/mapping/PotardMappingVariant.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Quenmar::MappingTools
{

/// Type numbers of the mapping factory.
enum PotardMappingType : uint32_t
{
    kMappingLinearDefault = 0,
    kMappingLinear = 1,
    kMappingPolynomial = 2,
    kMappingInvPolynomial = 3,
    kMappingExponential = 4,
    kMappingBipolarExp = 5,
    kMappingBipolarPolynomial = 6,
    kMappingBipolarVariableCenterInvPow = 7,
    kMappingPotA = 8,
    kMappingEnveloppeTime = 9,
    kMappingMixerTime = 10,
    kMappingVuMeter = 11,
    kMappingHarmonic = 12,
    kMappingReverse = 13,
    kMappingPiecewiseLinear = 14,
    kMappingInverse = 15,
    kMappingSemiToneToFreq = 16,
};

/// The mapping of a type number with its two shape parameters. Throws CException for an unknown
/// type and for parameters that would make the curve give infinities or NaN.
PotardMappingVariant MakePotardMapping(uint32_t type, float order, float center);

/// The mapping of a tag such as "Exp(3)" or "BipolarVariableCenterInvPow(2,0.3)". Throws CException
/// for an unknown name, a malformed tag and a degenerate curve (the message names the tag).
PotardMappingVariant MakePotardMappingByName(const std::string& tag);

/// The tag up to its last "(" (the whole tag when it has none).
std::string GetMappingTypeName(const std::string& tag);

/// (order, center) of a tag: (1, 0.5) without parentheses, center 0.5 when only one number is given.
/// Throws CException when a number cannot be read.
std::pair<float, float> ParseMappingTagParameters(const std::string& tag);

/// Why these parameters make the curve of the type degenerate (infinite or NaN values, a curve that
/// does not run from one end to the other), or an empty text when they are usable.
std::string FindDegenerateMappingParameters(uint32_t type, float order, float center);

} // namespace Quenmar::MappingTools
