#pragma once

#include <string>

#include "graphics/ShadowSettings.h"
#include "widgets/sliders/ISlider.h"

namespace Quenmar::JuceQuenmarLib
{

/// The flat bar drawn with vector graphics: a track, a value bar growing
/// from one end (or from the centre when bipolar), a centre line, the
/// border and the disabled overlay; mix-ins draw spans, regions and markers
/// on it through its drawing services.
class SoftBar : public ISlider
{
public:
    static constexpr const char* kViewKey = "softbar";

    SoftBar(const std::string& name, const ISliderAttribute& settings,
            DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds);

    static int ParseShadowPosition(const std::string& text, const std::string& tagName);

    /// The track rectangle: the inner size centred in the component.
    juce::Rectangle<float> GetTrack() const;
    juce::Rectangle<float> GetMarkerBounds(float value) const;
    void UpdateMouseCursor();

    bool IsBipolar(int paramId) const override;
    juce::Rectangle<float> GetValueBounds(float value, float size) const override;
    void PaintSpan(juce::Graphics& g, float start, float extent, juce::Colour colour, juce::Colour base,
                   bool symmetric) override;
    void PaintRegion(juce::Graphics& g, float from, float to, juce::Colour colour,
                     juce::Colour base) override;
    void PaintMarker(juce::Graphics& g, float value, juce::Colour colour, juce::Colour base,
                     int paramId) override;
    void RepaintValueRange(float a, float b) override;
    void PaintSpanRecord(juce::Graphics& g, const SpanRecord& record, juce::Colour colour, juce::Colour base,
                         int paramId) override;
    void SetViewAttributes(const rapidxml::xml_node<>& element,
                           const DeclarativeUI::SShared& shared) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;
    bool IsHovered() const override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    bool CreateSlot(const std::string& name) override;
    static const AttributeTable& GetBarTable();
    static const AttributeTable& GetViewTable() { return GetBarTable(); }
    const AttributeTable& GetAttributeTable() const override { return GetBarTable(); }

    int mHoverState = 0;
    float mInnerWidth = 1.0f;
    float mInnerHeight = 1.0f;
    float mSpanThickness = 1.0f;
    float mSpanGap = 0.0f;
    float mMarkerSize = 1.0f;
    float mMainParamHandleSize = 0.0f;
    bool mBipolar = false;
    bool mBipolarEqualThickness = false;
    bool mShowSpanOutline = false;
    bool mFullPosition = true;
    juce::Colour mBarHoverColor{kUnsetColour};
    juce::Colour mCenterColor{kUnsetColour};
    bool mInnerCenter = false;
    float mCenterThickness = 1.0f;
    juce::Colour mBorderHoverColor{kUnsetColour};
    int mHoverBehavior = 0;
    bool mReverseBarDrawing = false;
    const DeclarativeUI::SShared* mShared = nullptr;
    int mInnerShadowPosition = 0;
    int mDropShadowPosition = 0;
    /// Shadows of the bar shapes ("bar-inner-" and "bar-drop-" groups); a
    /// radius below one pixel draws nothing.
    ShadowSettings mInnerShadow = MakeShadow(true);
    ShadowSettings mDropShadow = MakeShadow(false);

    /// The slot "SetForegroundGradientColor": colour stops of the bar's gradient.
    void SetForegroundGradientColor(const std::string& text);

    /// Which pass a shape is filled in: the track, then the value bar.
    enum class Pass
    {
        kBackground,
        kForeground,
    };

private:
    static ShadowSettings MakeShadow(bool inner)
    {
        ShadowSettings shadow;
        shadow.mInner = inner;
        return shadow;
    }
    void DrawBarShadow(juce::Graphics& g, const ShadowSettings& shadow, juce::Rectangle<float> area);
    /// The fill of the value bar: its colour, its gradient's stops, or the
    /// automatic gradient towards the value end of the track.
    void SetBarFill(juce::Graphics& g, juce::Colour foreground, juce::Rectangle<float> track);
    bool IsBarHovered() const;
    float CornerSize() const;
    void FillBarRect(juce::Graphics& g, juce::Rectangle<float> area, Pass pass);
    void FillSpanPart(juce::Graphics& g, float start, float extent, float thickness);
    void DrawSpanOutline(juce::Graphics& g, float start, float extent);
};

} // namespace Quenmar::JuceQuenmarLib
