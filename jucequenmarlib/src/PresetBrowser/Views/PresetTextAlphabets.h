#pragma once

#include "constants/TextConstants.h"

namespace Quenmar::JuceQuenmarLib
{

/// The characters a preset, bank, person or characteristic name may hold:
/// they become file and folder names.
inline constexpr const char* kPresetNameAlphabet = ::Quenmar::kAllowedNameCharacters;
/// The name alphabet and the punctuation a comment or a type text may hold.
inline constexpr const char* kPresetCommentAlphabet = ::Quenmar::kPunctuatedTextCharacters;

} // namespace Quenmar::JuceQuenmarLib
