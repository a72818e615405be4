#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/AxisLockedDrag.h"

namespace Quenmar::JuceQuenmarLib
{

/// One period of a low-frequency oscillator's waveform ("lfoscreen"),
/// drawn from the oscillator's parameters in the OpenGL pass: a morph
/// through a list of waveforms, bent by the symmetry, shifted by the phase,
/// smoothed, with the oscillator's position and an optional fade overlay.
/// A vertical drag edits ShapeEdit, a horizontal one SymmetryEdit.
/// Parameters and mouse on the message thread, drawing in the render pass.
class LfoShapeScreen : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::SmartViewOwner,
                       public DeclarativeUI::IViewControlled
{
public:
    enum Role : std::size_t
    {
        kShape,
        kSymmetry,
        kShapeEdit,
        kSymmetryEdit,
        kUnipolar,
        kPhase,
        kSetting,
        kSmooth,
        kKeyTrack,
        kFade,
        kPhaseFeedback,
        kValueFeedback,
        kRoleCount
    };
    enum Waveform
    {
        kSine,
        kTriangle,
        kSquare,
        kSampleAndHold,
        kSaw,
        kRamp,
        kWaveformCount
    };
    enum FeedbackType
    {
        kSmoothScanner,
        kHardScanner,
        kVerticalBar,
        kPoint
    };
    /// Normalized change per pixel of a drag.
    static constexpr float kDragPerPixel = 1.0f / 600.0f;
    static constexpr std::size_t kTailFloats = 128;

    LfoShapeScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<int>& ids, const std::vector<std::string>& names);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    static const std::array<const char*, kRoleCount>& RoleNames();

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void RenderInOpenGL() override;
    void LayoutChildren() override;
    void ReadCustomAttributes(const Node* node, const Node* style,
                              const DeclarativeUI::SShared& shared) override;
    void UpdateViewFromModel(int paramId) override;

    /// Recomputes the curve and the vertex list from the current state.
    void ComputeCurve();

    // ---- Readable state --------------------------------------------------------------------------
    int GetRoleId(Role role) const { return mRoleIds[role]; }
    const std::vector<int>& GetWaveforms() const { return mWaveforms; }
    const std::vector<float>& GetCurve() const { return mCurve; }
    const std::vector<float>& GetVertices() const { return mVertices; }
    int GetPointCount() const { return mPointCount; }
    float GetShape() const { return mShape; }
    float GetSampleAndHoldWeight() const { return mSampleAndHoldWeight; }
    bool IsCurveDirty() const { return mCurveDirty; }
    bool IsFadeShown() const { return mFadeShown; }
    int GetFeedbackType() const { return mFeedbackType; }
    float GetFeedbackPointSize() const { return mFeedbackPointSize; }
    std::array<float, 3> GetSettingValues() const { return {mSmooth, mKeyTrack, mFade}; }
    /// The phase alignment offset (samples) of a morph pair at fraction e over n samples.
    static float AlignmentOffset(int first, int second, float e, float n);
    /// Whether the curve is drawn at all (a pure sample-and-hold curve may be hidden).
    bool DrawsCurve() const { return !(mSampleAndHoldWeight == 1.0f && !mDrawSampleAndHold); }

private:
    void RebuildTables();
    float ApplySmoothing(float shown) const;
    float SettingShownValue(Role role, int settingIndex) const;
    void RequestRender() { RepaintRenderCache(); }
    void DrawScreen();

    std::array<int, kRoleCount> mRoleIds;
    float mShape = 0.0f;
    float mSymmetry = 0.5f;
    bool mUnipolar = false;
    std::vector<int> mWaveforms;
    float mSampleAndHoldWeight = 0.0f;
    float mPhaseFeedback = 0.0f;
    float mValueFeedback = 0.0f;
    float mPhase = 0.0f;
    int mSettingIndex = 0;
    float mSmooth = 0.0f;
    float mKeyTrack = 0.0f;
    float mFade = 0.0f;
    bool mFadeShown = false;
    juce::Colour mFadeColour{0x00FFFFFFu};
    std::array<std::vector<float>, kWaveformCount> mTables;
    std::vector<float> mCurve;
    bool mDrawGlow = true;
    bool mDrawSampleAndHold = true;
    float mBottomMargin = 0.0f;
    float mVerticalScale = 1.0f;
    float mLineThickness = 1.0f;
    std::vector<float> mVertices;
    std::int64_t mLastFrameNanos = 0;
    float mElapsed = 0.0f;
    float mFeedbackWidth = -1.0f;
    juce::Colour mFeedbackColour{0xFFFFFFFFu};
    int mPointCount = 0;
    float mFeedbackPointSize = 0.05f;
    int mFeedbackType = kPoint;
    bool mCurveDirty = false;
    AxisLockedDrag mDrag{kDragPerPixel};
};

} // namespace Quenmar::JuceQuenmarLib
