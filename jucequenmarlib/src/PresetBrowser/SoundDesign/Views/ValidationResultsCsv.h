#pragma once

#include "Preset/Validation/ValidationReport.h"

#include <ostream>
#include <string>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// The validation result as the "Export" button of the "Validation" page
/// writes it: a title line naming the pack and `when`, the column header, the
/// errors' rows, then the warnings' rows.
void WriteValidationResults(std::ostream& out, const std::string& pack, const std::string& when,
                            const ValidationReport& errors, const ValidationReport& warnings);

/// The text with every comma taken out.
std::string RemoveCommas(std::string text);

/// The local date and time as "%c" writes it.
std::string FormatLocalTime();

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
