// The waveform viewer in a real editor window drawn through OpenGL: a sine
// file the test writes shows as a band around the centre line, at the height
// the viewer's amplitude gives it, and nothing above it; the markers laid
// over it shade what lies outside the trim and draw their handles; a sample
// memory's slot drawn as a filled envelope and as bars; the pop-up sample
// browser's bank and sample rows with the loaded sample selected; the
// marker lines widening with the editor's zoom; a sample loader drawn as an
// icon button.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include "../DeclarativeViews/ViewsTestSupport.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/SignalSlotEntry.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Builder/UIBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "Editor/Views/UIBuilderLink.h"
#include "SampleWidgetsTestSupport.h"
#include "widgets/samples/DiscreteSampleViewer.h"
#include "widgets/samples/SampleBrowser.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleBrowserList.h"
#include "widgets/samples/SampleMarker.h"
#include "widgets/samples/SampleViewer.h"
#include "widgets/samples/SampleWaveformViewer.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

const juce::Colour kCurve{0xFF40E0FFu};
constexpr int kPathId = 1;

class SampleWaveformWindowTest : public ViewsTest
{
protected:
    /// True when some pixel of row y between columns has the curve colour.
    static bool CurveInRow(const juce::Image& shot, int y, int from, int to)
    {
        for (int x = from; x < to; ++x)
            if (NearColour(shot.getPixelAt(x, y), kCurve, 60))
                return true;
        return false;
    }

    /// Builds a "components" description into holder, sized as the window.
    static void BuildInto(NodeBuilder& builder, const std::string& text, SmartComponent& holder)
    {
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        rapidxml::xml_document<> document;
        document.parse<0>(buffer.data());
        holder.setSize(kWidth, kHeight);
        builder.BuildComponentsNode(*document.first_node(), holder, 0);
    }

    /// Builds trim markers over a half-transparent blue background ("Sample
    /// Start" on parameter 11, "Sample End" on 12) from the registry, bound to
    /// mMarkerModel as it stands, and opens them in the editor.
    SampleMarker& OpenTrimMarkers(SShared& registry, NodeBuilder& builder)
    {
        std::string text = R"(<components><samplemarker title="markers" x="0" y="0" w="600" h="300")"
                           R"( bg-color="0x802040FF" sample-marker-color="0xFFFF4040">)"
                           R"(<multiple_params param="11" title="Sample Start"/>)"
                           R"(<multiple_params param="12" title="Sample End"/></samplemarker></components>)";
        SmartComponent holder("holder");
        BuildInto(builder, text, holder);
        std::unique_ptr<SmartComponent> owned = holder.TakeChild("markers", false);
        auto* marker = dynamic_cast<SampleMarker*>(owned.get());
        if (marker == nullptr)
            throw std::runtime_error("the description built no sample marker");
        marker->setBounds(0, 0, kWidth, kHeight);
        std::vector<std::unique_ptr<SmartComponent>> content;
        content.push_back(std::move(owned));
        OpenEditor(std::move(content));
        return *marker;
    }

    JuceQuenmarLib::Testing::DataModel mModel;
    JuceQuenmarLib::Testing::ParamModel mMarkerModel;
};

TEST_F(SampleWaveformWindowTest, ASineShowsAsABandAroundTheCentreLine)
{
    const std::filesystem::path samples = mResources / "window-samples";
    std::filesystem::create_directories(samples);
    const std::string path = JuceQuenmarLib::Testing::WriteWav(samples / "sine.wav", 4400, 44000,
                                                               JuceQuenmarLib::Testing::Shape::kSine);
    auto owned = std::make_unique<SampleWaveformViewer>("waveform", &mModel, kPathId);
    SampleWaveformViewer& viewer = *owned;
    viewer.SetColours(kCurve, juce::Colour(0xFF00FF00u));
    viewer.setBounds(0, 0, kWidth, kHeight);
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(std::move(owned));
    OpenEditor(std::move(content));
    viewer.LayoutChildren();
    mModel.SetText(kPathId, path);
    ASSERT_TRUE(PumpMessagesUntil(
        [&] { return viewer.GetFrameCount() > 0.0 && !viewer.IsRevealing() && viewer.GetReveal() >= 1.0f; },
        10000));
    viewer.repaint();
    ASSERT_TRUE(WaitForFrames());
    const juce::Image shot = Screenshot("sample-waveform-sine.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    // Amplitude 0.5 of a swing of 0.4 x height on each side of the middle.
    const int middle = kHeight / 2;
    const int crest = middle - static_cast<int>(0.4 * kHeight * 0.5);
    EXPECT_TRUE(CurveInRow(shot, crest + 6, 10, kWidth - 10)) << "the crests";
    EXPECT_TRUE(CurveInRow(shot, kHeight - crest - 6, 10, kWidth - 10)) << "the troughs";
    EXPECT_TRUE(CurveInRow(shot, middle, 10, kWidth - 10)) << "the band crosses the middle";
    EXPECT_FALSE(CurveInRow(shot, crest - 20, 10, kWidth - 10)) << "nothing above the crests";
    EXPECT_FALSE(CurveInRow(shot, kHeight - crest + 20, 10, kWidth - 10)) << "nothing below the troughs";
}

TEST_F(SampleWaveformWindowTest, MarkersShadeOutsideTheTrimOverTheWaveform)
{
    const std::filesystem::path samples = mResources / "window-samples";
    std::filesystem::create_directories(samples);
    const std::string path = JuceQuenmarLib::Testing::WriteWav(samples / "noise.wav", 8000, 44000,
                                                               JuceQuenmarLib::Testing::Shape::kNoise);
    auto ownedViewer = std::make_unique<SampleWaveformViewer>("waveform", &mModel, kPathId);
    SampleWaveformViewer& viewer = *ownedViewer;
    viewer.SetColours(kCurve, juce::Colour(0xFF00FF00u));
    viewer.setBounds(0, 0, kWidth, kHeight);
    SampleMarker::Looks looks;
    looks.mTrimColour = juce::Colour(0xFFFF4040u);
    looks.mLoopColour = juce::Colour(0xFFFFFF00u);
    const std::vector<int> ids{11, 12, 13, 14, 17};
    const std::vector<std::string> names{"Sample Start", "Sample End", "Loop Start", "Loop End",
                                         "Loop Active"};
    auto ownedMarker = std::make_unique<SampleMarker>("markers", &mMarkerModel, ids, names, looks);
    SampleMarker& marker = *ownedMarker;
    for (int id : ids)
        mMarkerModel.mParams[id].view = &marker;
    marker.setBounds(0, 0, kWidth, kHeight);
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(std::move(ownedViewer));
    content.push_back(std::move(ownedMarker));
    OpenEditor(std::move(content));
    viewer.LayoutChildren();
    marker.LayoutChildren();
    mMarkerModel.Change(17, 1.0f);
    mMarkerModel.Change(12, 0.75f);
    mMarkerModel.Change(14, 0.6f);
    mMarkerModel.Change(11, 0.25f);
    mMarkerModel.Change(13, 0.4f);
    mModel.SetText(kPathId, path);
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return viewer.GetFrameCount() > 0.0 && !viewer.IsRevealing(); }, 10000));
    viewer.repaint();
    marker.repaint();
    ASSERT_TRUE(WaitForFrames());
    const juce::Image shot = Screenshot("sample-markers-over-waveform.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    const int startX = kWidth / 4;
    const int endX = 3 * kWidth / 4;
    EXPECT_TRUE(NearColour(shot.getPixelAt(startX, kHeight / 3), looks.mTrimColour, 60)) << "the start line";
    EXPECT_TRUE(NearColour(shot.getPixelAt(endX, kHeight / 3), looks.mTrimColour, 60)) << "the end line";
    EXPECT_TRUE(
        NearColour(shot.getPixelAt(static_cast<int>(0.4 * kWidth), kHeight - 5), looks.mLoopColour, 60))
        << "the loop start handle";
    // The shade lightens the background outside the trim only.
    const juce::Colour outside = shot.getPixelAt(20, 10);
    const juce::Colour inside = shot.getPixelAt(kWidth / 2, 10);
    EXPECT_GT(outside.getBrightness(), inside.getBrightness() + 0.05f);
}

TEST_F(SampleWaveformWindowTest, MarkersShadeOutsideTheTrimInTheirBackgroundColour)
{
    SShared registry;
    registry.SetParamControllerGenerator(&mMarkerModel);
    NodeBuilder builder(registry, ComposedTagTable());
    mMarkerModel.mParams[12].value = 1.0f;
    SampleMarker* marker = &OpenTrimMarkers(registry, builder);
    marker->LayoutChildren();
    mMarkerModel.Change(12, 0.75f);
    mMarkerModel.Change(11, 0.25f);
    marker->repaint();
    ASSERT_TRUE(WaitForFrames());
    const juce::Image shot = Screenshot("sample-markers-background.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    // The widget's own paint fills it with its half-transparent background
    // once; outside the trim the shade lays that colour over it again, where
    // light grey would wash it out.
    const juce::Colour inside = shot.getPixelAt(kWidth / 2, kHeight / 2);
    for (const int x : {20, kWidth - 20})
    {
        const juce::Colour outside = shot.getPixelAt(x, kHeight / 2);
        EXPECT_GT(outside.getBlue(), inside.getBlue() + 30) << "x " << x;
        EXPECT_NEAR(outside.getRed(), inside.getRed(), 16) << "x " << x;
    }
    CloseEditor(); // before the registry it was built with
}

TEST_F(SampleWaveformWindowTest, MarkersBuiltOverAStoredTrimShadeItAtOnce)
{
    SShared registry;
    registry.SetParamControllerGenerator(&mMarkerModel);
    NodeBuilder builder(registry, ComposedTagTable());
    // The trim a preset stored, there before the editor is built; no change follows.
    mMarkerModel.mParams[11].value = 0.25f;
    mMarkerModel.mParams[12].value = 0.75f;
    OpenTrimMarkers(registry, builder);
    ASSERT_TRUE(WaitForFrames());
    const juce::Image shot = Screenshot("sample-markers-built.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    const juce::Colour inside = shot.getPixelAt(kWidth / 2, kHeight / 2);
    for (const int x : {20, kWidth - 20})
        EXPECT_GT(shot.getPixelAt(x, kHeight / 2).getBlue(), inside.getBlue() + 30) << "x " << x;
    CloseEditor(); // before the registry it was built with
}

TEST_F(SampleWaveformWindowTest, ASampleLoaderMarkedAsAnIconDrawsItsIcon)
{
    JuceQuenmarLib::Testing::FolderOnlySamples samples((mResources / "window-loader").string());
    SShared registry;
    registry.SetParamControllerGenerator(&mModel);
    registry.SetSamplesManager(&samples);
    NodeBuilder builder(registry, ComposedTagTable());
    const std::string looks = R"( y="50" w="200" h="200" show-message-popup="false" bg-color="0xFF202020")"
                              R"( text-color="0xFFFFFFFF" icon-text="+" icon-font="DejaVuSans.ttf")"
                              R"( icon-fontsize="160")";
    std::string text = R"(<components><sampleloader title="icon" param="1" x="50" is-icon="true")" + looks +
                       R"(/><sampleloader title="plain" param="1" x="350")" + looks + "/></components>";
    SmartComponent holder("holder");
    BuildInto(builder, text, holder);
    std::vector<std::unique_ptr<SmartComponent>> content;
    for (const char* name : {"icon", "plain"})
    {
        content.push_back(holder.TakeChild(name, false));
        ASSERT_NE(content.back(), nullptr) << name;
    }
    OpenEditor(std::move(content));
    ASSERT_TRUE(WaitForFrames());
    const juce::Image shot = Screenshot("sample-loader-icon.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    const auto lightPixels = [&](int left)
    {
        int count = 0;
        for (int y = 50; y < 250; ++y)
            for (int x = left; x < left + 200; ++x)
                count += shot.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
        return count;
    };
    EXPECT_GT(lightPixels(50), 200) << "the icon's glyph";
    EXPECT_EQ(lightPixels(350), 0) << "without is-icon the icon attributes count for nothing";
    EXPECT_TRUE(NearColour(shot.getPixelAt(360, 60), juce::Colour(0xFF202020u), 10)) << "the plain loader";
    CloseEditor(); // before the registry it was built with
    registry.SetSamplesManager(nullptr);
}

/// The editor's builder over the marker's parameter model.
class MarkerBuilder : public UIBuilder
{
public:
    MarkerBuilder(SmartComponent* root, JuceQuenmarLib::Testing::ParamModel& model)
        : UIBuilder(ComposedTagTable(), nullptr, root, 0), mModel(model)
    {
    }
    std::unique_ptr<IParameterController> CreateParamController(int id, IViewOwner* owner,
                                                                IViewControlled* view) override
    {
        return mModel.CreateParamController(id, owner, view);
    }
    void RetargetParamController(IParameterController&, int, IViewControlled*) override {}
    JuceQuenmarLib::Testing::ParamModel& mModel;
};

/// The widest run of pixels near the colour in row y between the columns.
int WidestRun(const juce::Image& shot, int y, int from, int to, juce::Colour colour)
{
    int widest = 0;
    int run = 0;
    for (int x = from; x < to; ++x)
    {
        run = NearColour(shot.getPixelAt(x, y), colour, 60) ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    return widest;
}

TEST_F(SampleWaveformWindowTest, MarkerLinesWidenWithTheEditorsZoom)
{
    // Two sizes of one editor: at 200 % of the reference size the GUI scale is 2.
    const std::filesystem::path file = mResources / "gui_xml" / "markers_gui.xml";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"(<gui syntax_version="1">
  <resolutions><resolution name="200%" w="600" h="300"/><resolution name="100%" w="600" h="300"/></resolutions>
  <components>
    <samplemarker title="markers" x="0" y="0" w="600" h="300" fill-outside-markers="0"
        sample-marker-color="0xFFFF4040">
      <multiple_params param="11" title="Sample Start"/><multiple_params param="12" title="Sample End"/>
    </samplemarker>
  </components>
</gui>)";
    mMarkerModel.mParams[12].value = 1.0f;
    mRoot = std::make_unique<ViewComp>("JUCED_VIEW_COMP");
    mRoot->setBounds(0, 0, kWidth, kHeight);
    MarkerBuilder builder(mRoot.get(), mMarkerModel);
    const bool loaded = builder.BuildUI(file.string(), "", "", false, nullptr);
    ASSERT_TRUE(loaded) << builder.GetLastError();
    UIBuilderLink link(builder);
    // The window goes before the builder and its link, whatever ends the test.
    const std::shared_ptr<void> closer(nullptr, [this](void*) { CloseEditor(); });
    ShowRootInWindow(&link, loaded);
    auto* marker = dynamic_cast<SampleMarker*>(builder.FindComponentByName("markers"));
    ASSERT_NE(marker, nullptr);
    mMarkerModel.Change(11, 0.25f);
    mMarkerModel.Change(12, 0.75f);
    const juce::Colour red(0xFFFF4040u);
    const struct
    {
        const char* resolution;
        int width;
    } sizes[] = {{"100%", 2}, {"200%", 4}};
    for (const auto& size : sizes)
    {
        builder.SetResolution(size.resolution);
        marker->repaint();
        ASSERT_TRUE(WaitForFrames());
        const juce::Image shot = Screenshot(std::string("sample-markers-zoom-") + size.resolution + ".png");
        ASSERT_TRUE(shot.isValid()) << "no screenshot";
        // Below the handles: only the lines, centred on a quarter and three quarters of the width.
        for (const int x : {kWidth / 4, 3 * kWidth / 4})
            EXPECT_EQ(WidestRun(shot, kHeight / 2, x - 20, x + 20, red), size.width)
                << size.resolution << " x " << x;
    }
}

/// A sample memory of index 1 whose slot 0 reads the path parameter from the
/// folder, and its two viewers ("envelope" over the upper half, "bars" over
/// the lower one of a width x height area, each in its curve colour), all
/// built by the node builder.
class MemoryViewersGui
{
public:
    MemoryViewersGui(JuceQuenmarLib::Testing::DataModel& model, const std::filesystem::path& folder,
                     int width, int height, const std::string& envelopeColour, const std::string& barsColour)
        : mSamples(folder.string())
    {
        mRegistry.SetParamControllerGenerator(&model);
        mRegistry.SetSamplesManager(&mSamples);
        mBuilder.BuildSharedComponentsNode(
            &Parse(R"(<sharedcomponents><multi_sample_memory title="Memory" memory-index="1")"
                   R"( max-duration="10000"><multiple_params param=")" +
                   std::to_string(kPathId) +
                   R"(" title="sample-path-1"/></multi_sample_memory></sharedcomponents>)"));
        mMemory = dynamic_cast<MultiSampleMemory*>(mBuilder.GetSampleMemories().back().get());
        const std::string half = std::to_string(height / 2);
        const std::string common = R"( x="0" w=")" + std::to_string(width) + R"(" h=")" + half +
                                   R"(" memory-index="1" listen-slot="0" curve-color=")";
        mHolder.setSize(width, height);
        mBuilder.BuildComponentsNode(Parse(R"(<components><sampleviewer title="envelope" y="0")" + common +
                                           envelopeColour + R"("/><discretesampleviewer title="bars" y=")" +
                                           half + "\"" + common + barsColour + R"("/></components>)"),
                                     mHolder, 0);
    }
    ~MemoryViewersGui() { mRegistry.SetSamplesManager(nullptr); }

    /// The two viewers, taken out of the holder for the editor's window.
    std::vector<std::unique_ptr<SmartComponent>> TakeViewers()
    {
        std::vector<std::unique_ptr<SmartComponent>> viewers;
        for (const char* name : {"envelope", "bars"})
            viewers.push_back(mHolder.TakeChild(name, false));
        return viewers;
    }
    MultiSampleMemory* GetMemory() const { return mMemory; }

private:
    const rapidxml::xml_node<>& Parse(const std::string& text)
    {
        mTexts.emplace_back(text.begin(), text.end());
        mTexts.back().push_back('\0');
        mDocuments.emplace_back();
        mDocuments.back().parse<0>(mTexts.back().data());
        return *mDocuments.back().first_node();
    }

    JuceQuenmarLib::Testing::FolderOnlySamples mSamples;
    SShared mRegistry;
    NodeBuilder mBuilder{mRegistry, ComposedTagTable()};
    std::list<std::vector<char>> mTexts;
    std::list<rapidxml::xml_document<>> mDocuments;
    SmartComponent mHolder{"holder"};
    MultiSampleMemory* mMemory = nullptr;
};

TEST_F(SampleWaveformWindowTest, AMemorySlotShowsAsAnEnvelopeAndAsBars)
{
    const std::filesystem::path samples = mResources / "window-memory";
    std::filesystem::create_directories(samples);
    const std::string path = JuceQuenmarLib::Testing::WriteWav(samples / "sine.wav", 44000, 8000,
                                                               JuceQuenmarLib::Testing::Shape::kSine);
    MemoryViewersGui gui(mModel, samples, kWidth, kHeight, "0xFF40E0FF", "0xFFFF8000");
    ASSERT_NE(gui.GetMemory(), nullptr);
    MultiSampleMemory& memory = *gui.GetMemory();
    std::vector<std::unique_ptr<SmartComponent>> content = gui.TakeViewers();
    auto* envelope = dynamic_cast<SampleViewer*>(content[0].get());
    auto* bars = dynamic_cast<DiscreteSampleViewer*>(content[1].get());
    ASSERT_NE(envelope, nullptr);
    ASSERT_NE(bars, nullptr);
    OpenEditor(std::move(content));
    // The window goes before the builder that made its viewers, whatever ends the test.
    const std::shared_ptr<void> closer(nullptr, [this](void*) { CloseEditor(); });
    envelope->LayoutChildren();
    bars->LayoutChildren();
    mModel.SetText(kPathId, path);
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return memory.GetPendingLoads() == 0 && !memory.IsSlotEmpty(0); }, 10000));
    envelope->repaint();
    bars->repaint();
    ASSERT_TRUE(WaitForFrames());
    const juce::Image shot = Screenshot("sample-memory-viewers.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    const juce::Colour orange(0xFFFF8000u);
    EXPECT_TRUE(NearColour(shot.getPixelAt(kWidth / 2, kHeight / 4), kCurve, 40)) << "the envelope's middle";
    EXPECT_FALSE(NearColour(shot.getPixelAt(kWidth / 2, 2), kCurve, 40)) << "the top margin stays empty";
    int barPixels = 0;
    for (int x = 0; x < kWidth; ++x)
        barPixels += NearColour(shot.getPixelAt(x, 3 * kHeight / 4), orange, 40) ? 1 : 0;
    EXPECT_GT(barPixels, kWidth / 4) << "bars across the row";
    EXPECT_LT(barPixels, kWidth) << "with gaps between them";
}

TEST_F(SampleWaveformWindowTest, ACurveColourSetThroughTheSlotReachesTheScreenOnItsOwn)
{
    // Nothing but the slot asks for a frame: the window must show the new
    // colour without a repaint from the test.
    const std::filesystem::path samples = mResources / "window-memory-colour";
    std::filesystem::create_directories(samples);
    const std::string path = JuceQuenmarLib::Testing::WriteWav(samples / "sine.wav", 44000, 8000,
                                                               JuceQuenmarLib::Testing::Shape::kSine);
    MemoryViewersGui gui(mModel, samples, kWidth, kHeight, "0xFF40E0FF", "0xFF40E0FF");
    ASSERT_NE(gui.GetMemory(), nullptr);
    MultiSampleMemory& memory = *gui.GetMemory();
    std::vector<std::unique_ptr<SmartComponent>> content = gui.TakeViewers();
    std::vector<ISampleViewer*> viewers;
    for (const std::unique_ptr<SmartComponent>& each : content)
    {
        viewers.push_back(dynamic_cast<ISampleViewer*>(each.get()));
        ASSERT_NE(viewers.back(), nullptr);
    }
    OpenEditor(std::move(content));
    const std::shared_ptr<void> closer(nullptr, [this](void*) { CloseEditor(); });
    for (ISampleViewer* viewer : viewers)
        viewer->LayoutChildren();
    mModel.SetText(kPathId, path);
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return memory.GetPendingLoads() == 0 && !memory.IsSlotEmpty(0); }, 10000));
    for (ISampleViewer* viewer : viewers)
        viewer->repaint();
    ASSERT_TRUE(WaitForFrames());
    const juce::Point<int> envelopeMiddle(kWidth / 2, kHeight / 4);
    ASSERT_TRUE(NearColour(
        Screenshot("sample-memory-colour-before.png").getPixelAt(envelopeMiddle.x, envelopeMiddle.y), kCurve,
        40))
        << "the first colour";
    PumpMessages(300); // the window settles: no frame is asked for any more
    const juce::Colour orange(0xFFFF8000u);
    for (ISampleViewer* viewer : viewers)
    {
        SignalSlotEntry slot;
        ASSERT_TRUE(viewer->GetSlot("SetCurveColor", slot));
        boost::any_cast<std::function<void(const std::string&)>>(slot.mValue)("ffff8000");
    }
    const int framesBefore = mRoot->GetFramesDrawn();
    EXPECT_TRUE(PumpMessagesUntil([&] { return mRoot->GetFramesDrawn() > framesBefore; }, 2000))
        << "no frame drawn after the colour changed";
    const juce::Image shot = Screenshot("sample-memory-colour-after.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    EXPECT_TRUE(NearColour(shot.getPixelAt(envelopeMiddle.x, envelopeMiddle.y), orange, 40))
        << "the envelope in the new colour";
    int barPixels = 0;
    for (int x = 0; x < kWidth; ++x)
        barPixels += NearColour(shot.getPixelAt(x, 3 * kHeight / 4), orange, 40) ? 1 : 0;
    EXPECT_GT(barPixels, kWidth / 4) << "the bars in the new colour";
}

TEST_F(SampleWaveformWindowTest, TheSampleBrowserShowsBanksAndSamplesInAWindow)
{
    namespace fs = std::filesystem;
    const fs::path samples = mResources / "window-browser";
    fs::remove_all(samples);
    for (const char* bank : {"Basic", "Drums"})
        fs::create_directories(samples / "Factory" / bank);
    JuceQuenmarLib::Testing::WriteWav(samples / "Factory" / "Basic" / "pad.wav", 400, 8000);
    JuceQuenmarLib::Testing::WriteWav(samples / "Factory" / "Basic" / "lead.wav", 400, 8000);
    SampleBrowser::Settings settings;
    settings.mRootFolder = samples.string();
    settings.mDefaultBank = "Basic";
    settings.mDefaultSample = "Init";
    settings.mDefaultUserBank = "Mine";
    const std::vector<int> ids{kPathId};
    auto owned = std::make_unique<SampleBrowser>(
        "sb", &mModel, ids, SampleBrowserRoles::FromPositions(ids, false), settings, nullptr);
    SampleBrowser& browser = *owned;
    browser.setBounds(0, 0, kWidth, kHeight);
    auto banks = SampleBankList::MakePopup("sb_FactoryBankList");
    auto list = SampleList::MakePopup("sb_SampleList", 30.0f, std::vector<std::string>{".wav"});
    banks->setBounds(10, 10, 200, 100);
    list->setBounds(250, 10, 300, 100);
    auto close = std::make_unique<SmartComponent>("sb_Close");
    close->setBounds(kWidth - 30, 5, 20, 20);
    std::vector<std::unique_ptr<SmartComponent>> children;
    children.push_back(std::move(banks));
    children.push_back(std::move(list));
    children.push_back(std::move(close));
    for (std::unique_ptr<SmartComponent>& child : children)
        browser.addAndMakeVisible(browser.AddSmartChild(std::move(child)));
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(std::move(owned));
    OpenEditor(std::move(content));
    browser.UpdateAfterChildrenLoading();
    for (SampleBrowserList* shown : {static_cast<SampleBrowserList*>(browser.GetFactoryBankList()),
                                     static_cast<SampleBrowserList*>(browser.GetSampleList())})
    {
        shown->GetStyle().mTextColour = juce::Colour(0xFFD0D4DAu);
        shown->GetStyle().mSelectedTextColour = kCurve;
        shown->GetStyle().mBorderThickness = 1.0f;
    }
    mModel.SetText(kPathId, SampleBrowserFolders::ToUtf8(samples / "Factory" / "Basic" / "pad.wav"));
    browser.Show();
    ASSERT_EQ(browser.GetSampleList()->GetSelectedName(), "pad");
    browser.repaint();
    ASSERT_TRUE(WaitForFrames());
    const juce::Image shot = Screenshot("sample-browser.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    // The selected sample row ("pad", the third after "Init" and "lead") is
    // drawn in the selected colour inside the sample list.
    bool selected = false;
    for (int y = 10 + 60; y < 10 + 90 && !selected; ++y)
        for (int x = 250; x < 550 && !selected; ++x)
            selected = NearColour(shot.getPixelAt(x, y), kCurve, 60);
    EXPECT_TRUE(selected);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
