#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>

#include "Tutorials/TutorialData.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// How one rich-text tag of a tutorial is drawn.
struct TutorialTextFormat
{
    static constexpr float kDefaultFontSize = 26.0f;
    static constexpr float kDefaultSpacingAfter = 8.0f;
    static constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

    juce::Font mFont;
    float mFontSize = kDefaultFontSize;
    juce::Colour mTextColour{kOpaqueWhite};
    /// Pixels below an item at scale 1.
    float mSpacingAfter = kDefaultSpacingAfter;
    /// Pixels from the left at scale 1 (the tutorial list only).
    float mIndent = 0.0f;
    bool mUppercase = false;
};

/// The styles of the eleven tags, indexed by the tag's number.
using TutorialTextFormats = std::array<TutorialTextFormat, kTutorialTextStyleNames.size()>;

/// Reads a style per tag from the first child element named by the tag (the
/// element's predefined style completing it); a tag without one keeps the
/// defaults. withIndent reads "text-x" as well, as the tutorial list does.
/// A missing required attribute, a number out of range or a bad colour raises
/// the attribute readers' CException.
TutorialTextFormats ReadTutorialTextFormats(const rapidxml::xml_node<>& element,
                                            DeclarativeUI::SShared& registry,
                                            const std::string& componentName, bool withIndent);

} // namespace Quenmar::JuceQuenmarLib
