#pragma once

// What a column header needs of the buttons it colours: per-state text
// colours and re-applying them. The buttons implement it; the header never
// depends on the button family itself.

#include <juce_graphics/juce_graphics.h>

namespace Quenmar::JuceQuenmarLib
{

class IStateColouredButton
{
public:
    virtual ~IStateColouredButton() = default;
    virtual void SetOnTextColour(juce::Colour colour) = 0;
    virtual void SetOffTextColour(juce::Colour colour) = 0;
    /// Shows the colours of the button's present state.
    virtual void ReapplyStateColours() = 0;
};

} // namespace Quenmar::JuceQuenmarLib
