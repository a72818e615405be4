#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/circular_buffer.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar
{
class IFeedbackStreamReader;
}

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// What one column of a value stream shows of the samples that fall on it.
enum class StreamValueComputingType : std::int32_t
{
    kMiddle = 0,
    kMin = 1,
    kMax = 2
};

/// The editor's oscilloscope ("streamfeedbacktracer"): a scrolling trace of
/// the engine's feedback streams. Audio streams show a filled min/max
/// envelope per pixel column, value streams a line. The streams are pulled on
/// a message-thread timer into fixed-length histories while the tracer is on
/// screen; a read that changes the trace asks for a frame, and only the
/// columns that scrolled in are recomputed in the OpenGL pass, which runs
/// with the message manager locked, so the read step and the drawing never
/// overlap. The grid is painted in the ordinary paint pass.
class StreamFeedbackTracer : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::SmartViewOwner,
                             public DeclarativeUI::IViewControlledWithParamList,
                             public juce::Timer
{
public:
    using Points = std::vector<juce::Point<float>>;

    /// Timer periods while reading, and while hidden or not every stream is bound.
    static constexpr int kReadPeriodMs = 20;
    static constexpr int kIdlePeriodMs = 100;

    StreamFeedbackTracer(const std::string& name, std::size_t audioCount, std::size_t valueCount,
                         float secondsShown, DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<int>& ids, const std::vector<std::string>& titles);
    ~StreamFeedbackTracer() override;

    /// The role names of audioCount audio and valueCount value streams, in binding order.
    static std::vector<std::string> StreamRoleNames(std::size_t audioCount, std::size_t valueCount);

    /// The tag factory's creator. Configuration errors raise CException.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    /// The drawing attributes (everything but the stream counts).
    virtual void ReadXmlAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(int paramId) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    /// Without an OpenGL context (a software renderer given up) the streams
    /// are painted here, over the grid, with the same shapes.
    void PaintOverlays(juce::Graphics& g) override;
    void RenderInOpenGL() override;
    void LayoutChildren() override;
    void PropagateVisibility(bool showing) override;
    void timerCallback() override;

    /// Pulls the same whole number of columns from every stream; true when
    /// what the trace shows changed (a flat line scrolling on with more of its
    /// own value does not change it, so it asks for no frame; nor do values
    /// that stray from the line by less than InvisibleChange).
    bool ReadStreams();
    /// The largest change of a stream's value that moves its trace by at
    /// most half the renderers' sub-pixel step on the screen, at the zoom the
    /// tracer is shown at: 0 before a layout.
    float InvisibleChange() const;
    /// New histories of floor(rate x seconds shown) default values; a rate <= 0 is ignored.
    void SetStreamRate(float rate);
    /// Recomputes the pending columns and the vertex arrays of one stream.
    void ComputeStreamColumns(std::size_t stream);
    /// Every stream's columns, then nothing is pending any more.
    void ComputeAllColumns();
    /// Every history back to its default; every column pending.
    void ClearDisplayBuffers();
    /// Shows or hides stream s (audio streams first); other indices are ignored.
    void ShowStream(int stream, bool shown);

    // ---- State read by tests and by derived displays --------------------------------------
    std::size_t GetStreamCount() const { return mAudioCount + mValueCount; }
    std::size_t GetAudioStreamCount() const { return mAudioCount; }
    const std::vector<int>& GetStreamParamIds() const { return mStreamIds; }
    float GetStreamRate() const { return mRate; }
    bool IsBipolar() const { return mBipolar; }
    float GetYRelativePadding() const { return mPadding; }
    std::size_t GetPendingColumns() const { return mPendingColumns; }
    bool IsStreamShown(std::size_t stream) const { return mShown.at(stream) != 0; }
    StreamValueComputingType GetValueComputingType(std::size_t stream) const { return mComputing.at(stream); }
    const std::vector<float>& GetXGridLines() const { return mXGrid; }
    const std::vector<float>& GetYGridLines() const { return mYGrid; }
    /// Oldest first; empty without a history.
    std::vector<float> GetHistory(std::size_t stream) const;
    const Points& GetColumnPoints(std::size_t stream) const { return mColumns.at(stream); }
    const Points& GetFillVertices(std::size_t stream) const { return mVertices1.at(stream); }
    const Points& GetOutlineVertices(std::size_t stream) const { return mVertices3.at(stream); }
    const IFeedbackStreamReader* GetBoundStream(std::size_t stream) const { return mBound.at(stream); }

protected:
    /// roles names the streams first (audio, then value) and may go on with
    /// roles of a derived display, which are not streams.
    StreamFeedbackTracer(const std::string& name, std::size_t audioCount, std::size_t valueCount,
                         float secondsShown, DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<int>& ids, const std::vector<std::string>& titles,
                         const std::vector<std::string>& roles);
    /// Draws the streams in the tracer's projection (x 0..W, y 0..H, y upwards);
    /// then DrawOverlay, still in that projection.
    void RenderStreams();
    virtual void DrawOverlay(float /*width*/, float /*height*/) {}

private:
    void RegisterSlots();
    bool IsDrawnInOpenGL() const;
    /// A frame of the OpenGL pass, or a repaint of the tracer's own area when
    /// it paints without a context.
    void AskForFrame();
    void PaintStreams(juce::Graphics& g);
    void PaintStream(juce::Graphics& g, std::size_t stream, const juce::AffineTransform& transform) const;
    void DrawStream(std::size_t stream, float width, float height) const;
    void DrawAudioStream(std::size_t stream, float width, float height) const;
    void DrawValueStream(std::size_t stream, float width, float height) const;
    void DrawZeroLine(float width, float height);
    /// The value a column of stream s shows: the low and high envelope edges
    /// of an audio stream, or one value of a value stream (in lo).
    void ColumnValue(std::size_t stream, std::size_t first, std::size_t end, float q, float& lo,
                     float& hi) const;
    float ThicknessOf(std::size_t stream) const;
    bool AllStreamsBound() const;
    /// Appends the first count values of the read buffer to the stream's
    /// history; true unless the history was flat and they all carry its value
    /// (within the tolerance).
    bool AppendToHistory(std::size_t stream, std::size_t count);
    bool IsAudio(std::size_t stream) const { return stream < mAudioCount; }

    std::vector<std::unique_ptr<boost::circular_buffer<float>>> mHistories;
    /// Per history: how many of its newest values lie within the tolerance
    /// of the value their run began with, mSteadyValue (at most its length,
    /// which means the history is one flat line). The run is measured from
    /// its first value, not from one value to the next, so a slow drift
    /// still shows once it adds up to a visible change.
    std::vector<std::size_t> mSteadyRun;
    std::vector<float> mSteadyValue;
    std::vector<IFeedbackStreamReader*> mBound;
    std::vector<std::uint8_t> mShown;
    std::size_t mAudioCount;
    std::size_t mValueCount;
    std::vector<int> mStreamIds;
    std::size_t mPendingColumns = 0;
    float mRate = 0.0f;
    bool mBipolar = false;
    float mSecondsShown;
    bool mFlushPending = false;
    std::vector<juce::Colour> mColours;
    std::vector<Points> mVertices1;
    std::vector<Points> mVertices2;
    std::vector<Points> mVertices3;
    std::vector<juce::Colour> mLineColours;
    std::vector<Points> mColumns;
    std::vector<float> mDefaults;
    std::vector<std::uint8_t> mInvert;
    std::vector<bool> mMirror;
    std::vector<StreamValueComputingType> mComputing;
    std::vector<float> mThickness;
    std::vector<bool> mGradient;
    std::vector<bool> mPlain;
    std::vector<float> mGradientAlpha;
    float mPadding = 0.05f;
    float mPaddingUnits = 0.0f;
    float mUsableHeight = 0.0f;
    std::vector<float> mXGrid;
    std::vector<float> mYGrid;
    float mGridThickness = 1.0f;
    juce::Colour mGridColour{0xFFFFE4C4u};
    /// Buffer of one read, kept so that reading does not allocate each tick.
    std::vector<float> mReadBuffer;
};

} // namespace Quenmar::JuceQuenmarLib
