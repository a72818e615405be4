#pragma once

#include <string_view>

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

namespace juce
{
class Component;
}

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A widget colour with optional hover and disabled variants, declared in
/// the XML as N, "hover-" + N and "disable-" + N (each looked up on the node,
/// then on its style node, and parsed as a colour expression).
struct StateColours
{
    /// Drawn when the record has no owner.
    static const juce::Colour kColourWithoutOwner;

    juce::Colour mNormal;
    juce::Colour mHover;
    bool mHasHover = false;
    juce::Colour mDisabled;
    bool mHasDisabled = false;
    juce::Component* mOwner = nullptr;

    /// Reads the three attributes; an absent N keeps mNormal as it was (the
    /// owner's default), absent variants clear their flags.
    void InitFromXML(std::string_view name, const rapidxml::xml_node<>* node,
                     const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared,
                     juce::Component* owner);

    /// The colour to draw: the disabled one while the owner is disabled
    /// (itself or through a parent) and one was given, else the hover one
    /// while hovered and one was given, else the normal one. Widgets pass
    /// their own hover state (which a forced hover also sets).
    juce::Colour GetColourToDraw(bool hovered) const;
};

/// The named colour attribute of the node (else of its style node), parsed
/// as a colour expression; defaultColour when neither has it.
juce::Colour ReadColourAttribute(std::string_view name, const rapidxml::xml_node<>* node,
                                 const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared,
                                 juce::Colour defaultColour);

} // namespace Quenmar::JuceQuenmarLib
