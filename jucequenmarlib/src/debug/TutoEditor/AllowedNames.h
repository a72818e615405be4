#pragma once

#include <juce_core/juce_core.h>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

/// The characters tutorial and step names may hold: they become file names
/// and attribute values.
inline constexpr const char* kAllowedNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

inline bool IsAllowedName(const juce::String& name)
{
    return name.containsOnly(kAllowedNameCharacters);
}

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
