#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/samples/WaveformReduction.h"

namespace Quenmar::JuceQuenmarLib
{

class SampleFileLoader;
struct SampleSlotData;

namespace DeclarativeUI
{
class SShared;
}

/// Draws (in OpenGL) the waveform of the sample file a data parameter names,
/// follows a zoom window and announces the sample's length. The file is read
/// on a worker thread, wherever the user keeps it (the sample loader takes
/// any file), and never beyond the sample readers' size cap.
class SampleWaveformViewer : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::SmartViewOwner,
                             public DeclarativeUI::IViewControlled,
                             public juce::MultiTimer
{
public:
    static constexpr int kLoadTimer = 0;
    static constexpr int kRevealTimer = 1;
    static constexpr int kRevealIntervalMs = 33;

    static std::unique_ptr<SampleWaveformViewer>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    SampleWaveformViewer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         int paramId);
    ~SampleWaveformViewer() override;

    void SetColours(juce::Colour curve, juce::Colour glow);
    /// Slot "NewZoom".
    void NewZoom(double length, double start);

    void UpdateViewFromModel(int paramId) override;
    void timerCallback(int timerId) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    void RenderInOpenGL() override;

    const std::string& GetWantedPath() const { return mWantedPath; }
    const std::string& GetLoadedPath() const { return mLoadedPath; }
    const std::vector<float>& GetSamples() const { return mSamples; }
    double GetFrameCount() const { return mFrameCount; }
    double GetSampleRate() const { return mSampleRate; }
    float GetReveal() const { return mReveal; }
    bool IsRevealing() const { return isTimerRunning(kRevealTimer); }
    int GetPendingLoads() const { return mPendingLoads; }
    /// The drawing data, recomputed first when marked.
    const WaveformDrawing& GetDrawing();

    boost::signals2::signal<void(double, double)> mZoomChanged;
    boost::signals2::signal<void(double)> mLengthChanged;
    boost::signals2::signal<void(int)> mSampleLength;
    boost::signals2::signal<void(double, double)> mSampleLengthAndSR;
    boost::signals2::signal<void(int)> mEmptySample;
    boost::signals2::signal<void()> mClickOnEmptyWaveform;

private:
    void StartLoad(const std::string& path);
    void FinishLoad(std::uint64_t generation, const std::string& path, bool ok,
                    const std::shared_ptr<SampleSlotData>& data, const std::string& error);
    void FireLengths();
    void Recompute();
    void TickReveal();

    int mParamId;
    std::shared_ptr<const SampleFileLoader> mLoader;
    std::string mWantedPath;
    std::string mLoadedPath;
    std::vector<float> mSamples;
    double mFrameCount = 0.0;
    double mSampleRate = 0.0;
    WaveformDrawing::Window mWindow;
    float mProgress = 1.0f;
    float mReveal = 1.0f;
    bool mZoomPending = true;
    bool mRecompute = true;
    WaveformDrawing mDrawing;
    juce::Colour mCurveColour{0x00000000u};
    juce::Colour mGlowColour{0x00000000u};
    std::uint64_t mGeneration = 0;
    int mPendingLoads = 0;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
    juce::ThreadPool mWorker{1};
};

} // namespace Quenmar::JuceQuenmarLib
