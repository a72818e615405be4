#pragma once

namespace Quenmar::JuceQuenmarLib
{

/// The characters a preset, bank, person or characteristic name may hold:
/// they become file and folder names.
inline constexpr const char* kPresetNameAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
/// The name alphabet and the punctuation a comment or a type text may hold.
inline constexpr const char* kPresetCommentAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'+,;:!?=<>#/\\\"";

} // namespace Quenmar::JuceQuenmarLib
