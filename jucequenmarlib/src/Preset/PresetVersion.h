#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// Version texts are dot-separated decimal numbers ("5.2.0"); they are
/// compared number by number, never as texts.

/// Major and minor of each text compared; the patch number is ignored. A
/// text without "." counts as 0.0 silently; one that reads as 0.0 otherwise
/// is logged as invalid.
bool VersionAStrictlyGreaterThanVersionB(const std::string& a, const std::string& b);

/// (major, minor, patch) of each text, read like atoi, compared in order.
bool IsVersionLower(const std::string& a, const std::string& b);
bool IsVersionLowerOrEqual(const std::string& a, const std::string& b);

} // namespace Quenmar::JuceQuenmarLib
