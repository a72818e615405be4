#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// The words of a preset or pack name with a capital first letter (the letter
/// after an opening parenthesis), except the small words that stay lower-case
/// and words starting with a digit; words joined by single spaces.
std::string CapitalizeWords(const std::string& name);
/// Every word of the name that needs a capital has one.
bool AreWordsCapitalized(const std::string& name);
/// "AAA BBB" -> "Aaa Bbb": capitals after the first of each word become
/// lower-case; words end at spaces and underscores.
std::string LowerCapitalsInsideWords(const std::string& name);

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
