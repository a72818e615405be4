#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "graphics/LookAndFeel/LookAndFeelResources.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The program's look-and-feel: JUCE's V3 look with the program's colours,
/// fonts and drawing of pop-up menus, combo boxes, scroll bars, buttons, text
/// editors, window title bars, alert windows, tree views, bubbles and bar
/// sliders, plus glow drawing for the widgets.
///
/// Its settings (the toggle drawing flag, seven numeric and two text settings,
/// the pop-up menu font) change only through a "lookandfeel" node
/// (InitFromXML), the pop-up menu font setters and the copying constructor;
/// changes show at the next repaint.
///
/// A component whose node has a "lookandfeel" child owns one copied from the
/// look-and-feel it would otherwise use: its colour entries change only that
/// copy. The copy shares its source's colour table and font cache
/// (LookAndFeelResources), which stay alive as long as any look-and-feel uses
/// them.
///
/// Message thread only.
class BaseLookAndFeel : public juce::LookAndFeel_V3
{
public:
    using Node = rapidxml::xml_node<>;
    using ColourSetter = std::function<void(const std::string&, juce::Colour)>;

    struct Settings
    {
        /// True: tick boxes and toggle buttons are drawn as JUCE's V2 look
        /// draws them; false (after "user_togglebutton"): the program's own.
        bool mStandardToggleDrawing = true;
        std::map<std::string, float, std::less<>> mNumbers;
        std::map<std::string, std::string, std::less<>> mTexts;
        juce::Font mPopupMenuFont;
    };

    /// The glyph of the window close button in the symbol font.
    static constexpr juce::juce_wchar kCloseGlyph = 0xE905;
    static constexpr float kCloseGlyphSize = 60.0f;

    /// Defaults, the close glyphs, native alert windows and the default
    /// colours. Null resources: a fresh colour table and the shared font cache.
    explicit BaseLookAndFeel(std::string name, std::shared_ptr<LookAndFeelResources> resources = nullptr);
    /// The same, then the 28 copied colour ids from source, and, when source
    /// is a BaseLookAndFeel, its settings and its resources.
    BaseLookAndFeel(std::string name, juce::LookAndFeel& source);
    ~BaseLookAndFeel() override;
    BaseLookAndFeel(const BaseLookAndFeel&) = delete;
    BaseLookAndFeel& operator=(const BaseLookAndFeel&) = delete;

    // ---- The "lookandfeel" node ---------------------------------------------------
    /// Applies the node with the default colour setter, which accepts only the
    /// ten customisable colours and sets their JUCE colour ids on this
    /// look-and-feel. A null node changes nothing. Throws CException on the
    /// first bad child; children already applied stay applied.
    virtual bool InitFromXML(const Node* node, const DeclarativeUI::SShared& shared);
    /// Applies the node's children ("xmlfile", "user_togglebutton", "colour",
    /// "constants", "string") in document order with the given colour setter.
    virtual bool InitFromXML(const Node* node, const DeclarativeUI::SShared& shared,
                             const ColourSetter& setter);
    /// Applies the "lookandfeel" node of the file named by the child's
    /// "filename"; a file that is not found is no error.
    void LoadXmlFileComponent(const Node& node, const DeclarativeUI::SShared& shared,
                              const ColourSetter& setter);

    // ---- Fonts --------------------------------------------------------------------
    /// "fontawesome-webfont.ttf"; a plain font of height 15 when it cannot load.
    virtual juce::Font GetIconFont();
    /// "Inter-Regular.ttf" at the point height "popupmenu-item-height"; JUCE's
    /// default font at that height when it cannot load.
    virtual juce::Font GetTextFont();
    /// The icon font "Quenmar.ttf".
    virtual juce::Font GetSymbolFont();
    virtual void SetPopupMenuFont(const juce::Font& font);
    /// GetTextFont with its height multiplied by scale, as the pop-up menu font.
    void ScalePopupMenuFont(float scale);

    // ---- Glow -----------------------------------------------------------------------
    virtual void DrawPathWithGlow(juce::Graphics& g, const juce::Path& path, float lineThickness,
                                  float glowThickness, juce::Colour colour);
    virtual void DrawPathWithGlowGradient(juce::Graphics& g, const juce::Path& path, float lineThickness,
                                          float glowThickness, const juce::ColourGradient& gradient);
    virtual void StrokePathWithGlow(juce::Graphics& g, const juce::Path& path, float glowThickness,
                                    juce::Colour colour, const juce::PathStrokeType& strokeType);
    virtual void FillPathWithGlow(juce::Graphics& g, const juce::Path& path, float glowThickness,
                                  juce::Colour colour);
    /// Four strokes, widest the faintest, in the colour at 2, 4, 6, 10 % alpha.
    virtual void DrawGlow(juce::Graphics& g, const juce::Path& path, float glowThickness,
                          juce::Colour colour);
    /// Four strokes of the gradient, narrowest the strongest; gradient is a copy.
    virtual void DrawGlowGradient(juce::Graphics& g, const juce::Path& path, float glowThickness,
                                  juce::ColourGradient gradient);

    /// Sets the JUCE colour ids of the default table from this look-and-feel's
    /// colour table and fixed values.
    virtual void SetDefaultColours();

    // ---- State ----------------------------------------------------------------------
    const Settings& GetSettings() const { return mSettings; }
    /// A numeric setting (0 for a name that is none).
    float GetNumber(std::string_view key) const;
    /// A text setting (empty for a name that is none).
    const std::string& GetText(std::string_view key) const;
    const std::string& GetName() const { return mName; }
    LookAndFeelResources& GetResources() const { return *mResources; }
    const std::shared_ptr<LookAndFeelResources>& GetSharedResources() const { return mResources; }

    // ---- Pop-up menus ---------------------------------------------------------------
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void drawMenuBarBackground(juce::Graphics& g, int width, int height, bool isMouseOverBar,
                               juce::MenuBarComponent& bar) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                           const juce::String& text, const juce::String& shortcutKeyText,
                           const juce::Drawable* icon, const juce::Colour* textColour) override;
    /// A header's text in bold at the size of the items' text (a header row is
    /// half as high again as an item row).
    void drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                    const juce::String& sectionName) override;

    // ---- Combo boxes ----------------------------------------------------------------
    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;

    // ---- Scroll bars ----------------------------------------------------------------
    void drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;
    void drawScrollbarButton(juce::Graphics& g, juce::ScrollBar& bar, int width, int height,
                             int buttonDirection, bool isScrollbarVertical, bool isMouseOverButton,
                             bool isButtonDown) override;
    int getMinimumScrollbarThumbSize(juce::ScrollBar& bar) override;
    int getDefaultScrollbarWidth() override;

    // ---- Buttons --------------------------------------------------------------------
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;
    void drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                     bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted,
                     bool shouldDrawButtonAsDown) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;

    // ---- Text editors ---------------------------------------------------------------
    void drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

    // ---- Windows --------------------------------------------------------------------
    void drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                    int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                    bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton(int buttonType) override;
    void drawCornerResizer(juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    // ---- Alert windows --------------------------------------------------------------
    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                      juce::TextLayout& layout) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowFont() override;

    // ---- Tooltips, tree views, bubbles, sliders -------------------------------------
    /// Draws nothing: the program shows its own tooltips.
    void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;
    void drawTreeviewPlusMinusBox(juce::Graphics& g, const juce::Rectangle<float>& area,
                                  juce::Colour backgroundColour, bool isOpen, bool isMouseOver) override;
    void drawBubble(juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                    const juce::Rectangle<float>& body) override;
    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                          juce::Slider& slider) override;

private:
    void BuildCloseGlyphs();
    void ApplyChild(const Node& child, const DeclarativeUI::SShared& shared, const ColourSetter& setter);
    void DrawPopupMenuSeparator(juce::Graphics& g, const juce::Rectangle<int>& area);
    juce::Font GetFontOr(const char* fileName, juce::Font fallback);

    Settings mSettings;
    std::string mName;
    std::shared_ptr<LookAndFeelResources> mResources;
    juce::DrawableText mCloseNormal;
    juce::DrawableText mCloseOver;
    juce::DrawableText mCloseDown;
    /// Font files that failed to load (logged once, then the fallback).
    std::set<std::string> mMissingFonts;
};

} // namespace Quenmar::JuceQuenmarLib
