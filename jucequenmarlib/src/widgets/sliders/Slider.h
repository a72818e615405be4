#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "math/mapping/RangedPotardMapping.h"

namespace Quenmar::JuceQuenmarLib
{

class Slider;

/// The styles of the stand-alone slider.
enum SliderStyle : int
{
    kRotaryKnob = 0,
    kVerticalFader = 1,
    kVerticalBar = 2,
    kVerticalFaderAndBar = 3,
    kHorizontalFader = 4,
    kHorizontalBar = 5,
    kHorizontalFaderAndBar = 6,
    kDraggableText = 7,
    kDraggableIcon = 8,
};

/// The settings a stand-alone slider reads from its element.
struct SliderSettings
{
    /// Reads the element (each attribute on the element, then on its
    /// predefined style). Throws CException on a malformed attribute.
    void ReadFromXml(const rapidxml::xml_node<>& element, const DeclarativeUI::SShared& shared);
    static int ParseStyle(const std::string& name);
    /// The mapping "mapping" (default linear), "mapping-min" and "mapping-max"
    /// declare, precisions unset; none when none of them is there. Throws
    /// CException when a bound is missing.
    static std::optional<MappingTools::RangedPotardMapping>
    ReadOwnMapping(const rapidxml::xml_node<>& element, const rapidxml::xml_node<>* style);

    int mStyle = kRotaryKnob;
    std::string mImage;
    int mImageNb = 0;
    float mInnerWidth = 1.0f;
    int mShiftPx = 0;
    bool mReverse = false;
    bool mCircular = false;
    bool mFineTune = true;
    bool mFollowMouse = false;
    bool mUnboundedDrag = true;
    bool mShowGhost = false;
    MappingTools::RangedPotardMapping mMapping;
    bool mHasOwnMapping = false;
    int mMappingPrecision = -1;
    int mMappingPrecisionFineTune = -1;
    int mAutomaticResetMs = -1;
    int mFaderCursorSize = 0;
    int mDiscreteValueOffset = 0;
    float mOrigin = 0.0f;
    int mCroppingMin = 0;
    int mCroppingMax = 0;
};

/// The animated return to the reset value after a release.
class SliderTimerReset : public juce::Timer
{
public:
    explicit SliderTimerReset(Slider& owner) : mOwner(owner) {}
    void timerCallback() override;

    Slider& mOwner;
    int mDurationMs = -1;
    int mRemaining = 0;
    float mStartValue = 0.0f;
};

/// The self-contained slider of the "knob" and "fader" tags: nine styles
/// (an image-strip knob, faders, bars, a draggable text and icon), its own
/// drag, stepping, double-click reset, typed values and reset animation.
class Slider : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::SmartViewOwner,
               public DeclarativeUI::IViewControlled,
               public juce::TextEditor::Listener
{
public:
    static constexpr int kCoarseRange = 250;
    static constexpr int kFineRange = 4000;
    static constexpr float kSteppingThreshold = 0.1f;
    static constexpr int kResetStepMs = 10;
    static constexpr int kAlphaHitThreshold = 64;

    Slider(const std::string& name, const SliderSettings& settings,
           DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~Slider() override;

    /// The creator of the "knob" and "fader" tags.
    static std::unique_ptr<Slider> Create(const rapidxml::xml_node<>& element, const std::string& name,
                                          DeclarativeUI::SShared& shared);

    // ---- Value model ------------------------------------------------------------------
    float QuantizeToSteps(float value) const;
    float GetDisplayedValue() const { return QuantizeToSteps(GetParameterController(-1).GetValue()); }
    virtual void SetNormalizedValue(const float& displayed);
    /// Whether a value set on the slider goes to the bound entry (every
    /// entry here: the parameters move together).
    virtual bool WritesEntry(std::size_t /*index*/) const { return true; }
    virtual float GetDragRange(const juce::MouseEvent& event);
    void ShowTextEditor(bool show);

    // ---- IViewControlled --------------------------------------------------------------
    void UpdateViewFromModel(int paramId) override;
    void OnParamValueNotice(int paramId, float value) override;
    std::string GetParamValueText(int paramId) const override;
    bool CreateSignal(const std::string& name) override;

    // ---- Component --------------------------------------------------------------------
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    bool hitTest(int x, int y) override;
    void inputAttemptWhenModal() override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void LayoutChildren() override;
    void SizeToImage(const std::string& key) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

    /// The fader cursor's rectangle for the cursor image of that size at v.
    juce::Rectangle<int> GetCursorBounds(int imageWidth, int imageHeight, float value) const;

    SliderSettings mSettings;
    int mNbSteps = -1;
    int mSteppingCount = -1;
    float mGuiOldValueNormalized = 0.0f;
    float mLastMouseX = 0.0f;
    float mLastMouseY = 0.0f;
    bool mDragged = false;
    bool mGestureOpen = false;
    bool mFineActive = false;
    float mFineOffset = 0.0f;
    int mCurrentFrame = 1;
    float mGhostValue = -1.0f;
    int mGhostFrame = 1;
    int mReferenceHeight = 0;
    juce::Colour mFocusedBgColour{kUnsetColour};
    juce::Colour mFocusedBorderColour{kUnsetColour};
    bool mTypeValue = false;
    /// While set, a drag on the slider leaves its value alone (another
    /// control drives it); its listeners still hear the drag.
    bool mOwnDragSuspended = false;
    std::unique_ptr<juce::TextEditor> mTextEditor;
    SliderTimerReset mResetTimer{*this};

protected:
    /// The slider tints its own shapes while its parameter learns.
    bool PaintsOwnLearnOverlay() const override { return true; }
    /// Draws the learn outline of the current parameter and sets the
    /// graphics colour to its learn tint; false when no learn state shows.
    bool LearnOverlayOn(juce::Graphics& g);

private:
    void AddSlot(const std::string& name, std::function<void(int)> slot);
    bool IsHorizontalStyle() const;
    bool Reacts() const;
    /// The parameter's MIDI-assignment handle is in a learn state: presses,
    /// drags and double clicks are the assignment machinery's.
    bool IsLearning();
    float ComputeFineOffset(float displayed) const;
    juce::Point<int> ReleasePoint(float value) const;
    void ApplySettings();
    void PaintImageStrip(juce::Graphics& g, float value);
    void PaintFaderCursor(juce::Graphics& g, float value);
    void PaintVerticalBar(juce::Graphics& g, float value);
    void PaintHorizontalBar(juce::Graphics& g, float value);
    void PaintValueText(juce::Graphics& g);
    void PaintValueIcon(juce::Graphics& g, float value);
    void FillImage(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area,
                   juce::Colour colour);

    bool mHitTestErrorLogged = false;
    std::unique_ptr<boost::signals2::signal<void(double, double)>> mValueScaledChanged;
};

} // namespace Quenmar::JuceQuenmarLib
