#pragma once

#include <string>

#include "widgets/buttons/ButtonAttributes.h"

namespace Quenmar::JuceQuenmarLib
{

/// What a filter list's description element (and its predefined style) says,
/// read once while the GUI is built and copied by value into the list. Each
/// field is named after the attribute that fills it; a colour left at
/// `kUnsetColour` was not given.
struct SmartFilledAttributes
{
    /// How items whose name finds no preset are shown.
    enum class NotMatching
    {
        kShow = 0,
        kObscure = 1,
        kHide = 2,
    };

    /// Transparent white: the lists treat it as "not given".
    static constexpr juce::uint32 kUnsetColour = 0x00FFFFFFu;
    /// juce::Justification::centred.
    static constexpr int kCentredJustification = 36;

    /// Items per grid row; 0 or less flows the items in rows of their own widths.
    int elemByRow = 0;
    int maxRows = 0;
    int padding = 0;
    bool bottomPadding = false;
    int itemRoundedCornersSize = 0;
    int itemBorderThickness = 0;
    juce::Colour itemActiveColor{kUnsetColour};
    juce::Colour textColorHover{kUnsetColour};
    juce::Colour textColorActive{kUnsetColour};
    juce::Colour borderColorActive{kUnsetColour};
    juce::Colour borderHoverColor{kUnsetColour};
    juce::Colour itemHoverColor{kUnsetColour};
    juce::Colour hoverActiveColor{kUnsetColour};
    juce::Colour itemBgColor{kUnsetColour};
    juce::Colour itemDisableColor{kUnsetColour};
    juce::Colour itemBgDisableColor{kUnsetColour};
    juce::Colour itemBorderDisableColor{kUnsetColour};
    juce::Colour titleTextColor{kUnsetColour};
    juce::Colour titleTextSelectedColor{kUnsetColour};
    std::string itemBgImgOn;
    std::string itemBgImgOff;
    std::string itemBgImgOnHover;
    std::string itemBgImgOffHover;
    std::string itemBgImgDisable;
    std::string defaultSelected;
    bool lastElement = false;
    std::string lastElementName;
    NotMatching notMatching = NotMatching::kObscure;
    IconAttributes icon;
    int itemH = 0;
    bool multipleSelectionUsingCommand = true;
    int nbCharBeforeEllipsize = 0;
    bool dynamicWidth = false;
    bool displayTitleOutOfElement = false;
    std::string titleBounds;
    float titleFontsizeRatio = 1.0f;
    int titleJustification = kCentredJustification;
    bool elementResize = false;
    std::string elementBounds;
    std::string imagePath;
    std::string imageType = "png";
    bool separator = false;
    bool cross = false;
    juce::Colour separatorColor{kUnsetColour};
    float highlightAlpha = 0.6f;
    bool previewPanel = false;
    bool closeOnClick = true;
    bool isTitleButton = false;
    bool adaptToChildrenWidth = false;

    static bool IsSet(juce::Colour colour) { return colour.getARGB() != kUnsetColour; }
};

} // namespace Quenmar::JuceQuenmarLib
