#pragma once

#include <string>

#include "graphics/Gradient.h"
#include "graphics/ShadowSettings.h"
#include "widgets/sliders/ISlider.h"

namespace Quenmar::JuceQuenmarLib
{

/// The rotary knob drawn with vector graphics: a background track and a
/// value span along an arc, an optional centre disc with a value indicator
/// and a text, marks at both ends of the range, and the hover and disabled
/// looks. Angles are radians clockwise from 12 o'clock.
class SoftKnob : public ISlider
{
public:
    /// One outline of the centre disc: a stroke on the disc's edge, plain or
    /// with a light-to-dark gradient derived from the centre colour.
    struct CenterOutline
    {
        float mWidth = 0.0f;
        float mContrast = 0.1f;
        bool mGradient = false;
        float mGradientAngle = 0.0f;
        bool mGradientFollowValue = false;
        /// Offered by the settings; the drawing does not use it.
        float mGradientSize = 1.0f;
        juce::Colour mGradientStartColor{kUnsetColour};
        juce::Colour mGradientEndColor{kUnsetColour};
        juce::Colour mColor{kUnsetColour};
        juce::Colour mHoverColor{kUnsetColour};
    };

    static constexpr const char* kViewKey = "softknob";
    /// 153 degrees.
    static constexpr float kDefaultAngle = 2.670354f;
    /// Centre size plus ring thickness when only one of them is given.
    static constexpr float kCentreAndRing = 0.94f;
    static constexpr float kDefaultRingThickness = 0.4f;

    /// Which paint layer the centre disc and its shadow take.
    enum CenterLayer : int
    {
        kUnderEverything = 0,
        kOverOutlines = 1,
        kOverOutlinesRing = 2,
    };
    /// Which part of a knob with a centre the pointer is over.
    enum PointerZone : int
    {
        kZoneCentre = 0,
        kZoneRing = 1,
        kZoneUndivided = 2,
    };

    /// How PaintRingArc draws an arc.
    struct ArcStyle
    {
        juce::Colour colour;
        float radiusFactor = 1.0f;
        float thickness = 0.0f;
        bool fill = true;
        float strokeThickness = 1.0f;
        bool clamp = true;
        /// Glow size in pixels at the reference height; 0: none.
        float glow = 0.0f;
        /// Spread over the component, or laid along the arc with gradientFit.
        const Gradient* gradient = nullptr;
        bool gradientFit = false;
    };

    SoftKnob(const std::string& name, const ISliderAttribute& settings,
             DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds);

    static int ParseCenterPosition(const std::string& text, const std::string& tagName,
                                   const std::string& attribute);
    static int ParseRingShadowPosition(const std::string& text, const std::string& tagName);

    // ---- Geometry -----------------------------------------------------------------
    float AngleOf(float value) const;
    float ClampAngle(float angle) const;
    juce::Point<float> PointAt(float angle, float radius) const;
    juce::Point<float> GetCentre() const;
    /// min(floor(w / 2), floor(h / 2)).
    float GetHalfSize() const;
    float GetKnobRadius() const { return GetCurrentRadius() * GetHalfSize(); }
    float GetCurrentRadius() const;
    float GetCurrentCenterSize() const;
    float GetCurrentRingThickness() const;
    bool IsFullCircle() const;
    float GetMainDisplayedValue() const;

    // ---- ISlider --------------------------------------------------------------------
    bool IsBipolar(int paramId) const override;
    juce::Rectangle<float> GetValueBounds(float value, float size) const override;
    void PaintSpan(juce::Graphics& g, float start, float extent, juce::Colour colour, juce::Colour base,
                   bool symmetric) override;
    void PaintRegion(juce::Graphics& g, float from, float to, juce::Colour colour,
                     juce::Colour base) override;
    /// The region with its options: a halo and limit marks.
    void PaintRegionWithOptions(juce::Graphics& g, float from, float to, juce::Colour colour,
                                juce::Colour base, bool showLimits, bool halo) override;
    void PaintMarker(juce::Graphics& g, float value, juce::Colour colour, juce::Colour base,
                     int paramId) override;
    void RepaintValueRange(float a, float b) override;
    void RepaintSpanChange(const SpanRecord& before, const SpanRecord& after) override;
    void PaintSpanRecord(juce::Graphics& g, const SpanRecord& record, juce::Colour colour, juce::Colour base,
                         int paramId) override;
    void SetViewAttributes(const rapidxml::xml_node<>& element,
                           const DeclarativeUI::SShared& shared) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;
    bool AcceptsFeatureMouseEvents() const override;
    bool IsHovered() const override;

    // ---- Component ------------------------------------------------------------------
    bool hitTest(int x, int y) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& g) override;
    bool CreateSlot(const std::string& name) override;
    static const AttributeTable& GetKnobTable();
    static const AttributeTable& GetViewTable() { return GetKnobTable(); }
    const AttributeTable& GetAttributeTable() const override { return GetKnobTable(); }

    // ---- Paint steps ----------------------------------------------------------------
    virtual void PaintBackgroundImage(juce::Graphics& g);
    virtual void PaintCenter(juce::Graphics& g, bool hovered, bool enabled);
    /// Strokes the centre's edge with width (a fraction of the centre radius).
    void PaintCenterOutline(juce::Graphics& g, float width, const CenterOutline& outline, juce::Colour base,
                            bool hovered);
    virtual void PaintCenterText(juce::Graphics& g);
    virtual void AddRingSegment(juce::Path& path, float x, float y, float width, float height,
                                float fromAngle, float toAngle, float innerProportion);
    virtual void PaintTrack(juce::Graphics& g);
    void PaintCenterValue(juce::Graphics& g, juce::Colour overlay);
    /// The two outline bands beyond the first, widest first, over the centre colour cc.
    virtual void PaintCenterOuterOutlines(juce::Graphics& g, bool hovered, juce::Colour cc);
    /// The centre's drop shadow (cc, the centre colour, is not used).
    virtual void PaintCenterShadow(juce::Graphics& g, bool hovered, juce::Colour cc);
    void PaintRingArc(juce::Graphics& g, float start, float extent, const ArcStyle& style);
    /// The stroke of path drawn as the shadow, scaled by the GUI scale.
    void PaintArcShadow(juce::Graphics& g, const ShadowSettings& shadow, const juce::Path& path, float width,
                        bool rounded);
    /// The arc's fill: the plain colour, or the style's gradient over the
    /// component or fitted to the arc from a0 to a1 (turned: drawn backwards).
    juce::FillType MakeArcFill(const ArcStyle& style, float a0, float a1, float radius, bool turned) const;
    void PaintSpanOutline(juce::Graphics& g, juce::Colour colour, float from, float to, float glow);
    /// Current height over the reference height (1 before the reference is known).
    float GetHeightScale() const;
    /// The MIDI-learn tint of the main parameter while the knob reacts, else unset.
    juce::Colour GetOverlayColourO();
    void BuildMarkerPath(float value, juce::Path& path) const;
    juce::Rectangle<int> GetRangeRepaintBounds(const SpanRecord& record) const;

    // ---- Settings -------------------------------------------------------------------
    float mAngle = kDefaultAngle;
    float mLeftAngle = kDefaultAngle;
    float mRadius = 1.0f;
    float mHoverRadius = 1.0f;
    float mRingThickness = kDefaultRingThickness;
    /// The value span's gradient, used when the "fg-" part asks for one.
    Gradient mRingGradient;
    bool mRingGradientFit = true;
    bool mRingRoundedCorners = false;
    float mRingOutlineThickness = 0.0f;
    /// The outline shaded by an angular highlight instead of a plain colour.
    bool mRingOutline3D = false;
    juce::Colour mRingOutlineColor{0xff808080u};
    bool mRingDiscrete = false;
    int mRingDiscreteNbValues = 0;
    float mRingDiscreteValuesRadius = 10.0f;
    float mHoverRingThickness = kDefaultRingThickness;
    float mInnerRingThickness = 0.133f;
    bool mBipolar = false;
    bool mReverseRingDrawing = false;
    bool mHoverColorOnRing = true;
    bool mHasCenter = false;
    bool mShowSpanOutline = false;
    /// Glow of the value span, and of spans while the pointer is over the
    /// ring, in pixels at the reference height.
    float mSpanGlow = 0.0f;
    float mSpanHoverGlow = 0.0f;
    float mValueMarkerWidth = 0.03f;
    bool mValueMarkerRounded = false;
    float mBackgroundValueSpanMin = 0.0f;
    float mBackgroundValueSpanMax = 1.0f;
    int mCenterShadowPosition = kUnderEverything;
    int mCenterPosition = kOverOutlinesRing;
    juce::Colour mRingHoverColor{kUnsetColour};
    float mHitTestRadius = 0.0f;
    bool mFeaturesInterceptCenter = false;
    int mPointerZone = kZoneUndivided;
    float mCenterSize = 0.0f;
    float mHoverCenterSize = 0.0f;
    juce::Colour mCenterColor{kUnsetColour};
    juce::Colour mCenterHoverColor{kUnsetColour};
    juce::Colour mCenterValueColor{kUnsetColour};
    juce::Colour mCenterValueMinColor{kUnsetColour};
    juce::Colour mCenterValueMaxColor{kUnsetColour};
    juce::Colour mMaxAngleColor{kUnsetColour};
    float mBipolarSideOpacity = 1.0f;
    float mCenterValueThickness = 0.2f;
    float mCenterValueWidth = 0.6f;
    float mCenterValueStart = 0.0f;
    /// The value shown on the centre as a glyph of the icon font instead of a line.
    bool mCenterValueDisplayAsIcon = false;
    juce::Font mIconFont;
    std::string mCenterValueIconText;
    juce::Colour mCenterValueIconColor{kUnsetColour};
    float mCenterValueIconSize = 20.0f;
    float mCenterValueIconPosition = 1.0f;
    /// The centre disc filled with mCenterGradient instead of its plain colour.
    bool mCenterGradientOn = false;
    Gradient mCenterGradient;
    bool mCenterTextDisplay = false;
    bool mCenterTextDisplayValue = false;
    bool mCenterTextValueUnitDisplay = false;
    bool mCenterTextValueDisplayMapping = true;
    bool mCenterTextAutoRotate = false;
    std::string mCenterText;
    juce::Colour mCenterTextColor{0xffffffffu};
    juce::Font mCenterTextFont;
    float mCenterTextSize = 20.0f;
    bool mRoundedCenterValue = false;
    juce::Colour mBorderHoverColor{kUnsetColour};

    /// The centre's drop shadow, offset by pixels at GUI scale 1; a size of 0
    /// blurs by half the sum of the offsets.
    bool mCenterShadow = false;
    bool mCenterHoverShadow = false;
    float mShadowOffsetXFactor = 4.0f;
    float mShadowOffsetYFactor = 4.0f;
    float mCenterShadowSize = 0.0f;
    juce::Colour mShadowColor{0x90000000u};
    juce::Colour mShadowHoverColor{0x90000000u};
    CenterOutline mCenterOutline = MakeFirstOutline();
    CenterOutline mCenterOuterOutline;
    CenterOutline mCenterExtraOutline;
    /// The centre overlaid with the "center-noise-texture" image.
    bool mCenterNoise = false;
    float mCenterNoiseAlpha = 1.0f;
    static constexpr const char* kNoiseTextureKey = "center-noise-texture";
    int mRingInnerShadowPosition = 0;
    int mRingDropShadowPosition = 0;
    /// Shadows of the ring arcs and of the value line, switched on by their
    /// XML groups.
    ShadowSettings mRingInnerShadow = MakeShadow(true);
    ShadowSettings mRingDropShadow = MakeShadow(false);
    ShadowSettings mCenterValueDropShadow = MakeShadow(false);

protected:
    bool IsKnobHovered() const;
    bool IsEnabledWithParent() const;
    bool Reacts() const;
    /// The common colour rule of the drawing services: base laid over
    /// colour, then the disabled colour laid over that.
    juce::Colour ServiceColour(juce::Colour colour, juce::Colour base) const;
    void UpdateHasCenter();

private:
    static ShadowSettings MakeShadow(bool inner)
    {
        ShadowSettings shadow;
        shadow.mInner = inner;
        return shadow;
    }
    void PaintArcPath(juce::Graphics& g, float a0, float a1, float radius, const ArcStyle& style,
                      const juce::FillType& fill, bool isForeground);
    void PaintRingShadows(juce::Graphics& g, const juce::Path& arc, float width, bool rounded,
                          bool isForeground);
    void PaintTrackOutline3D(juce::Graphics& g, float t, float u, float span);
    void PaintCenterValueIcon(juce::Graphics& g, float value, float radius, juce::Colour colour);

    static CenterOutline MakeFirstOutline()
    {
        CenterOutline outline;
        outline.mGradient = true;
        return outline;
    }
};

} // namespace Quenmar::JuceQuenmarLib
