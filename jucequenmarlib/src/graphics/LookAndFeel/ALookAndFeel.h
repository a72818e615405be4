#pragma once

#include "singleton/CSingleton.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"

namespace Quenmar::JuceQuenmarLib
{

/// The application look-and-feel.
///
/// The library's instance (the singleton) becomes JUCE's default look-and-feel
/// when the first editor is built (InstallAsDefault, message thread only).
/// Each editor also gets one of its own, owned by the editor's root component
/// and customised by its GUI description's "lookandfeel" node: its colour
/// entries change that editor's colour table only (any of the theme colours),
/// and the GUI scale of that editor sizes its pop-up menu font. Destroying one
/// (or one derived from it, such as a tool window's) leaves every other
/// look-and-feel, colour table and the font cache as they were: each lives as
/// long as a look-and-feel uses it.
///
/// Message thread only, except creation and destruction of the singleton.
class ALookAndFeel : public BaseLookAndFeel, public CSingleton<ALookAndFeel>
{
public:
    /// A fresh colour table with the defaults, the shared font cache, no name.
    ALookAndFeel();
    explicit ALookAndFeel(std::shared_ptr<LookAndFeelResources> resources);
    ~ALookAndFeel() override;

    /// Applies the node with a setter that writes the theme colour table (any
    /// theme colour; others throw "Colour <name> not defined."), then sets the
    /// JUCE colour ids of the ten customisable colours from the table.
    bool InitFromXML(const Node* node, const DeclarativeUI::SShared& shared) override;
    using BaseLookAndFeel::InitFromXML;

    /// The theme colour of that name in this look-and-feel's table.
    juce::Colour GetColour(const std::string& name) const;

    /// Makes the library's instance JUCE's default look-and-feel; every
    /// desktop component is told of the change.
    static void InstallAsDefault();

    /// The application look-and-feel the component draws with: the nearest
    /// one on its look-and-feel chain, else the library's instance.
    static ALookAndFeel& For(juce::Component& component);
};

} // namespace Quenmar::JuceQuenmarLib
