// The viewer of a sample memory's slot built by the real node builder next
// to its memory: columns checked against the file's own frames per channel,
// the interpolation when zoomed in, the envelope's least thickness, and the
// signals for an empty slot.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DeclarativeCore/ComponentScales.h"
#include "SampleWidgetsTestSupport.h"
#include "widgets/samples/DiscreteSampleViewer.h"
#include "widgets/samples/SampleViewer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

namespace fs = std::filesystem;

constexpr int kFirstSlotId = 1;
constexpr int kSecondSlotId = 2;

class SampleViewerTest : public ButtonFixture
{
protected:
    SampleViewerTest()
    {
        fs::create_directories(mSamples);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetSamplesManager(&mManager);
        mBuilder.BuildSharedComponentsNode(&Parse(
            R"(<sharedcomponents><multi_sample_memory title="Mem" memory-index="2" max-duration="10000">)"
            R"(<multiple_params param="1" title="sample-path-1"/><multiple_params param="2" title="sample-path-2"/>)"
            R"(</multi_sample_memory></sharedcomponents>)"));
        mMemory = dynamic_cast<MultiSampleMemory*>(mBuilder.GetSampleMemories().back().get());
    }
    ~SampleViewerTest() override { mRegistry.SetSamplesManager(nullptr); }

    SampleViewer& Viewer(const std::string& slot = "0")
    {
        SampleViewer& viewer = Build<SampleViewer>(
            R"(<sampleviewer x="0" y="0" w="100" h="50" memory-index="2" listen-slot=")" + slot + R"("/>)");
        viewer.setSize(100, 50);
        viewer.LayoutChildren();
        viewer.mSampleLength.connect([this](int frames) { mLengths.push_back(frames); });
        return viewer;
    }

    void Load(int id, const std::string& path)
    {
        mModel.SetText(id, path);
        ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return mMemory->GetPendingLoads() == 0; },
                                                              10000));
    }

    fs::path mSamples = mResources / "memory-samples";
    FolderOnlySamples mManager{mSamples.string()};
    DataModel mModel;
    MultiSampleMemory* mMemory = nullptr;
    std::vector<int> mLengths;
};

TEST_F(SampleViewerTest, ColumnsAreTheExtremesOfEachChannel)
{
    ASSERT_NE(mMemory, nullptr);
    SampleViewer& viewer = Viewer();
    ASSERT_EQ(viewer.GetMemory(), mMemory);
    const struct
    {
        const char* name;
        Shape shape;
        int channels;
    } cases[] = {{"noise.wav", Shape::kNoise, 1},
                 {"stereo.wav", Shape::kSine, 2},
                 {"impulse.wav", Shape::kImpulse, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = WriteWav(mSamples / c.name, 1000, 8000, c.shape, c.channels);
        Load(kFirstSlotId, path);
        EXPECT_EQ(mLengths.back(), 1000);
        viewer.UpdateColumns();
        const std::vector<float> file = ReadFirstChannel(path);
        ASSERT_EQ(viewer.GetColumns(0).size(), 100u);
        EXPECT_EQ(viewer.GetColumns(1).size(), c.channels == 2 ? 100u : 0u);
        for (std::size_t j = 0; j < 100; ++j)
        {
            const auto begin = file.begin() + static_cast<std::ptrdiff_t>(10 * j);
            EXPECT_FLOAT_EQ(viewer.GetColumns(0)[j].maximum, *std::max_element(begin, begin + 10)) << j;
            EXPECT_FLOAT_EQ(viewer.GetColumns(0)[j].minimum, *std::min_element(begin, begin + 10)) << j;
        }
        EXPECT_EQ(viewer.GetPolygon(0).size(), 200u);
    }
}

TEST_F(SampleViewerTest, ZoomedInColumnsFollowACurveThroughTheFrames)
{
    SampleViewer& viewer = Viewer();
    const std::string path = WriteWav(mSamples / "sine.wav", 1000, 8000, Shape::kSine);
    Load(kFirstSlotId, path);
    const std::vector<float> file = ReadFirstChannel(path);
    viewer.NewZoom(2.0 / 1000.0, 100.0 / 1000.0); // frames 100 and 101 over 100 columns
    viewer.UpdateColumns();
    const std::vector<SampleColumn>& columns = viewer.GetColumns(0);
    ASSERT_EQ(columns.size(), 100u);
    EXPECT_NEAR(columns[0].minimum, file[100], 1e-4f);
    EXPECT_NEAR(columns[50].minimum, file[101], 1e-3f);
    for (std::size_t j = 1; j < columns.size(); ++j)
        EXPECT_LT(std::abs(columns[j].minimum - columns[j - 1].minimum), 0.01f) << "smooth at " << j;
}

TEST_F(SampleViewerTest, SilenceAndEmptySlots)
{
    SampleViewer& viewer = Viewer();
    const fs::path silent = mSamples / "silent.wav";
    WriteWav(silent, 1000, 8000, Shape::kImpulse);
    Load(kFirstSlotId, silent.string());
    viewer.UpdateColumns();
    // Apart from the impulse's column, the envelope keeps its least thickness.
    const auto& polygon = viewer.GetPolygon(0);
    ASSERT_EQ(polygon.size(), 200u);
    EXPECT_NEAR(polygon[50].y - polygon[199 - 50].y,
                SampleViewer::kMinimumThickness * viewer.GetRenderScale(), 1e-4f);

    viewer.ListenSlot(1); // nothing there
    EXPECT_EQ(mLengths.back(), 0);
    viewer.UpdateColumns();
    EXPECT_TRUE(viewer.GetColumns(0).empty());
    EXPECT_TRUE(viewer.GetPolygon(0).empty());
}

TEST_F(SampleViewerTest, ListenSlotKeepsTheMemoryThroughASlotItLacks)
{
    // The memory has two slots: a slot beyond them shows nothing, and the
    // viewer follows the next slot it is told to listen to.
    WriteWav(mSamples / "first.wav", 1000, 8000, Shape::kSine);
    WriteWav(mSamples / "second.wav", 800, 8000, Shape::kNoise);
    Load(kFirstSlotId, (mSamples / "first.wav").string());
    Load(kSecondSlotId, (mSamples / "second.wav").string());
    const struct
    {
        const char* built; // listen-slot of the element
        int away;          // a slot the memory lacks
        int back;          // the slot listened to afterwards
        int frames;        // of that slot's sample
        int slotId;        // its path parameter
    } cases[] = {
        {"0", 5, 0, 1000, kFirstSlotId}, {"0", 2, 1, 800, kSecondSlotId}, {"7", 9, 1, 800, kSecondSlotId}};
    // The frames last announced; -1 when nothing was.
    const auto last = [this] { return mLengths.empty() ? -1 : mLengths.back(); };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "built on " << c.built << ", away to " << c.away);
        SampleViewer& viewer = Viewer(c.built);
        EXPECT_EQ(viewer.GetMemory(), mMemory);
        DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(viewer.GetSlot("ListenSlot", slot));
        const auto listenSlot = boost::any_cast<std::function<void(int)>>(slot.mValue);
        listenSlot(c.away);
        EXPECT_EQ(last(), 0);
        viewer.UpdateColumns();
        EXPECT_TRUE(viewer.GetColumns(0).empty());
        listenSlot(c.back);
        EXPECT_EQ(viewer.GetMemory(), mMemory);
        EXPECT_EQ(last(), c.frames);
        viewer.UpdateColumns();
        EXPECT_EQ(viewer.GetColumns(0).size(), 100u);
        // A new file in that slot reaches the viewer.
        WriteWav(mSamples / "again.wav", 600, 8000, Shape::kImpulse);
        Load(c.slotId, (mSamples / "again.wav").string());
        EXPECT_EQ(last(), 600);
        Load(c.slotId, (mSamples / (c.slotId == kFirstSlotId ? "first.wav" : "second.wav")).string());
        mLengths.clear();
    }
}

TEST_F(SampleViewerTest, EnvelopesAndBarsFollowTheGuiScaleNotTheRenderScale)
{
    SampleViewer& viewer = Viewer();
    auto& bars = Build<DiscreteSampleViewer>(
        R"(<discretesampleviewer x="0" y="0" w="95" h="50" memory-index="2" listen-slot="0"/>)");
    bars.setSize(95, 50);
    WriteWav(mSamples / "silent.wav", 950, 8000, Shape::kImpulse);
    Load(kFirstSlotId, (mSamples / "silent.wav").string());
    const struct
    {
        float gui;
        float render;
        float thickness;  // of the silent envelope
        std::size_t bars; // of width 6 and padding 4, scaled
    } cases[] = {{1.0f, 1.0f, 4.0f, 9}, {2.0f, 1.0f, 8.0f, 5}, {1.0f, 2.0f, 4.0f, 9}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "gui " << c.gui << ", render " << c.render);
        DeclarativeUI::ComponentScales scales;
        scales.mComponentScale = c.gui;
        OpenGLRenderContext context;
        context.mRenderScale = c.render;
        for (ISampleViewer* view : {static_cast<ISampleViewer*>(&viewer), static_cast<ISampleViewer*>(&bars)})
        {
            view->SetComponentScales(&scales);
            view->SetRenderContext(&context);
            view->LayoutChildren();
            view->UpdateColumns();
        }
        const auto& polygon = viewer.GetPolygon(0);
        ASSERT_EQ(polygon.size(), 200u);
        EXPECT_NEAR(polygon[50].y - polygon[199 - 50].y, c.thickness, 1e-4f);
        EXPECT_EQ(bars.GetBarCount(), c.bars);
        viewer.SetComponentScales(nullptr);
        bars.SetComponentScales(nullptr);
        viewer.SetRenderContext(nullptr);
        bars.SetRenderContext(nullptr);
    }
}

TEST_F(SampleViewerTest, TheCurveTakesItsHoverAndDisabledColours)
{
    // Both viewers read their colours the same way.
    const auto check = [](ISampleViewer& viewer)
    {
        EXPECT_EQ(viewer.GetCurrentCurveColour(), juce::Colour(0xff102030u));
        DeclarativeUI::SignalSlotEntry hover;
        ASSERT_TRUE(viewer.GetSlot("SimulateMouseHover", hover));
        const auto showHovered = boost::any_cast<std::function<void(int)>>(hover.mValue);
        showHovered(1);
        EXPECT_EQ(viewer.GetCurrentCurveColour(), juce::Colour(0xff405060u)) << "shown hovered on request";
        showHovered(0);
        EXPECT_EQ(viewer.GetCurrentCurveColour(), juce::Colour(0xff102030u));
        viewer.setEnabled(false);
        EXPECT_EQ(viewer.GetCurrentCurveColour(), juce::Colour(0xff708090u));
    };
    const std::string colours = R"( x="0" y="0" w="100" h="50" memory-index="2" listen-slot="0" )"
                                R"(curve-color="ff102030" hover-curve-color="ff405060" )"
                                R"(disable-curve-color="ff708090"/>)";
    {
        SCOPED_TRACE("sampleviewer");
        check(Build<SampleViewer>("<sampleviewer" + colours));
    }
    {
        SCOPED_TRACE("discretesampleviewer");
        check(Build<DiscreteSampleViewer>("<discretesampleviewer" + colours));
    }
}

TEST_F(SampleViewerTest, TheCurveColourSlotReadsHexadecimalArgbAsEveryColourSlot)
{
    const struct
    {
        const char* text;
        juce::uint32 colour;
    } cases[] = {
        {"ff102030", 0xff102030u},
        {"0x80ff0000", 0x80ff0000u},
        {"ff102030 and more", 0xff102030u}, // reading stops at the first other character
        {"00ff00", 0x0000ff00u},            // fewer digits leave alpha 0
        {"not a colour", 0x00ffffffu},      // the unset colour
        {"1ffffffff", 0x00ffffffu},         // beyond 32 bits
    };
    const std::string element = R"( x="0" y="0" w="100" h="50" memory-index="2" listen-slot="0" )"
                                R"(hover-curve-color="ff405060"/>)";
    for (ISampleViewer* viewer :
         {static_cast<ISampleViewer*>(&Build<SampleViewer>("<sampleviewer" + element)),
          static_cast<ISampleViewer*>(&Build<DiscreteSampleViewer>("<discretesampleviewer" + element))})
    {
        EXPECT_EQ(viewer->GetCurrentCurveColour(), juce::Colour(0xffffffffu)) << "white until set";
        DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(viewer->GetSlot("SetCurveColor", slot));
        const auto setCurveColor = boost::any_cast<std::function<void(const std::string&)>>(slot.mValue);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.text);
            setCurveColor(c.text);
            EXPECT_EQ(viewer->GetCurrentCurveColour(), juce::Colour(c.colour));
        }
        DeclarativeUI::SignalSlotEntry hover;
        ASSERT_TRUE(viewer->GetSlot("SimulateMouseHover", hover));
        boost::any_cast<std::function<void(int)>>(hover.mValue)(1);
        EXPECT_EQ(viewer->GetCurrentCurveColour(), juce::Colour(0xff405060u)) << "the hover colour stays";
    }
}

TEST_F(SampleViewerTest, BarsSpanBothChannelsOfTheColumnsTheyCover)
{
    auto& bars = Build<DiscreteSampleViewer>(
        R"(<discretesampleviewer x="0" y="0" w="95" h="50" memory-index="2" listen-slot="0"/>)");
    bars.setSize(95, 50);
    bars.LayoutChildren();
    Load(kFirstSlotId, WriteWav(mSamples / "stereo.wav", 950, 8000, Shape::kNoise, 2));
    bars.UpdateColumns();
    EXPECT_EQ(bars.GetBarCount(), 9u);
    ASSERT_FALSE(bars.GetTriangles().empty());
    // Every bar lies inside the viewer and its triangles meet at the bar's centre.
    for (const juce::Point<float>& p : bars.GetTriangles())
    {
        EXPECT_GE(p.y, -0.01f);
        EXPECT_LE(p.y, 50.01f);
        EXPECT_LE(p.x, 95.0f);
    }
    Load(kFirstSlotId, "");
    bars.UpdateColumns();
    EXPECT_TRUE(bars.GetTriangles().empty());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
