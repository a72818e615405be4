#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "math/mapping/ExponentialPotardMapping.h"

namespace Quenmar
{
class IFeedbackStreamReader;
}

namespace Quenmar::JuceQuenmarLib
{

class RealFftSetup;

namespace DeclarativeUI
{
class SShared;
}

enum class SpectrumFrequencyAxis : std::int32_t
{
    kLinear = 0,
    kLogarithmic = 1
};

enum class SpectrumDisplayMode : std::int32_t
{
    kCurve = 0,
    kGradient = 1,
    kPlainCurve = 2,
    kCurveGradient = 3,
    kPlainCurveOutlined = 4
};

/// The spectrum analyser of the engine's feedback streams ("spectrum"). The
/// streams are pulled on a message-thread timer into overlapping Hann-windowed
/// frames; each frame's FFT is reduced to one peak per display point on a
/// linear or logarithmic axis, smoothed, and kept in decibels. The curves are
/// drawn in the OpenGL pass, which runs with the message manager locked, so
/// the analysis and the drawing never overlap; the labels are painted.
class Spectrum : public DeclarativeUI::SmartComponent,
                 public DeclarativeUI::SmartViewOwner,
                 public DeclarativeUI::IViewControlled,
                 public juce::Timer
{
public:
    using Points = std::vector<juce::Point<float>>;

    /// dB value of a point without energy.
    static constexpr float kNoEnergyDb = -300.0f;

    Spectrum(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             const std::vector<int>& ids, float alphaMappingOrder);
    ~Spectrum() override;

    /// The tag factory's creator. Configuration errors raise CException.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    /// Sizes the per-stream containers and reads the attributes. Overrides call it first.
    virtual void ReadXmlAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared,
                                   std::size_t streamCount);

    void mouseDown(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void PaintBackground(juce::Graphics& g) override;
    void RenderInOpenGL() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;

    /// Rebuilds the analyser and the axis for a stream rate; ignored when rate <= 0.
    void SetSampleRate(float rate);
    void SetPointCount(std::size_t count);
    /// The x position, in points, of a frequency on the current axis.
    float FrequencyToPosition(float frequency) const;
    /// Reads every stream and analyses the frames it completes; true when one completed.
    bool PullAndAnalyse();
    /// Prepares the curve, fill polygon and gradient data of one stream.
    void BuildCurve(std::size_t stream);

    // ---- Slots, also called directly ------------------------------------------------------
    void SetSpectrumColour(juce::Colour colour);
    /// Indices are 1-based; others are ignored.
    void SetSpectrumColourForIndex(juce::Colour colour, int index);
    void SetOutlineColourForIndex(juce::Colour colour, int index);
    void DisplaySpectrum(int index, bool show);
    void SetDbScale(float minDb, float maxDb);

    // ---- Readable state --------------------------------------------------------------------
    std::size_t GetStreamCount() const { return mStreamIds.size(); }
    std::size_t GetPointCount() const { return mPointCount; }
    std::size_t GetFftSize() const { return mFftSize; }
    std::size_t GetHop() const { return mHop; }
    float GetStreamRate() const { return mRate; }
    float GetMinFrequency() const { return mMinFrequency; }
    float GetMaxFrequency() const { return mMaxFrequency; }
    float GetBinWidth() const { return mBinWidth; }
    float GetMinDb() const { return mMinDb; }
    float GetMaxDb() const { return mMaxDb; }
    float GetSmoothing() const { return mAlpha; }
    bool IsDbAutoScale() const { return mDbAutoScale; }
    float GetPaddingRatio() const { return mPaddingRatio; }
    SpectrumFrequencyAxis GetFrequencyAxis() const { return mAxis; }
    SpectrumDisplayMode GetDisplayMode() const { return mMode; }
    int GetDbLinesInterval() const { return mDbLinesInterval; }
    const std::vector<float>& GetPointFrequencies() const { return mPointFrequencies; }
    const std::vector<float>& GetBinEdges() const { return mBinEdges; }
    const std::vector<float>& GetDbValues(std::size_t stream) const { return mDb.at(stream); }
    bool HasData(std::size_t stream) const { return mHasData.at(stream); }
    bool IsDisplayed(std::size_t stream) const { return mDisplayed.at(stream); }
    juce::Colour GetSpectrumColour(std::size_t stream) const { return mColours.at(stream); }
    juce::Colour GetOutlineColour(std::size_t stream) const { return mOutlineColours.at(stream); }
    const std::vector<float>& GetLinePositions() const { return mLinePositions; }
    const std::vector<float>& GetLineWeights() const { return mLineWeights; }
    const std::vector<float>& GetLabelPositions() const { return mLabelPositions; }
    const std::vector<std::string>& GetLabelTexts() const { return mLabelTexts; }
    const Points& GetCurvePoints(std::size_t stream) const { return mCurvePoints.at(stream); }
    const Points& GetGradientPoints(std::size_t stream) const { return mGradientPoints.at(stream); }
    const Points& GetFillPolygon(std::size_t stream) const { return mFill.at(stream); }
    const Points& GetStrokeStrip(std::size_t stream) const { return mStroke.at(stream); }

protected:
    float FontSize() const;
    /// The grid's dB range: the scale, or a fixed one while the auto-scale is empty.
    void GridScale(float& top, float& bottom) const;

private:
    void RegisterSlots();
    void BuildFrequencyAxis();
    void BuildLogGraduations(float fLo, float fHi);
    void BuildLinearGraduations(float fLo, float fHi);
    void AnalyseFrame(std::size_t stream);
    void DecayStream(std::size_t stream);
    void RepaintAfterFrame();
    void RestartAutoScale();
    bool AllStreamsBound() const;
    void DrawGrid(float width, float height, float lineWidth) const;
    void DrawStream(std::size_t stream, float width, float height) const;
    void DrawGradientColumns(std::size_t stream, float height) const;
    void DrawAlphaFade(juce::Colour colour, float width, float height) const;
    /// The frame period in ms, from the hop: what the smoothing averages over.
    float FramePeriodMs() const;

    SpectrumFrequencyAxis mAxis = SpectrumFrequencyAxis::kLogarithmic;
    SpectrumDisplayMode mMode = SpectrumDisplayMode::kCurve;
    int mDbLinesInterval = 12;
    float mPaddingRatio = 0.0f;
    std::vector<std::vector<float>> mDb;
    std::vector<int> mStreamIds;
    std::vector<std::vector<float>> mFrames;
    std::vector<std::vector<float>> mOverlaps;
    std::vector<std::vector<float>> mSmoothed;
    std::vector<float> mWindow;
    std::vector<std::size_t> mWritePositions;
    std::vector<IFeedbackStreamReader*> mBound;
    std::size_t mPointCount = 0;
    float mRate = 0.0f;
    float mMinFrequency = 1.0f;
    float mMaxFrequency = 22050.0f;
    float mAverageMs = 70.0f;
    std::vector<juce::Colour> mColours;
    std::vector<juce::Colour> mOutlineColours;
    juce::Colour mGridColour{0xFF4F4F4Fu};
    juce::Colour mGridHighlightColour{0xFF717171u};
    juce::Colour mBoldLinesColour{0xFF717171u};
    juce::Colour mAmplitudeLabelsColour{0xFF717171u};
    std::vector<Points> mStroke;
    std::vector<Points> mFill;
    std::vector<Points> mCurvePoints;
    std::vector<Points> mGradientPoints;
    bool mFlipCurve = false;
    bool mFillPrettyAlpha = false;
    float mCurveThickness = 4.0f;
    std::size_t mFftSize = 16384;
    std::size_t mWindowSize = 16384;
    float mMinDb = -160.0f;
    float mMaxDb = 0.0f;
    std::size_t mHop = 8192;
    bool mDbAutoScale = false;
    bool mFrequencyLabels = true;
    bool mVerticalLines = true;
    bool mAmplitudeLabels = true;
    bool mLabelsOnTop = true;
    bool mExpAlphaMapping = false;
    bool mWindowFollowsRate = false;
    float mTiltAmount = 0.0f;
    float mTiltCentre = 1000.0f;
    std::vector<float> mTiltGains;
    float mOverlapFactor = -1.0f;
    float mHopSizeMs = -1.0f;
    int mPullPeriodMs = 10;
    MappingTools::ExponentialPotardMapping mAlphaMapping;
    std::vector<bool> mHasData;
    std::vector<bool> mDisplayed;
    std::unique_ptr<RealFftSetup> mFft;
    std::vector<float> mFftInput;
    std::vector<float> mFftOutput;
    std::vector<float> mPointFrequencies;
    std::vector<float> mBinEdges;
    std::vector<float> mPointPeaks;
    std::vector<float> mMagnitudes;
    float mBinWidth = 0.0f;
    std::size_t mBinCount = 0;
    float mAlpha = 0.0f;
    float mWindowGain = 1.0f;
    std::vector<float> mLinePositions;
    std::vector<float> mLineWeights;
    std::vector<float> mLabelPositions;
    std::vector<std::string> mLabelTexts;
    bool mClipCurve = true;
    /// Buffer of one read, sized with the FFT so that reading does not allocate.
    std::vector<float> mReadBuffer;
};

} // namespace Quenmar::JuceQuenmarLib
