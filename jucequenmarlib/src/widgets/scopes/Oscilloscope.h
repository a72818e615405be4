#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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

/// One period of an engine feedback stream ("oscilloscope"). The second
/// parameter holds the sounding frequencies, from which a common period is
/// derived; each picture starts at a crossing of the signal's mid level, so
/// the waveform stands still. The stream is read on a 20 ms timer at the
/// rate of elapsed time, under the stream's lock; pictures are made only
/// while the widget is showing. Message thread only (except the OpenGL
/// variant's drawing, which reads only the picture it is handed).
class Oscilloscope : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::SmartViewOwner,
                     public DeclarativeUI::IViewControlled,
                     public juce::Timer
{
public:
    static constexpr float kDefaultSampleRate = 44100.0f;
    static constexpr float kInitialPeriodSeconds = 0.02f;
    static constexpr float kMaxPeriodSeconds = 0.08f;
    static constexpr int kDisplayTickMs = 20;
    static constexpr int kInitRetryMs = 100;
    static constexpr std::uint32_t kDefaultTextColour = 0xffaaaaaa;
    static constexpr std::uint32_t kWaveColour = 0xff21dd98;

    Oscilloscope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& ids);
    ~Oscilloscope() override;

    /// The tag factory's creator; both tags share it through Make.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    template <class Scope>
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Make(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void LayoutChildren() override;
    void PropagateVisibility(bool showing) override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;

    /// One display tick at the given steady-clock time (the timer passes now).
    void Tick(std::int64_t nowNanos);
    void SetZoom(float zoom) { mZoom = zoom; }

    // ---- The computations, on their own for the tests ----------------------------------
    /// The common period of the positive frequencies, longest first; none without any.
    static std::optional<float> CommonPeriod(const std::vector<float>& frequencies);
    /// Fractional index of the first mid-level crossing from searchStart (else at 0, else 0).
    static float FindTrigger(const std::vector<float>& history, std::size_t searchStart);

    float GetSampleRate() const { return mSampleRate; }
    float GetPeriodSeconds() const { return mPeriodSeconds; }
    int GetPeriodSamples() const { return mPeriodSamples; }
    const std::vector<float>& GetColumns() const { return mColumns; }
    const std::vector<float>& GetHistory() const { return mHistory; }
    bool HasStream() const { return mStream != nullptr; }
    float GetZoom() const { return mZoom; }

protected:
    /// A new picture is in the columns (the OpenGL variant snapshots it here).
    virtual void OnPicture() {}

private:
    class InitTimer : public juce::Timer
    {
    public:
        InitTimer(Oscilloscope& owner, int streamId) : mOwner(owner), mStreamId(streamId) {}
        void timerCallback() override;

    private:
        Oscilloscope& mOwner;
        int mStreamId;
    };

    int StreamId() const { return mParamIds[0]; }
    int FrequenciesId() const { return mParamIds[1]; }
    void BindStream();
    void ComputePeriod();
    void ReadStream(std::int64_t nowNanos);
    void Resample(float start);
    void RestartSearch();

    std::vector<int> mParamIds;
    std::vector<float> mColumns;
    float mZoom = 1.0f;
    bool mLastAllSilent = false;
    bool mForceRepaint = false;
    float mSampleRate = kDefaultSampleRate;
    float mPeriodSeconds = kInitialPeriodSeconds;
    int mPeriodSamples;
    std::vector<float> mFrequencies;
    bool mFrequenciesChanged = false;
    float mTriggerPosition = 0.0f;
    std::uint64_t mSearchStart = 0;
    bool mCompactPending = false;
    std::int64_t mLastReadTime = 0;
    int mSamplesRead = 0;
    int mHistoryThreshold;
    IFeedbackStreamReader* mStream = nullptr;
    std::vector<float> mHistory;
    std::vector<float> mScratch;
    InitTimer mInitTimer;
};

/// The oscilloscope drawn in the OpenGL pass as soft glowing bands
/// ("opengl_oscilloscope"). The pass reads only the last picture, copied
/// under a lock on the message thread.
class OpenGLOscilloscope : public Oscilloscope
{
public:
    static constexpr std::uint32_t kBandColour = 0xff46ffc6;

    OpenGLOscilloscope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<int>& ids);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& g) override;
    void RenderInOpenGL() override;
    void LayoutChildren() override;

    using Polyline = std::vector<juce::Point<float>>;
    /// What the OpenGL pass draws: the picture and the sizes it was made for.
    struct Picture
    {
        std::vector<float> mColumns;
        float mZoom = 1.0f;
        int mWidth = 0;
        int mHeight = 0;
        float mGuiScale = 1.0f;
    };
    /// The eight polylines of a picture: line, glow above and below, thick
    /// edges above and below, envelope above, below and centre.
    struct Bands
    {
        Polyline mLine, mGlowAbove, mGlowBelow, mEdgeAbove, mEdgeBelow, mEnvelopeAbove, mEnvelopeBelow,
            mEnvelopeCentre;
    };
    static Bands BuildBands(const Picture& picture);
    Picture CopyPicture() const;

protected:
    void OnPicture() override;

private:
    void Snapshot();

    mutable std::mutex mPictureLock;
    Picture mPicture;
};

} // namespace Quenmar::JuceQuenmarLib
