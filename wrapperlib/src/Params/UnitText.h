#pragma once

#include <string>

namespace Quenmar::WrapperLib
{

/// The unit a description gives a parameter decides how its value reads:
/// "s-ms" (a value in seconds) and "ms-s" (in milliseconds) read in seconds
/// from one second up and in milliseconds below, "Hz-kHz" in kilohertz from
/// 1000 Hz up. Each may go on with "-prec-" and the decimals of the larger
/// unit, then "-" and those of the smaller one. Any other unit follows the
/// number after a space; an empty unit adds nothing.
std::string ApplyUnit(const std::string& numberText, const std::string& unit);

/// The unit a host shows beside the parameter's own number: the unit the
/// value is given in ("ms" for "ms-s", "s" for "s-ms", "Hz" for "Hz-kHz"),
/// any other unit as it is.
std::string GetHostUnit(const std::string& unit);

} // namespace Quenmar::WrapperLib
