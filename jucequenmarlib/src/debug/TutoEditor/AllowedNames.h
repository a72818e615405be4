#pragma once

#include <juce_core/juce_core.h>
#include "constants/TextConstants.h"

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

/// The characters tutorial and step names may hold: they become file names
/// and attribute values.
inline constexpr const char* kAllowedNameCharacters = ::Quenmar::kAllowedNameCharacters;

inline bool IsAllowedName(const juce::String& name)
{
    return name.containsOnly(kAllowedNameCharacters);
}

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
