#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// Outcome of the checks on a name that users give to a bank, preset,
/// playlist or tag (such names become folder and file names).
enum NameValidity : int
{
    eNameValid = 0,
    eNameEmpty = 1,
    eNameSpaceAtEnds = 2,
    eNameDotAtEnds = 3,
    eNameReserved = 4,
    eNameExists = 5,     ///< never given by ValidateName; callers use it after their own look-up
    eNameNotAllowed = 6, ///< holds a path separator ("/", "\\") or a control character (NUL included)
};

/// Empty (1), a reserved device name in any letter case (4), a blank (2) or
/// a dot (3) as first or last character, a separator or control character
/// anywhere (6), else valid (0).
NameValidity ValidateName(const std::string& name);

/// The sentence shown to the user for a code, with a kind word such as
/// "bank" or "preset"; empty for code 0.
std::string GetNameValidityMessage(const std::string& kind, int code);

/// Whether a preset or pack name can become one path element without
/// leaving its folder: ValidateName accepts it (so neither "." nor "..", and
/// no "/", "\" or control character).
bool IsSafePathElement(const std::string& name);

} // namespace Quenmar::JuceQuenmarLib
