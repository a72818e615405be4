#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "widgets/Spectrum.h"
#include "widgets/displays/ColourFade.h"

namespace Quenmar::JuceQuenmarLib
{

enum class EQSpectrumMode : std::int32_t
{
    kFeedback = 0,
    kForceEq = 1,
    kForceFilter = 2,
    kSimpleHpLp = 3
};

/// A spectrum display with filter curves over the analysed spectrum: the
/// engine's own response curves (feedback), or curves computed here from a
/// three-band EQ, a resonant low-pass/high-pass pair or a plain
/// high-pass/low-pass pair, whose control points are dragged to edit the
/// filter ("eq_spectrum"). Message thread, except the drawing in the OpenGL
/// pass under the message lock.
class EQSpectrum : public Spectrum
{
public:
    /// The parameters of each force mode, in order.
    enum ForceEqParam : std::size_t
    {
        kLowShelfFrequency = 0,
        kLowShelfGain,
        kLowShelfCurve,
        kBellFrequency,
        kBellGain,
        kBellQ,
        kHighShelfFrequency,
        kHighShelfGain,
        kHighShelfCurve,
        kForceEqParamCount
    };
    enum ForceFilterParam : std::size_t
    {
        kLowPassFrequency = 0,
        kLowPassResonance,
        kHighPassFrequency,
        kHighPassResonance,
        kForceFilterParamCount
    };
    enum SimpleParam : std::size_t
    {
        kSimpleLowPass = 0,
        kSimpleHighPass,
        kSimpleParamCount
    };
    static constexpr int kUnbound = -1;
    static constexpr int kNoPoint = -1;
    /// Pixels around a control point that hit it.
    static constexpr float kHitRadius = 20.0f;

    struct Config
    {
        EQSpectrumMode mode = EQSpectrumMode::kFeedback;
        std::vector<int> streamIds;
        /// Mode feedback: the engine's curve ids, then the width id.
        std::vector<int> feedbackIds;
        int widthId = kUnbound;
        /// Force modes: the mode's parameters in table order (kUnbound when missing).
        std::vector<int> modeIds;
        int editedBandId = kUnbound;
    };

    EQSpectrum(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
               Config config);
    ~EQSpectrum() override;

    /// The tag factory's creator; null for an unknown filter-curve-type.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    void ReadXmlAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared,
                           std::size_t streamCount) override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& g) override;
    void RenderInOpenGL() override;
    void LayoutChildren() override;
    /// The streams bind, and the edited band and the engine's curves are read.
    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;
    /// In simple-hp-lp mode the selected point's frequency, labelled with its value; else none.
    void CollectParamEntries(std::vector<ParamEntry>& entries) const override;
    /// In simple-hp-lp mode the selected point's frequency, labelled with its name; else none.
    void CollectParamDescriptionEntries(std::vector<ParamEntry>& entries) const override;

    /// Recomputes the force-eq or force-filter curve from the parameters.
    void RecomputeCurve();
    /// The control point's position, y from the bottom.
    juce::Point<float> GetControlPointPosition(int index) const;
    int GetControlPointCount() const;
    /// The magnitude squared of the force-eq peak and shelves at w = (f / f0)^2.
    static double PeakPower(double w, double gainDb, double q);
    static double LowShelfPower(double w, double gainDb, double q);
    static double HighShelfPower(double w, double gainDb, double q);
    /// The bell's Q of a normalized Q parameter.
    static double BellQ(double normalized);

    // ---- Slots, also called directly ------------------------------------------------------
    void DisplayFilter(int curve, int show);
    void FillBetweenFilters(const std::string& pair, int show);

    EQSpectrumMode GetMode() const { return mMode; }
    std::size_t GetCurveCount() const { return mCurveDb.size(); }
    const std::vector<float>& GetCurveDb(std::size_t curve) const { return mCurveDb.at(curve); }
    bool CurveHasData(std::size_t curve) const { return mHasData.at(curve); }
    bool IsCurveDisplayed(std::size_t curve) const { return mDisplayed.at(curve); }
    int GetActivePoint() const { return mActivePoint; }
    int GetSelectedBand() const { return mSelectedBand; }
    float GetFilterMinDb() const { return mFilterMinDb; }
    float GetFilterMaxDb() const { return mFilterMaxDb; }
    const std::vector<std::pair<std::size_t, std::size_t>>& GetFilledPairs() const { return mFilledPairs; }
    bool IsRecomputePending() const { return mRecompute; }

private:
    /// After a change of the filter scale: its labels and the curves on it.
    void RepaintFilterScale();
    struct PointParams
    {
        int frequency = kUnbound;
        int second = kUnbound; // gain or resonance
        int third = kUnbound;  // curve or Q (force-eq)
    };
    void RegisterEqSlots();
    PointParams ParamsOfPoint(int index) const;
    float MappedValue(int id) const;
    float Normalized(int id) const;
    void SetNormalized(int id, float value);
    /// The frequency at column x of the bin-edge table (0 past its end).
    float EdgeFrequency(int x) const;
    int HitPoint(juce::Point<float> mouse) const;
    void ComputeEqCurve(std::vector<float>& values) const;
    void ComputeFilterCurve(std::vector<float>& values) const;
    void DragPoint(const juce::MouseEvent& event);
    void DrawCurves(float width, float height);
    void DrawFills(float height);
    void DrawSimpleLine(float height);
    void DrawControlPoints(float height) const;
    void DrawOverlay();
    /// The selected simple-hp-lp point's frequency parameter; kUnbound when none.
    int SelectedSimpleFrequencyId() const;
    static std::pair<std::size_t, std::size_t> ParsePair(const std::string& text);

    EQSpectrumMode mMode;
    std::vector<int> mFeedbackIds;
    int mWidthId;
    int mEditedBandId;
    std::vector<int> mModeIds;
    std::vector<std::vector<float>> mCurveDb;
    std::vector<Points> mCurveStrips;
    std::vector<Points> mCurvePoints;
    std::vector<juce::Colour> mCurveColours;
    juce::Colour mControlPointsColour{0xFFFFFFFFu};
    juce::Colour mSelectedFillColour{0xFF555555u};
    juce::Colour mSelectedBorderColour{0xFF555555u};
    std::vector<bool> mDisplayed;
    std::vector<bool> mHasData;
    float mFilterMinDb = -30.0f;
    float mFilterMaxDb = 20.0f;
    std::vector<float> mCurveThickness;
    juce::Colour mLegendColour{0xFFFFE4C4u};
    std::vector<std::pair<std::size_t, std::size_t>> mFilledPairs;
    juce::Colour mFillColour{0xFFFFE4C4u};
    bool mRecompute = false;
    std::vector<ColourFade> mCurveFades;
    ColourFade mFillFade;
    bool mRightClickControl = false;
    juce::Point<int> mGrabOffset;
    juce::Point<int> mLastMouse;
    int mActivePoint = kNoPoint;
    int mSelectedBand = kNoPoint;
    bool mSimpleCircles = false;
    bool mResetFrequency = true;
};

} // namespace Quenmar::JuceQuenmarLib
