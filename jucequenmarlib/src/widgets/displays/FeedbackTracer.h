#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

/// A scrolling curve of the samples that one data parameter carries
/// ("feedbacktracer"): each update appends the parameter's block (floats or
/// bytes) to a fixed-length history kept as a compressed list of segments.
/// The grid is painted; the curve is drawn in the OpenGL pass with the
/// "common/FeedbackTracer" shader. Message thread, except the drawing, which
/// runs in the OpenGL pass under the message lock.
class FeedbackTracer : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::SmartViewOwner,
                       public DeclarativeUI::IViewControlled
{
public:
    enum class DataType : std::int32_t
    {
        kFloat = 0,
        kByte = 1
    };
    /// One point of the history: dx samples after the point before it.
    struct HistoryPoint
    {
        float dx;
        float value;
    };
    static constexpr const char* kShader = "common/FeedbackTracer";
    static constexpr float kMaxPointSpan = 8.0f;
    static constexpr std::size_t kMaxVertices = 1024;

    FeedbackTracer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int id);
    ~FeedbackTracer() override;
    /// The tag factory's creator; an unknown data type raises CException.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void OnParamIdSet(std::size_t index, int paramId) override;
    void PaintBackground(juce::Graphics& g) override;
    void RenderInOpenGL() override;

    /// Appends samples to the history, trimming it to the history size.
    void AddSamples(const std::vector<float>& samples);
    /// The curve's vertices (x, y in OpenGL pixels) as the OpenGL pass sends them.
    void BuildVertices(std::vector<juce::Point<float>>& vertices) const;
    /// The curve thickness in pixels.
    float Thickness() const;

    // ---- Slots, also called directly ------------------------------------------------------
    void SetFeedbackColour(juce::Colour colour);
    void SetBipolar(bool on);
    void ShowFeedback(bool on);

    const std::deque<HistoryPoint>& GetHistory() const { return mHistory; }
    std::uint64_t GetSamplesInHistory() const { return mSamplesInHistory; }
    std::uint64_t GetHistorySize() const { return mHistorySize; }
    bool IsBipolar() const { return mBipolar; }
    bool IsFeedbackShown() const { return mShowFeedback; }
    juce::Colour GetFeedbackColour() const { return mFeedbackColour; }
    /// How many times new samples asked for a redraw.
    int GetRedrawRequests() const { return mRedrawRequests; }

private:
    void ReadAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);
    void RegisterTracerSlots();
    void Trim(float excess);
    void Append(const std::vector<float>& samples);
    void DecideRepaint();
    void ClearHistory();
    void PaintGrid(juce::Graphics& g) const;
    void PaintGraduations(juce::Graphics& g) const;
    float ValueToY(float value) const;
    void DrawCurve();

    juce::Colour mFeedbackColour{0xFFFF0000u};
    juce::Colour mCentreColour{0x00FFFFFFu};
    juce::Colour mGridColour{0x00FFFFFFu};
    juce::Colour mGraduationColour{0x00FFFFFFu};
    float mLineThickness = 1.0f;
    bool mThicknessRelative = true;
    std::int64_t mLastTimeStamp;
    float mAnimationTime = 0.0f;
    float mPhaseOffset;
    DataType mDataType = DataType::kFloat;
    std::uint64_t mSamplesInHistory = 0;
    std::deque<HistoryPoint> mHistory;
    std::vector<juce::Point<float>> mVertices;
    std::uint64_t mHistorySize = 0;
    float mLastFlatValue = -1.0f;
    bool mPretty = true;
    bool mPrettyDoubleGradient = false;
    bool mBipolar = false;
    bool mShowFeedback = true;
    bool mWithAlpha = false;
    bool mWithAlphaDoubleGradient = false;
    bool mGraduationGradient = false;
    float mGlowSize = 0.0f;
    bool mPulse = false;
    std::uint64_t mHorizontalGrid = 1;
    std::uint64_t mVerticalGrid = 1;
    int mRedrawRequests = 0;
};

} // namespace Quenmar::JuceQuenmarLib
