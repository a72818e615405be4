#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib
{

/// An input filter that drops a set of characters from typed or pasted text
/// and keeps the editor within a maximum length (as JUCE's own length
/// restriction does).
class RemoveCharactersFilter : public juce::TextEditor::InputFilter
{
public:
    RemoveCharactersFilter(juce::String forbidden, int maximumLength)
        : forbiddenCharacters(std::move(forbidden)), maxLength(maximumLength)
    {
    }

    juce::String filterNewText(juce::TextEditor& editor, const juce::String& newInput) override
    {
        juce::String text =
            forbiddenCharacters.isEmpty() ? newInput : newInput.removeCharacters(forbiddenCharacters);
        if (maxLength > 0)
            text = text.substring(
                0, maxLength - (editor.getTotalNumChars() - editor.getHighlightedRegion().getLength()));
        return text;
    }

    juce::String forbiddenCharacters;
    int maxLength;
};

} // namespace Quenmar::JuceQuenmarLib
