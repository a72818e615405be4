// The waveform viewer built by the real node builder: the peaks it draws
// checked against the samples of files the tests write (sine, noise,
// impulse), points mode when zoomed in, the zoom window, its signals, what
// it cannot draw, and the user's own files wherever they lie.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SampleWidgetsTestSupport.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "Samples/ISamplesManager.h"
#include "widgets/samples/SampleWaveformViewer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

namespace fs = std::filesystem;

constexpr int kPathId = 1;
constexpr int kWidth = 500;
constexpr int kHeight = 100;

class SampleWaveformViewerTest : public ButtonFixture
{
protected:
    SampleWaveformViewerTest()
    {
        fs::create_directories(mSamples);
        fs::create_directories(mOutside);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetSamplesManager(&mManager);
        mRoot->setSize(kWidth, kHeight);
    }
    ~SampleWaveformViewerTest() override { mRegistry.SetSamplesManager(nullptr); }

    SampleWaveformViewer& Viewer()
    {
        SampleWaveformViewer& viewer = Build<SampleWaveformViewer>(
            R"(<samplewaveformviewer param="1" x="0" y="0" w="500" h="100" curve-color="#FFFFFFFF" glow-color="#FF00FF00"/>)");
        viewer.setSize(kWidth, kHeight);
        viewer.mEmptySample.connect([this](int empty) { mEmpty.push_back(empty); });
        viewer.mSampleLengthAndSR.connect([this](double frames, double rate)
                                          { mLengths.emplace_back(frames, rate); });
        viewer.mLengthChanged.connect([this](double seconds) { mSeconds.push_back(seconds); });
        viewer.mClickOnEmptyWaveform.connect([this] { ++mEmptyClicks; });
        return viewer;
    }

    void Show(SampleWaveformViewer& viewer, const std::string& path)
    {
        mModel.SetText(kPathId, path);
        EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
            [&] { return viewer.GetLoadedPath() == path && viewer.GetPendingLoads() == 0; }, 10000))
            << path;
    }

    fs::path mSamples = mResources / "viewer-samples";
    fs::path mOutside = mResources / "viewer-outside";
    FolderOnlySamples mManager{mSamples.string()};
    DataModel mModel;
    std::vector<int> mEmpty;
    std::vector<std::pair<double, double>> mLengths;
    std::vector<double> mSeconds;
    int mEmptyClicks = 0;
};

/// The negated extremes of frames [first, last) of the file's own samples, one
/// column per pixel but the last, as the view's width divides the shown frames.
void ExpectColumnsMatchFile(const WaveformDrawing& drawing, const std::vector<float>& file,
                            double startFraction, double shownFraction)
{
    const auto frames = static_cast<double>(file.size());
    const double shown = shownFraction * frames;
    const double perColumn = shown / kWidth;
    ASSERT_FALSE(drawing.mPointsMode);
    ASSERT_EQ(drawing.mColumnMax.size(), static_cast<std::size_t>(kWidth - 1));
    for (std::size_t u = 0; u + 1 < kWidth; ++u)
    {
        const double offset = startFraction * frames;
        const auto first = static_cast<std::size_t>(std::max(0.0, u * perColumn + offset - 1.0));
        const auto last = std::min(file.size() - 1, static_cast<std::size_t>((u + 1) * perColumn + offset));
        const auto end = first == last ? first + 1 : last;
        const float high = *std::max_element(file.begin() + static_cast<std::ptrdiff_t>(first),
                                             file.begin() + static_cast<std::ptrdiff_t>(end));
        const float low = *std::min_element(file.begin() + static_cast<std::ptrdiff_t>(first),
                                            file.begin() + static_cast<std::ptrdiff_t>(end));
        ASSERT_FLOAT_EQ(drawing.mColumnMax[u], std::clamp(-high, -1.0f, 1.0f)) << "column " << u;
        ASSERT_FLOAT_EQ(drawing.mColumnMin[u], std::clamp(-low, -1.0f, 1.0f)) << "column " << u;
    }
}

TEST_F(SampleWaveformViewerTest, ColumnPeaksAreTheFilesOwnExtremes)
{
    const struct
    {
        const char* name;
        Shape shape;
        int channels;
    } cases[] = {
        {"sine.wav", Shape::kSine, 1},
        {"noise.wav", Shape::kNoise, 1},
        {"impulse.wav", Shape::kImpulse, 1},
        {"stereo-noise.wav", Shape::kNoise, 2},
    };
    SampleWaveformViewer& viewer = Viewer();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = WriteWav(mSamples / c.name, 48000, 48000, c.shape, c.channels);
        Show(viewer, path);
        const std::vector<float> file = ReadFirstChannel(path);
        ASSERT_EQ(viewer.GetSamples().size(), file.size()) << "one value per frame";
        EXPECT_EQ(viewer.GetFrameCount(), 48000.0);
        ExpectColumnsMatchFile(viewer.GetDrawing(), file, 0.0, 1.0);
        EXPECT_EQ(mLengths.back(), std::make_pair(48000.0, 48000.0));
        EXPECT_DOUBLE_EQ(mSeconds.back(), 1.0);
        if (c.shape == Shape::kImpulse)
        {
            // The impulse stands out in the first column only.
            const std::vector<float>& peaks = viewer.GetDrawing().mColumnMax;
            EXPECT_LT(peaks.front(), -0.99f);
            EXPECT_EQ(*std::min_element(peaks.begin() + 1, peaks.end()), 0.0f);
        }
    }

    // Zoomed to the middle half: the columns cover frames from a quarter to three quarters.
    Show(viewer, WriteWav(mSamples / "noise2.wav", 48000, 48000, Shape::kNoise));
    viewer.NewZoom(0.5, 0.25);
    ExpectColumnsMatchFile(viewer.GetDrawing(), ReadFirstChannel((mSamples / "noise2.wav").string()), 0.25,
                           0.5);
}

TEST_F(SampleWaveformViewerTest, FewFramesAreDrawnOnePointPerFrame)
{
    SampleWaveformViewer& viewer = Viewer();
    const std::string path = WriteWav(mSamples / "short.wav", 100, 8000, Shape::kSine);
    Show(viewer, path);
    const std::vector<float> file = ReadFirstChannel(path);
    const WaveformDrawing& drawing = viewer.GetDrawing();
    ASSERT_TRUE(drawing.mPointsMode);
    ASSERT_EQ(drawing.mPoints.size(), 100u);
    for (std::size_t j = 0; j + 1 < drawing.mPoints.size(); ++j)
    {
        EXPECT_FLOAT_EQ(drawing.mPoints[j].x, 5.0f * static_cast<float>(j));
        EXPECT_FLOAT_EQ(drawing.mPoints[j].y, -file[j]);
    }
    EXPECT_FLOAT_EQ(drawing.mPoints.back().x, kWidth + 1.0f) << "the last point reaches past the edge";
}

TEST_F(SampleWaveformViewerTest, FilesShorterThanAMillisecondAreShownAndAnnounced)
{
    // A single-cycle waveform of 32 frames at 48 kHz lasts two thirds of a
    // millisecond; a file with a header and no frames is a sound of length 0.
    // Both are read files, not failures: drawn as they are, their lengths
    // told to the markers, and no error logged.
    const struct
    {
        const char* name;
        int frames;
    } cases[] = {{"single-cycle.wav", 32}, {"no-frames.wav", 0}};
    Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\ninternal error\n");
    SampleWaveformViewer& viewer = Viewer();
    const std::string before = WriteWav(mSamples / "before.wav", 1000, 8000);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Show(viewer, before);
        const std::string path = WriteWav(mSamples / c.name, c.frames, 48000);
        Show(viewer, path);
        EXPECT_EQ(viewer.GetSamples().size(), static_cast<std::size_t>(c.frames));
        EXPECT_EQ(mLengths.back(), std::make_pair(static_cast<double>(c.frames), 48000.0));
        EXPECT_DOUBLE_EQ(mSeconds.back(), c.frames / 48000.0);
        const WaveformDrawing& drawing = viewer.GetDrawing();
        ASSERT_TRUE(drawing.mPointsMode);
        if (c.frames > 0)
        {
            ASSERT_EQ(drawing.mPoints.size(), static_cast<std::size_t>(c.frames));
            EXPECT_FLOAT_EQ(drawing.mPoints[1].y, -ReadFirstChannel(path)[1]);
        }
        else
            EXPECT_TRUE(drawing.IsEmpty());
    }
    EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
}

TEST_F(SampleWaveformViewerTest, EmptyAndUnreadablePathsDrawNothing)
{
    SampleWaveformViewer& viewer = Viewer();
    const std::string inside = WriteWav(mSamples / "a.wav", 1000, 8000);
    Show(viewer, inside);
    ASSERT_FALSE(viewer.GetSamples().empty());
    EXPECT_EQ(mEmpty.back(), 0);

    const fs::path garbage = mSamples / "garbage.wav";
    std::ofstream(garbage) << "no sound here";
    const std::string missing = (mOutside / "missing.wav").string();
    const std::string quad = WriteWav(mSamples / "quad.wav", 1200, 8000, Shape::kSine, 4);
    for (const std::string& path : {garbage.string(), mOutside.string(), missing, quad})
    {
        SCOPED_TRACE(path);
        Show(viewer, inside);
        Show(viewer, path);
        EXPECT_TRUE(viewer.GetSamples().empty());
        EXPECT_TRUE(viewer.GetDrawing().IsEmpty());
        EXPECT_EQ(mLengths.back().first, 1000.0) << "a refused file announces no length";
    }

    Show(viewer, "");
    EXPECT_EQ(mEmpty.back(), 1);
    EXPECT_TRUE(viewer.GetSamples().empty());
    viewer.mouseDown(Event(viewer));
    EXPECT_EQ(mEmptyClicks, 1);
}

TEST_F(SampleWaveformViewerTest, AnUnreadableFileIsLoggedWithLibsndfilesErrorText)
{
    const fs::path garbage = mSamples / "not-a-sound.wav";
    std::ofstream(garbage) << "neither a header nor frames";
    SF_INFO info{};
    ASSERT_EQ(sf_open(garbage.string().c_str(), SFM_READ, &info), nullptr);
    const std::string libraryError = sf_strerror(nullptr);
    ASSERT_FALSE(libraryError.empty());

    Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\ninternal error\n");
    SampleWaveformViewer& viewer = Viewer();
    Show(viewer, garbage.string());
    EXPECT_TRUE(viewer.GetSamples().empty());
    const std::string expected =
        "Failed to read file " + garbage.generic_string() + " with error: " + libraryError;
    EXPECT_TRUE(log.HasMessage(expected)) << "wanted: " << expected << "\nlogged:\n"
                                          << ::testing::PrintToString(log.Messages());
}

TEST_F(SampleWaveformViewerTest, AFileThatEndsBeforeItsHeaderSaysDrawsNothing)
{
    // A FLAC file cut short: its header promises frames that are not there.
    constexpr int kFrames = 48000;
    const fs::path whole = mOutside / "whole.flac";
    {
        std::vector<float> data(kFrames);
        for (int n = 0; n < kFrames; ++n)
            data[static_cast<std::size_t>(n)] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * n / 48000.0f);
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 1;
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(whole.string().c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        sf_writef_float(file, data.data(), kFrames);
        sf_close(file);
    }
    std::string bytes;
    {
        std::ifstream in(whole, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const fs::path cut = mSamples / "cut.flac";
    std::ofstream(cut, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    ASSERT_FALSE(ReadFirstChannel(cut.string()).empty()) << "part of the file still reads";

    SampleWaveformViewer& viewer = Viewer();
    const std::string inside = WriteWav(mSamples / "a.wav", 1000, 8000);
    Show(viewer, inside);
    ASSERT_EQ(mLengths.back().first, 1000.0);
    Show(viewer, cut.string());
    EXPECT_EQ(mLengths.back().first, 0.0) << "a short read counts no frames";
    EXPECT_TRUE(viewer.GetDrawing().IsEmpty()) << "an empty waveform";
}

TEST_F(SampleWaveformViewerTest, TheUsersOwnFileIsDrawnWhereverItLies)
{
    // The sample loader takes a file from anywhere and the samples manager
    // keeps its full path: the view draws it, with or without a manager.
    const std::string inside = WriteWav(mSamples / "own.wav", 1000, 8000);
    const std::string outside = WriteWav(mOutside / "other.wav", 1200, 8000);
    const std::string escaping = (mSamples / ".." / "viewer-outside" / "other.wav").string();
    const struct
    {
        const char* label;
        bool withManager;
    } cases[] = {{"with a samples manager", true}, {"without a samples manager", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        mRegistry.SetSamplesManager(c.withManager ? &mManager : nullptr);
        SampleWaveformViewer& viewer = Viewer();
        for (const auto& [path, frames] : {std::pair{inside, 1000u}, {outside, 1200u}, {escaping, 1200u}})
        {
            SCOPED_TRACE(path);
            Show(viewer, path);
            EXPECT_EQ(viewer.GetSamples().size(), frames);
            EXPECT_EQ(mLengths.back().first, static_cast<double>(frames));
            EXPECT_FALSE(viewer.GetDrawing().IsEmpty());
        }
    }
}

TEST_F(SampleWaveformViewerTest, TheSamePathIsNotReadAgain)
{
    SampleWaveformViewer& viewer = Viewer();
    const std::string path = WriteWav(mSamples / "a.wav", 1000, 8000);
    Show(viewer, path);
    const std::size_t loads = mLengths.size();
    mModel.SetText(kPathId, path);
    DeclarativeUI::Testing::PumpMessages(50);
    EXPECT_EQ(mLengths.size(), loads);
    EXPECT_EQ(viewer.GetPendingLoads(), 0);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
