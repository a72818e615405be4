#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeCore/AttributeTable.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/sliders/ISliderAttribute.h"

namespace Quenmar::JuceQuenmarLib
{

/// A span that a mix-in hands to a view: from, to and value (normalized) and
/// the alpha factors at its two ends.
struct SpanRecord
{
    float mFrom = 0.0f;
    float mTo = 0.0f;
    float mValue = 0.0f;
    float mStartAlphaFactor = 1.0f;
    float mEndAlphaFactor = 1.0f;
};

/// The answer of ComputeNewValue: the new displayed value and whether the
/// drag restarts its measurement from it.
struct NewValue
{
    float mValue = -1.0f;
    bool mReanchor = false;
};

/// Mouse event kinds handed to HandleMouseEvent.
namespace SliderMouseKind
{
constexpr int kPress = 0;
constexpr int kRelease = 1;
constexpr int kDrag = 2;
constexpr int kDoubleClick = 3;
constexpr int kWheelDrag = 4;
constexpr int kEnterExit = 5;
constexpr int kMove = 6;
} // namespace SliderMouseKind

class ISlider;

/// The glide back to the default value after a release.
class ISliderTimerReset : public juce::Timer
{
public:
    explicit ISliderTimerReset(ISlider& owner) : mOwner(owner) {}
    void timerCallback() override;

    ISlider& mOwner;
    int mResetMs = 0;
    int mStepsLeft = 0;
    float mStartValue = 0.0f;
};

/// The hover fade in and out.
class ISliderTimerHover : public juce::Timer
{
public:
    static constexpr int kPeriodMs = 20;
    static constexpr float kStep = 0.16f;

    explicit ISliderTimerHover(ISlider& owner) : mOwner(owner) {}
    void timerCallback() override;

    ISlider& mOwner;
    bool mFadingIn = false;
};

/// The base of every slider and knob: a widget bound to parameters that
/// holds the value model every view draws from (main parameter, displayed
/// value, mapping, precision snapping, value texts), the mouse, wheel and
/// timer behaviour, and the hooks through which views and feature mix-ins
/// take part. Draws nothing itself. Message thread only.
class ISlider : public DeclarativeUI::SmartComponent,
                public DeclarativeUI::SmartViewOwner,
                public DeclarativeUI::IViewControlled,
                public ISliderAttribute
{
public:
    /// The answer of GetSensitivity meaning "no opinion".
    static constexpr float kNoSensitivity = 1000.0f;
    /// Pixels of virtual drag per wheel unit.
    static constexpr float kWheelDragPixels = 20.0f;
    /// Smooth-wheel movement that makes one discrete wheel step.
    static constexpr float kWheelAccumStep = 0.1f;
    /// Pixels under which a release counts as a click for "value" release.
    static constexpr int kClickTravelPixels = 4;
    /// The view key of the plain slider, which draws nothing itself.
    static constexpr const char* kViewKey = "slider";
    /// Largest period of the automatic reset glide.
    static constexpr int kResetStepMs = 10;

    ISlider(const std::string& name, const ISliderAttribute& settings,
            DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds);
    ~ISlider() override;

    // ---- Virtual operations of the slider family --------------------------------
    virtual void SetMainParam(int index);
    virtual bool IsBipolar(int paramId) const;
    virtual juce::Rectangle<float> GetValueBounds(float value, float size) const;
    virtual void PaintSpan(juce::Graphics& g, float start, float extent, juce::Colour colour,
                           juce::Colour base, bool symmetric);
    virtual void PaintRegion(juce::Graphics& g, float from, float to, juce::Colour colour, juce::Colour base);
    /// The region with its ends marked and in its hovered look, where the
    /// view draws those; the plain region elsewhere.
    virtual void PaintRegionWithOptions(juce::Graphics& g, float from, float to, juce::Colour colour,
                                        juce::Colour base, bool showLimits, bool halo);
    virtual void PaintMarker(juce::Graphics& g, float value, juce::Colour colour, juce::Colour base,
                             int paramId);
    virtual void RepaintValueRange(float a, float b);
    virtual void RepaintSpanChange(const SpanRecord& before, const SpanRecord& after);
    virtual void PaintSpanRecord(juce::Graphics& g, const SpanRecord& record, juce::Colour colour,
                                 juce::Colour base, int paramId);
    virtual void SetViewAttributes(const rapidxml::xml_node<>& element, const DeclarativeUI::SShared& shared);
    virtual bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId);
    virtual bool HandleMouseWheel(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel,
                                  int& paramId);
    virtual bool AcceptsFeatureMouseEvents() const { return true; }
    virtual float GetSensitivity(const juce::MouseEvent& event, int paramId);
    virtual NewValue ComputeNewValue(float oldValue, float delta, int paramId);
    virtual float SetNormalizedValue(float displayed, int paramId,
                                     const MappingTools::RangedPotardMapping& mapping, bool fine);
    virtual bool IsHovered() const;
    virtual std::string_view GetViewKey() const { return kViewKey; }
    virtual std::string_view GetTypeKey() const { return {}; }

    // ---- Overrides ------------------------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    static const AttributeTable& GetSliderTable();
    static const AttributeTable& GetViewTable() { return GetSliderTable(); }
    const AttributeTable& GetAttributeTable() const override { return GetSliderTable(); }
    /// The layer a view's shadow is drawn with: "all" 0, "foreground" 1,
    /// "background" 2; another word raises CException naming `what`.
    static int ParseShadowLayer(const std::string& text, const std::string& tagName, const std::string& what);
    void UpdateViewFromModel(int paramId) override;
    void OnParamValueNotice(int paramId, float value) override;
    std::string GetParamValueText(int paramId) const override;
    /// The knob's own number text (GetParamValueText).
    std::string GetParamNumberText(int paramId) const override;
    void CollectParamEntries(std::vector<ParamEntry>& entries) const override;
    void OnParamIdSet(std::size_t index, int paramId) override;

    // ---- Value model ----------------------------------------------------------------
    float SetValueNormalized(float displayed);
    float SetParamValueNormalized(float displayed, int paramId, bool useOwnMapping, bool fine);
    float ApplyValueDelta(float displayed, int paramId);
    float GetMappedValue(int paramId) const;
    std::string GetValueText(int paramId, bool useParamText, bool withUnit, int precision) const;
    /// The displayed (reversed when asked) normalized value of a parameter.
    float GetDisplayedValue(int paramId) const;
    /// Set by the magnet zones: none of them carries a label.
    int GetMainParamId() const;
    /// The mapping that values of the parameter go through.
    const MappingTools::RangedPotardMapping& GetMappingInUse(int paramId) const;
    /// A MIDI, macro or modulation assignment is being made on the parameter
    /// (-1: the current one).
    bool IsInAssignmentState(int paramId);
    /// The MIDI-learn tint of the parameter (-1: the current one); unset when
    /// no assignment is shown.
    juce::Colour GetLearnOverlayColour(int paramId);
    /// While the slider reacts and an assignment is shown on the parameter:
    /// draws the selection outline, sets the tint on g and answers true for
    /// the view to fill its shape; else false with g untouched.
    bool PaintLearnOverlay(juce::Graphics& g, int paramId);
    /// The views draw the assignment look in their own shapes.
    bool PaintsOwnLearnOverlay() const override { return true; }

    // ---- Drag -------------------------------------------------------------------------
    void StartDrag(const juce::MouseEvent& event, int paramId, float displayed);
    float MouseDrag(const juce::MouseEvent& event, int paramId, float current, float sensitivity, bool set,
                    bool restart);
    float GetDragDistance(const juce::MouseEvent& event) const;
    float GetEffectiveSensitivity(const juce::MouseEvent& event, int paramId);

    // ---- State read and written by views and mix-ins ---------------------------------
    float mGuiOldValueNormalized = 0.0f;
    int mDragParamId = -1;
    float mDragSensitivity = 0.0f;
    float mDragStartScreenPos = 0.0f;
    float mDragStartPos = 0.0f;
    bool mSensitivityChanged = false;
    float mWheelPos = 0.0f;
    bool mOutOfRange = false;
    float mWheelAccum = 0.0f;
    int mDragEventKind = SliderMouseKind::kDrag;
    float mNoticeValue = -1.0f;
    float mFineRemainder = 0.0f;
    ISliderTimerReset mResetTimer{*this};
    ISliderTimerHover mHoverTimer{*this};
    float mHoverAmount = 0.0f;
    bool mIsDragging = false;
    /// While set, a drag on the slider leaves its value alone (another
    /// control drives it); its listeners still hear the drag.
    bool mOwnDragSuspended = false;
    int mReferenceHeight = 0;
    std::int64_t mMainParamIndex = 0;
    float mDisplayedValue = -1.0f;
    int mMainValueDisplayState = 0;
    int mCurrentParamId = -1;
    juce::Time mLastWheelEventTime;
    /// The parameter whose gesture a double click's second release left open
    /// for the reset that follows it (kNoHeldGesture: none).
    static constexpr int kNoHeldGesture = -2;
    int mGestureHeldForDoubleClick = kNoHeldGesture;
    /// The parameter whose drag gesture a press opened and no release has
    /// closed yet (kNoHeldGesture: none).
    int mDragGesture = kNoHeldGesture;

protected:
    /// Registers a slot of this slider taking an int or a text.
    void AddIntSlot(const std::string& name, std::function<void(int)> slot);
    void AddTextSlot(const std::string& name, std::function<void(const std::string&)> slot);
    /// Registers a slot that sets a colour of this slider from hexadecimal ARGB
    /// and repaints; true, as CreateSlot answers for a slot it made.
    bool AddColourSlot(const std::string& name, juce::Colour& colour);
    /// Registers a slot that sets a flag of this slider from an int (non-zero:
    /// on) and repaints; true, as AddColourSlot.
    bool AddFlagSlot(const std::string& name, bool& flag);
    /// Disabled and not reacting to the mouse while disabled.
    bool IsMouseDisabled() const;
    float AxisPosition(const juce::MouseEvent& event) const;
    float AxisScreenPosition(const juce::MouseEvent& event) const;

private:
    friend class ISliderTimerReset;
    void RegisterSliderSlots();
    void ChooseReleasePoint(const juce::MouseEvent& event);
    /// Ends the gesture a double click's release left open, if any.
    void CloseHeldGesture();
    /// Ends the gesture a press opened and no release has closed yet.
    void CloseDragGesture();
    /// The double click's reset (or the mix-ins' own double-click action).
    void ApplyDoubleClick(const juce::MouseEvent& event);
    /// One wheel step's value change, inside the caller's gesture.
    void ApplyWheel(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel, float dy);
    void ApplyPrecisionSettings();

    boost::signals2::signal<void(double, double)> mValueScaledChanged;
    boost::signals2::signal<void(int)> mMouseWheelMove;
};

} // namespace Quenmar::JuceQuenmarLib
