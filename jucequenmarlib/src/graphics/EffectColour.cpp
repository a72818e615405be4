#include "graphics/EffectColour.h"

#include "error/CException.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

juce::Colour ColourFromEffectAttribute(const DeclarativeUI::SShared& shared, const std::string& text)
{
    try
    {
        return AColour::ParseColour(shared, text);
    }
    catch (const CException& error)
    {
        throw CException("[ShadowEffect] invalid colour: " + text + " (" + error.what() + ")", "EffectColour",
                         __LINE__);
    }
}

} // namespace Quenmar::JuceQuenmarLib
