#include "widgets/samples/SampleWaveformViewer.h"

#include <algorithm>
#include <cmath>

#include <juce_opengl/juce_opengl.h>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Samples/SamplePaths.h"
#include "Samples/SndfileWrapper.h"
#include "error/CException.h"
#include "graphics/ScaledAlpha.h"
#include "graphics/StateColours.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/samplememory/SampleFileLoader.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using namespace juce::gl;

constexpr const char* kLogCategory = "internal";
constexpr float kRevealStep = 0.1f;
constexpr float kRevealStart = -0.1f;
constexpr float kPi = 3.1415927f;
constexpr float kRevealWobble = 0.16666667f;
constexpr float kAmplitudeShare = 0.4f;
constexpr float kGlowShare = 0.05f;
constexpr float kLineWidth = 2.0f;
constexpr std::uint8_t kPointGlowAlpha = 51;
constexpr std::uint8_t kColumnGlowAlpha = 26;
constexpr int kLoadDelayMs = 1;
constexpr std::uint64_t kNoMinimumDurationMs = 0;

void SetColour(juce::Colour colour, std::uint8_t alpha)
{
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(),
              static_cast<float>(alpha) / 255.0f);
}

} // namespace

std::unique_ptr<SampleWaveformViewer> SampleWaveformViewer::Create(const rapidxml::xml_node<>& node,
                                                                   const std::string& name,
                                                                   DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    auto viewer =
        std::make_unique<SampleWaveformViewer>(name, shared.GetParamControllerGenerator(), binding.id);
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const juce::Colour transparent(0x00000000u);
    viewer->SetColours(ReadColourAttribute("curve-color", &node, style, shared, transparent),
                       ReadColourAttribute("glow-color", &node, style, shared, transparent));
    return viewer;
}

SampleWaveformViewer::SampleWaveformViewer(const std::string& name,
                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                           int paramId)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this), mParamId(paramId),
      mLoader(
          // However short a file is, it is the user's sound: a single cycle
          // lasts less than the millisecond a sample memory asks for.
          std::make_shared<SampleFileLoader>(std::vector<std::string>(), 0, SampleFileLoader::Reach::AnyFile,
                                             kNoMinimumDurationMs))
{
    if (!GetParameterController(mParamId).IsData())
        QUENMAR_THROW("SampleWaveformViewer : parameter should be a data.");
    mIsOpenGLRendered = true;
    RegisterSignal<double, double>("ZoomChanged", &mZoomChanged);
    RegisterSignal<double>("LengthChanged", &mLengthChanged);
    RegisterSignal<int>("SampleLength", &mSampleLength);
    RegisterSignal<double, double>("SampleLengthAndSR", &mSampleLengthAndSR);
    RegisterSignal<int>("EmptySample", &mEmptySample);
    RegisterSignal<>("ClickOnEmptyWaveform", &mClickOnEmptyWaveform);
    RegisterSlot<double, double>(
        "NewZoom",
        std::function<void(double, double)>([this](double length, double start) { NewZoom(length, start); }));
}

SampleWaveformViewer::~SampleWaveformViewer()
{
    stopTimer(kLoadTimer);
    stopTimer(kRevealTimer);
    mAlive.reset();
    mWorker.removeAllJobs(true, -1);
    EndConnections();
}

void SampleWaveformViewer::SetColours(juce::Colour curve, juce::Colour glow)
{
    mCurveColour = curve;
    mGlowColour = glow;
}

void SampleWaveformViewer::NewZoom(double length, double start)
{
    mWindow.start = start;
    mWindow.end = start + length;
    mRecompute = true;
}

void SampleWaveformViewer::UpdateViewFromModel(int /*paramId*/)
{
    mWantedPath = GetParameterController(mParamId).GetDataValueAsString();
    mEmptySample(mWantedPath.empty() ? 1 : 0);
    if (!isTimerRunning(kLoadTimer))
        startTimer(kLoadTimer, kLoadDelayMs);
}

void SampleWaveformViewer::timerCallback(int timerId)
{
    if (timerId == kRevealTimer)
    {
        TickReveal();
        return;
    }
    stopTimer(kLoadTimer);
    if (mWantedPath == mLoadedPath)
        return;
    mRecompute = true;
    mLoadedPath = mWantedPath;
    StartLoad(mLoadedPath);
}

void SampleWaveformViewer::StartLoad(const std::string& path)
{
    const std::uint64_t generation = ++mGeneration;
    if (path.empty())
    {
        mSamples.clear();
        mFrameCount = 0.0;
        repaint();
        return;
    }
    ++mPendingLoads;
    std::weak_ptr<int> alive = mAlive;
    std::shared_ptr<const SampleFileLoader> loader = mLoader;
    mWorker.addJob(
        [this, alive, loader, generation, path]
        {
            auto data = std::make_shared<SampleSlotData>();
            std::string error;
            const bool ok = loader->Load(path, *data, error);
            // A file handed to libsndfile is logged with libsndfile's own
            // error text, which this thread's open left behind.
            if (!ok && loader->Accepts(path))
                error = SndfileWrapper::LastErrorText();
            juce::MessageManager::callAsync(
                [this, alive, generation, path, ok, data, error]
                {
                    if (alive.lock() != nullptr)
                        FinishLoad(generation, path, ok, data, error);
                });
        });
}

void SampleWaveformViewer::FinishLoad(std::uint64_t generation, const std::string& path, bool ok,
                                      const std::shared_ptr<SampleSlotData>& data, const std::string& error)
{
    --mPendingLoads;
    if (generation != mGeneration)
        return; // a later path replaced this read
    if (!ok)
    {
        if (!error.empty())
            QUENMAR_LOG(kLogCategory, LogLevel::Error, "Failed to read file ",
                        SamplePaths::ToGenericText(path), " with error: ", error);
        mSamples.clear();
        mFrameCount = 0.0;
        mRecompute = true;
        repaint();
        return;
    }
    // A stereo file shows its first channel: the view draws one value per frame.
    mSamples = std::move(data->mFirst);
    // A file that ends before its header says counts no frames: it draws as
    // an empty waveform rather than as part of a sound.
    mFrameCount = data->mWhole ? static_cast<double>(mSamples.size()) : 0.0;
    mSampleRate = static_cast<double>(data->mSampleRate);
    mWindow = {};
    mZoomPending = true;
    mRecompute = true;
    mZoomChanged(1.0, 0.0);
    FireLengths();
    mProgress = kRevealStart;
    if (!isTimerRunning(kRevealTimer))
        startTimer(kRevealTimer, kRevealIntervalMs);
    repaint();
}

void SampleWaveformViewer::FireLengths()
{
    mLengthChanged(mSampleRate == 0.0 ? 0.0 : mFrameCount / mSampleRate);
    mSampleLength(static_cast<int>(mFrameCount));
    mSampleLengthAndSR(mFrameCount, mSampleRate);
}

void SampleWaveformViewer::TickReveal()
{
    mProgress += kRevealStep;
    const float c = 1.0f - mProgress;
    mReveal = 1.0f - (c * c * c - std::sin(c * kPi) * c * kRevealWobble);
    if (mProgress >= 1.0f)
    {
        mReveal = 1.0f;
        stopTimer(kRevealTimer);
    }
    repaint();
}

void SampleWaveformViewer::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    if (mWantedPath.empty())
        mClickOnEmptyWaveform();
}

void SampleWaveformViewer::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    FireLengths();
}

void SampleWaveformViewer::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    mRecompute = true;
    Recompute();
}

void SampleWaveformViewer::Recompute()
{
    mRecompute = false;
    mDrawing.Reduce(mSamples, mFrameCount, getWidth(), mWindow);
}

const WaveformDrawing& SampleWaveformViewer::GetDrawing()
{
    if (mRecompute || mDrawing.IsEmpty())
        Recompute();
    return mDrawing;
}

void SampleWaveformViewer::RenderInOpenGL()
{
    if (FindRenderContext() == nullptr)
        return;
    const WaveformDrawing& drawing = GetDrawing();
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    const float middle = height / 2.0f;
    const float amplitude = kAmplitudeShare * height * mReveal;
    const float glow = kGlowShare * height * mReveal;
    const float line = kLineWidth * GetRenderScale();
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_LINE_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, std::max(width - 1.0f, 1.0f), height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glEnable(GL_LINE_SMOOTH);
    glLineWidth(line / 2.0f);
    SetColour(mCurveColour, WithHalfAlpha(mCurveColour).getAlpha());
    glBegin(GL_LINES);
    glVertex2f(0.0f, middle);
    glVertex2f(width, middle);
    glEnd();
    glLineWidth(line);
    SetColour(mCurveColour, mCurveColour.getAlpha());
    const bool columns = !drawing.mPointsMode && drawing.mColumnMax.size() == drawing.mColumnMin.size();
    if (drawing.mPointsMode && drawing.mPoints.size() >= 2)
    {
        glBegin(GL_LINE_STRIP);
        for (const WaveformDrawing::Point& point : drawing.mPoints)
            glVertex2f(point.x, amplitude * point.y + middle);
        glEnd();
    }
    else if (columns)
    {
        glBegin(GL_LINE_STRIP);
        for (std::size_t i = 0; i < drawing.mColumnMax.size(); ++i)
        {
            glVertex2f(static_cast<float>(i), amplitude * drawing.mColumnMax[i] + middle - 1.0f);
            glVertex2f(static_cast<float>(i), amplitude * drawing.mColumnMin[i] + middle + 1.0f);
        }
        glEnd();
    }
    glDisable(GL_LINE_SMOOTH);

    if (drawing.mPointsMode)
    {
        glBegin(GL_QUADS);
        for (std::size_t i = 1; i < drawing.mPoints.size(); ++i)
        {
            const auto& a = drawing.mPoints[i - 1];
            const auto& b = drawing.mPoints[i];
            const float ya = amplitude * a.y + middle;
            const float yb = amplitude * b.y + middle;
            for (const float shift : {glow, -glow})
            {
                SetColour(mGlowColour, kPointGlowAlpha);
                glVertex2f(a.x, ya);
                glVertex2f(b.x, yb);
                SetColour(mGlowColour, 0);
                glVertex2f(b.x, yb + shift);
                glVertex2f(a.x, ya + shift);
            }
        }
        glEnd();
    }
    else if (columns)
    {
        glBegin(GL_LINES);
        for (std::size_t i = 0; i < drawing.mColumnMax.size(); ++i)
        {
            const auto x = static_cast<float>(i);
            const float top = amplitude * drawing.mColumnMax[i] + middle - 1.0f;
            const float bottom = amplitude * drawing.mColumnMin[i] + middle + 1.0f;
            SetColour(mGlowColour, kColumnGlowAlpha);
            glVertex2f(x, top);
            SetColour(mGlowColour, 0);
            glVertex2f(x, top - glow);
            SetColour(mGlowColour, kColumnGlowAlpha);
            glVertex2f(x, bottom);
            SetColour(mGlowColour, 0);
            glVertex2f(x, bottom + glow);
        }
        glEnd();
    }

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();

    if (mZoomPending)
    {
        mZoomPending = false;
        if (mWindow.start != mWindow.end)
        {
            const double length = mWindow.end - mWindow.start;
            const double start = mWindow.start;
            // Signals run on the message thread, not inside the render pass.
            std::weak_ptr<int> alive = mAlive;
            juce::MessageManager::callAsync(
                [this, alive, length, start]
                {
                    if (alive.lock() != nullptr)
                        mZoomChanged(length, start);
                });
        }
    }
}

} // namespace Quenmar::JuceQuenmarLib
