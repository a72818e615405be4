#pragma once

#include <optional>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// The display part of every combo-like widget: one text in the drawable's
/// text part and, optionally, a drop-down icon (a few characters of an icon
/// font) at its right or left edge, with a hover colour. It knows nothing of
/// parameters: derived widgets supply the text. Message thread only.
class ComboboxView : public DeclarativeUI::SmartComponent
{
public:
    using Node = rapidxml::xml_node<>;

    /// The drop-down glyph of the icon font (U+E908), in UTF-8.
    static constexpr const char* kDefaultIcon = "\xEE\xA4\x88";
    static constexpr const char* kDefaultIconFont = "Quenmar.ttf";
    static constexpr std::uint32_t kUnsetColour = 0x00FFFFFF;

    explicit ComboboxView(const std::string& name);
    ~ComboboxView() override = default;

    /// Reads the view's attributes of the element (and its predefined style).
    void InitFromXML(const Node& node, DeclarativeUI::SShared& shared);
    /// Stores the drop-down settings. A responsive icon with an x offset throws CException.
    void SetUpDropDown(bool display, juce::Colour colour, juce::Colour hoverColour, const juce::Font& font,
                       const std::string& iconText, float size, bool responsive, int offsetX, int offsetY,
                       bool onLeft);
    /// Shows a text, cut to "nb-char-max" bytes on a character boundary.
    void SetDisplayedText(const std::string& text);
    /// Fits the text part beside the drop-down icon.
    void LayoutDropDown();

    /// The first bytes of a UTF-8 text, at most maxBytes, never ending inside a character.
    static std::string CutUtf8(const std::string& text, std::size_t maxBytes);

    void PaintBackground(juce::Graphics& g) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    /// "text-color-hover" when no hover text colour was given otherwise.
    void ReadCustomAttributes(const Node* node, const Node* style,
                              const DeclarativeUI::SShared& shared) override;

    /// The MIDI-learn overlay, painted after the icon.
    virtual void PaintMidiLearnOverlay(juce::Graphics& g) = 0;

    const std::string& GetDefaultText() const { return mDefaultText; }
    void SetDefaultText(const std::string& text) { mDefaultText = text; }
    int GetMaxTextLength() const { return mMaxTextLength; }
    bool GetDisplayDropDown() const { return mDisplayDropDown; }
    juce::Colour GetDropDownColour() const { return mDropDownColour; }
    void SetDropDownColour(juce::Colour colour) { mDropDownColour = colour; }
    juce::Colour GetDropDownHoverColour() const { return mDropDownHoverColour; }
    void SetDropDownHoverColour(juce::Colour colour) { mDropDownHoverColour = colour; }
    /// The icon's area at the present size (empty without an icon).
    juce::Rectangle<int> GetIconArea() const;

protected:
    bool ReactsToMouse() const { return isEnabled() || GetReactToMouseWhenDisabled(); }

private:
    std::string mDefaultText;
    int mMaxTextLength = -1;
    bool mTextDisplayed = true;
    bool mDisplayDropDown = false;
    std::string mIconText;
    int mIconOffsetX = 0;
    int mIconOffsetY = 0;
    juce::Colour mDropDownColour{kUnsetColour};
    juce::Colour mDropDownHoverColour{kUnsetColour};
    juce::Font mDropDownFont;
    bool mDropDownOnLeft = false;
    float mDropDownSize = -1.0f;
    bool mResponsive = false;
    /// The text part's bounds before and after the last drop-down layout, so
    /// that running the layout again does not narrow or shift it twice.
    std::optional<juce::Rectangle<float>> mTextBaseBounds;
    std::optional<juce::Rectangle<float>> mTextLaidOutBounds;
};

} // namespace Quenmar::JuceQuenmarLib
