#pragma once

#include <string>

#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// A fader handle that sits at the value along the slider's axis: drawn
/// from images (normal, hover, disabled) or as a shape with padding,
/// corners, border, shadow, glow and text, with optional arrow glyphs.
/// Narrows hit tests to the handle, lets a press beside the handle jump
/// the value to the pointer, slows vertical drags over discrete
/// parameters and places the value popup beside the handle.
class WithFader : public SliderFeature
{
public:
    enum FaderShape : int
    {
        rectangle = 0,
        circle = 1,
        moustacheBox = 2,
    };

    static constexpr float kDefaultGlowSize = 17.0f;
    static constexpr float kDefaultArrowsSize = 15.0f;
    /// Drag change over the whole height for a vertical discrete fader.
    static constexpr float kDiscreteTravel = 0.5f;

    static void AddToAttributeTable(AttributeTable& table);
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    void PaintBackground(juce::Graphics& g);
    /// Draws the handle at a displayed value; a fill colour other than 0
    /// replaces the handle's own colour (drawn shapes only).
    void PaintHandleAt(juce::Graphics& g, float value, juce::Colour fillOverride);
    bool HitTest(int x, int y);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId);
    float GetSensitivity(const juce::MouseEvent& event, int paramId);
    juce::Point<int> GetPopupPosition() const override;

    static FaderShape ParseShape(const std::string& text, const std::string& name);
    void SetFaderImage(const std::string& name, const std::string& path);
    void SetSecondaryImage(const std::string& name, const std::string& path, const std::string& key,
                           const std::string& faderImagePath);
    void CheckImageSize(const std::string& path, const std::string& key, int width, int height);
    void PaintImage(juce::Graphics& g, juce::Rectangle<float> handle, const juce::Image& image, bool overlay);
    void PaintShape(juce::Graphics& g, juce::Rectangle<float> handle, juce::Colour fill);
    /// The handle for a length in pixels, at the displayed value.
    juce::Rectangle<float> HandleBounds(float length, float value) const;

    FaderShape shape = rectangle;
    float size = 0.0f;
    float hoverSizeRatio = 1.0f;
    float moustacheBoxExternalSize = 0.0f;
    juce::Colour colour{0u};
    juce::Colour hoverColour{0u};
    juce::Colour borderColour{0u};
    juce::Colour hoverBorderColour{0u};
    bool glow = false;
    float glowSize = kDefaultGlowSize;
    float cornersSize = 0.0f;
    int paddingWidth = 0;
    int paddingHeight = 0;
    juce::Colour shadowColour{0xff000000u};
    float shadowSize = 0.0f;
    float shadowX = 0.0f;
    float shadowY = 0.0f;
    float borderThickness = 0.0f;
    float hoverBorderThickness = 0.0f;
    bool jumpToMouse = true;
    bool withText = false;
    bool withStaticText = false;
    bool enableHitTest = false;
    float hitBoxExpand = 0.0f;
    DragReleasePos savedDragReleasePos = DragReleasePos::click;
    bool forceDragReleasePos = false;
    bool displayArrows = false;
    bool arrowsHoverOnly = false;
    juce::Font arrowsFont;
    float arrowsSize = kDefaultArrowsSize;
    juce::Colour arrowsColour{0xffffffffu};
    std::string nextIcon;
    std::string prevIcon;
    float arrowsSpacing = 0.0f;
    bool tooltipTracking = false;

protected:
    bool IsHoverLook() const;
    bool IsHoveredOrDragged() const;
    float Ratio() const;
    float DisplayedMain() const;
    void ReadArrowAttributes(const rapidxml::xml_node<>& element, const DeclarativeUI::SShared& shared);
    void PaintArrows(juce::Graphics& g, juce::Rectangle<float> handle);
};

} // namespace Quenmar::JuceQuenmarLib
