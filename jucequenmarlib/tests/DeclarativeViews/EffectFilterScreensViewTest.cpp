// The cluster, comb, formant, phaser and lo-fi screens in a real editor
// window drawn through OpenGL: the comb's evenly spaced teeth, the phaser's
// notch at its cut-off, the formants' peak, the cluster's spread peaks, and
// the lo-fi screen's Nyquist bar and filter curve over its spectra, and the
// EQ editor's curve and control points over its spectrum; the feedback
// tracer's curve drawn by its shader over its grid; the multi-band EQ's
// curve following a dragged point.

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <type_traits>

#include <gtest/gtest.h>

#include "../Displays/MappedParamModel.h"
#include "Editor/Builder/UIBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "Editor/Views/UIBuilderLink.h"
#include "ViewsTestSupport.h"
#include "widgets/displays/ClusterCombFilterScreens.h"
#include "widgets/displays/EQSpectrum.h"
#include "widgets/displays/FeedbackTracer.h"
#include "widgets/displays/MultiBandEQ.h"
#include "widgets/displays/FormantPhaserFilterScreens.h"
#include "widgets/displays/LoFiFilterScreen.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

using JuceQuenmarLib::Testing::FakeStream;
using JuceQuenmarLib::Testing::MappedParamModel;

const juce::Colour kCurve{0xFF40E0FFu};
constexpr int kQuarter = 150;

/// The topmost curve row of column x, or the height when none.
int TopOf(const juce::Image& shot, int x, juce::Colour colour = kCurve, int top = 0, int bottom = 300)
{
    for (int y = top; y < bottom; ++y)
        if (NearColour(shot.getPixelAt(x, y), colour, 40))
            return y;
    return bottom;
}

/// The column of frequency f on a screen of kQuarter columns over 20 Hz .. 20 kHz.
int ColumnOf(float f)
{
    return static_cast<int>(std::lround(kQuarter * std::log10(f / 20.0f) / 3.0f));
}

class ControlBuilder : public UIBuilder
{
public:
    ControlBuilder(SmartComponent* root, MappedParamModel& model)
        : UIBuilder(ComposedTagTable(), nullptr, root, 0), mModel(model)
    {
    }
    std::unique_ptr<IParameterController> CreateParamController(int id, IViewOwner* owner,
                                                                IViewControlled* view) override
    {
        return mModel.CreateParamController(id, owner, view);
    }
    void RetargetParamController(IParameterController&, int, IViewControlled*) override {}
    MappedParamModel& mModel;
};

class EffectFilterScreensViewTest : public ViewsTest
{
protected:
    bool BuildEditor(const std::string& description)
    {
        const std::filesystem::path file = mResources / "gui_xml" / "main_gui.xml";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << description;
        mRoot = std::make_unique<ViewComp>("JUCED_VIEW_COMP");
        mRoot->setBounds(0, 0, kWidth, kHeight);
        mUIBuilder = std::make_unique<ControlBuilder>(mRoot.get(), mModel);
        const bool loaded = mUIBuilder->BuildUI(file.string(), "", "", false, nullptr);
        mLink = std::make_unique<UIBuilderLink>(*mUIBuilder);
        mBase = std::make_unique<TestBaseView>(mLink.get(), mRoot.get(), loaded);
        mBase->setBounds(0, 0, kWidth, kHeight);
        mRoot->SetBaseView(mBase.get());
        mWindow = std::make_unique<juce::Component>("EditorWindow");
        mWindow->setOpaque(true);
        mWindow->setBounds(0, 0, kWidth, kHeight);
        mWindow->addAndMakeVisible(mBase.get());
        mWindow->addToDesktop(0);
        mWindow->setVisible(true);
        PumpMessages(200);
        mRoot->InitRenderContext();
        return loaded;
    }

    void TearDown() override
    {
        CloseEditor();
        mUIBuilder.reset();
        mLink.reset();
    }

    static std::string Param(int id, const char* title)
    {
        return "<multiple_params param=\"" + std::to_string(id) + "\" title=\"" + title + "\"/>";
    }

    /// A screen of the given roles in quarter `index` of the window, colours set as a skin would.
    template <class Screen>
    Screen& Add(std::vector<std::unique_ptr<SmartComponent>>& content, int index,
                const std::vector<std::string>& titles, const std::vector<int>& ids,
                const std::string& attributes)
    {
        IViewControlledWithParamList::ParamListArgs args;
        args.generator = &mModel;
        args.titles = titles;
        args.ids = ids;
        const std::string name = "screen" + std::to_string(index);
        std::unique_ptr<Screen> owned;
        if constexpr (std::is_same_v<Screen, CombFilterScreen>)
        {
            args.roleNames = {"Freq", "Freq_Cont", "Gain", "Gain_Cont", "FeedFwd"};
            owned = std::make_unique<Screen>(name, args, false);
        }
        else
        {
            if constexpr (std::is_same_v<Screen, PhaserFilterScreen>)
                args.roleNames = {"Order"};
            else if constexpr (std::is_same_v<Screen, FormantFilterScreen>)
                args.roleNames = {"FreqShift", "FreqShift_Cont", "Q", "Q_Cont", "Vowel"};
            else
                args.roleNames = {"Mode", "Spread", "NbFilters"};
            owned = std::make_unique<Screen>(name, args);
        }
        Screen& screen = *owned;
        std::string element = "<filterscreen line-thickness=\"3\" " + attributes + "/>";
        rapidxml::xml_document<> document;
        document.parse<0>(element.data());
        SShared shared;
        screen.ReadXmlAttributes(*document.first_node(), shared);
        screen.GetCurrentDrawable().GetOverlay().SetColour(kCurve);
        screen.GetCurrentDrawable().GetBackground().SetColour(juce::Colour(0xFF303030u));
        screen.setBounds(index * kQuarter, 0, kQuarter, kHeight);
        content.push_back(std::move(owned));
        return screen;
    }

    template <class Widget> Widget& Find(const char* title)
    {
        auto* widget = dynamic_cast<Widget*>(mRoot->FindChild(title, true));
        if (widget == nullptr)
            throw std::runtime_error(std::string("no ") + title);
        return *widget;
    }

    MappedParamModel mModel;
    std::unique_ptr<ControlBuilder> mUIBuilder;
    std::unique_ptr<UIBuilderLink> mLink;
};

TEST_F(EffectFilterScreensViewTest, CombTeethPhaserNotchFormantPeaksAndClusterPeaksAreDrawn)
{
    // Comb: feedback, 1 kHz teeth, gain 0.9.
    mModel.Linear(110, 100.0f, 2100.0f);
    mModel.mParams[110].value = 0.45f;
    mModel.Linear(111, 0.0f, 0.99f);
    mModel.mParams[111].value = 0.9f / 0.99f;
    // Phaser: cut-off mid-range, two stages.
    mModel.mParams[120].value = 0.5f;
    mModel.Discrete(121, 4, 0.0f);
    // Formant: vowel 0, no shift, Q 4.
    mModel.Linear(130, 0.5f, 2.0f);
    mModel.mParams[130].value = 1.0f / 3.0f;
    mModel.Linear(131, 1.0f, 9.0f);
    mModel.mParams[131].value = 3.0f / 8.0f;
    // Cluster: three band-passes spread by one.
    mModel.mParams[140].value = 0.5f;
    mModel.mParams[141].value = 1.0f;
    mModel.Discrete(142, 7, 2.0f / 6.0f);
    mModel.mParams[143].value = 1.0f;
    mModel.Discrete(144, 5, 0.5f);
    std::vector<std::unique_ptr<SmartComponent>> content;
    auto& comb = Add<CombFilterScreen>(content, 0, {"Freq", "Gain"}, {110, 111},
                                       R"(dB-scale-min="-30" dB-scale-max="30")");
    auto& phaser = Add<PhaserFilterScreen>(content, 1, {"Cutoff", "Order"}, {120, 121},
                                           R"(dB-scale-min="-40" dB-scale-max="10")");
    auto& formant = Add<FormantFilterScreen>(content, 2, {"FreqShift", "Q", "Vowel"}, {130, 131, 132},
                                             R"(dB-scale-min="-40" dB-scale-max="30")");
    auto& cluster = Add<ClusterFilterScreen>(
        content, 3, {"Cutoff", "Resonance", "Mode", "Spread", "NbFilters"}, {140, 141, 142, 143, 144}, "");
    OpenEditor(std::move(content));
    for (IFilterScreen* screen : std::initializer_list<IFilterScreen*>{&comb, &phaser, &formant, &cluster})
    {
        screen->UpdateAfterChildrenLoading();
        screen->LayoutChildren();
    }
    ASSERT_NEAR(comb.GetCombFrequency(), 1000.0f, 0.5f);
    ASSERT_EQ(phaser.GetStageCount(), 2);
    ASSERT_EQ(cluster.GetFilterCount(), 3);
    ASSERT_TRUE(WaitForFrames(3));
    const juce::Image shot = Screenshot("effect-filter-screens.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";

    // The comb: peaks at 1 and 2 kHz, troughs between them.
    for (const float f : {1000.0f, 2000.0f})
        EXPECT_LT(TopOf(shot, ColumnOf(f)) + 40, TopOf(shot, ColumnOf(f + 500.0f))) << f;
    // The phaser: far below its shoulders at the cut-off.
    const int cutoff = kQuarter + ColumnOf(phaser.GetCutoff());
    EXPECT_GT(TopOf(shot, cutoff), TopOf(shot, kQuarter + ColumnOf(phaser.GetCutoff() / 8.0f)) + 60);
    EXPECT_GT(TopOf(shot, cutoff), TopOf(shot, kQuarter + ColumnOf(phaser.GetCutoff() * 8.0f)) + 60);
    // The formants: highest at the first formant of the vowel, far lower well above the last.
    const int first = TopOf(shot, 2 * kQuarter + ColumnOf(650.0f));
    EXPECT_LT(first + 60, TopOf(shot, 2 * kQuarter + ColumnOf(12000.0f)));
    EXPECT_LT(first, TopOf(shot, 2 * kQuarter + ColumnOf(200.0f)));
    // The cluster: each band-pass peaks at its centre, and dips between them.
    const float fc = cluster.GetCutoff();
    for (int i = 0; i < 3; ++i)
    {
        const float centre = ClusterFilterScreen::FilterCentre(fc, 3, i, 1.0f);
        EXPECT_LT(TopOf(shot, 3 * kQuarter + ColumnOf(centre)), 150) << "peak " << i;
    }
    EXPECT_GT(TopOf(shot, 3 * kQuarter + ColumnOf(fc / std::sqrt(3.0f))),
              TopOf(shot, 3 * kQuarter + ColumnOf(fc)) + 20)
        << "a dip between the lower peaks";
}

TEST_F(EffectFilterScreensViewTest, TheLoFiScreenDrawsItsNyquistBarAndPostFilterOverTheSpectra)
{
    FakeStream input(44100.0f);
    FakeStream output(44100.0f);
    mModel.mStreams.Bind(1, &input);
    mModel.mStreams.Bind(2, &output);
    mModel.Linear(101, 0.0f, 44100.0f);
    mModel.mParams[101].value = 8000.0f / 44100.0f;
    mModel.mParams[106].value = 1.0f; // post-filter on
    mModel.mParams[107].value = 0.5f; // at the Nyquist frequency
    const std::string description =
        R"(<gui syntax_version="1"><components>
        <filterscreen_lofi title="LoFi" x="0" y="0" w="600" h="300" window-size-samples="4096"
          min-frequency="20" max-frequency="20000" min-db="-120" max-db="0" spectrum-color="FF40E0FF"
          nyquist-color="FFFFFFFF" hover-nyquist-color="FF00FF00" nyquist-thickness="3"
          filter-curve-color="FFFF4040">)" +
        Param(1, "audio-input") + Param(2, "audio-output") + Param(101, "freq") + Param(102, "freq-cont") +
        Param(103, "jitter") + Param(104, "pre-filter-on") + Param(105, "pre-filter-freq") +
        Param(106, "post-filter-on") + Param(107, "post-filter-freq") +
        "</filterscreen_lofi></components></gui>";
    // The pointer in a corner of the screen, wherever earlier cases left it,
    // so that the screen opens without hover.
    const juce::Rectangle<int> screen =
        juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition(screen.getBottomRight().toFloat() -
                                                                        juce::Point<float>(2.0f, 2.0f));
    ASSERT_TRUE(BuildEditor(description)) << mUIBuilder->GetLastError();
    auto& lofi = Find<LoFiFilterScreen>("LoFi");
    ASSERT_NEAR(lofi.GetNyquist(), 4000.0f, 0.5f);
    ASSERT_TRUE(lofi.IsPostFilterOn());
    for (FakeStream* stream : {&input, &output})
        for (int n = 0; n < 4096 * 8; ++n)
            stream->mSamples.push_back(
                0.3f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 500.0 * n / 44100.0)));
    const juce::uint32 end = juce::Time::getMillisecondCounter() + 5000;
    while ((!input.mSamples.empty() || !lofi.ShowsNyquistBar()) && juce::Time::getMillisecondCounter() < end)
        PumpMessages(20);
    ASSERT_TRUE(lofi.ShowsNyquistBar());
    ASSERT_TRUE(WaitForFrames(3));
    const juce::Image shot = Screenshot("lofi-filter-screen.png");
    ASSERT_TRUE(shot.isValid());
    const int bar = static_cast<int>(std::lround(lofi.FrequencyToPosition(4000.0f)));
    EXPECT_TRUE(NearColour(shot.getPixelAt(bar, 150), juce::Colours::white, 30)) << "the bar at x " << bar;
    // The post-filter's curve: flat at 90 % of the height well below the cut-off, lower above it.
    const juce::Colour red{0xFFFF4040u};
    const int flat = TopOf(shot, static_cast<int>(lofi.FrequencyToPosition(300.0f)), red);
    EXPECT_NEAR(flat, 30, 4);
    EXPECT_GT(TopOf(shot, static_cast<int>(lofi.FrequencyToPosition(5000.0f)), red), flat + 80);

    // With hover forced on (as a slot or a tutorial does) the bar takes its hover colour.
    lofi.SetSimulatedHover(true);
    ASSERT_TRUE(WaitForFrames(3));
    const juce::Image hovered = Screenshot("lofi-filter-screen-hover.png");
    ASSERT_TRUE(hovered.isValid());
    EXPECT_TRUE(NearColour(hovered.getPixelAt(bar, 150), juce::Colour(0xFF00FF00), 30))
        << "the bar at x " << bar;
}

TEST_F(EffectFilterScreensViewTest, TheEqEditorDrawsItsCurveAndControlPointsOverTheSpectrum)
{
    FakeStream input(44100.0f);
    mModel.mStreams.Bind(1, &input);
    const char* names[] = {"Low Shelf Frequency",  "Low Shelf Gain",  "Low Shelf Curve",
                           "Bell Frequency",       "Bell Gain",       "Bell Q",
                           "High Shelf Frequency", "High Shelf Gain", "High Shelf Curve"};
    const float values[] = {80.0f / 19980.0f,   0.7f, 0.0f, 980.0f / 19980.0f, 0.2f, 0.4f,
                            7980.0f / 19980.0f, 0.6f, 0.0f};
    std::string params = Param(1, "Spectrum Stream 1");
    for (int i = 0; i < 9; ++i)
    {
        if (i % 3 != 2 || i == 5)
            mModel.Linear(101 + i, i % 3 == 0 ? 20.0f : -15.0f, i % 3 == 0 ? 20000.0f : 15.0f);
        if (i == 5)
            mModel.mMappings.erase(106);
        mModel.mParams[101 + i].value = values[i];
        params += Param(101 + i, names[i]);
    }
    const std::string description =
        R"(<gui syntax_version="1"><components>
        <eq_spectrum title="Eq" x="0" y="0" w="600" h="300" window-size-samples="4096" nb-spectrum-streams="1"
          filter-curve-type="force-eq" min-frequency="20" max-frequency="20000" min-db="-120" max-db="0"
          spectrum-color="FF406080" filter-color="FFFFC040" filter-min-db="-15" filter-max-db="15"
          filter-curve-thickness="3">)" +
        params + "</eq_spectrum></components></gui>";
    ASSERT_TRUE(BuildEditor(description)) << mUIBuilder->GetLastError();
    auto& eq = Find<EQSpectrum>("Eq");
    for (int n = 0; n < 4096 * 8; ++n)
        input.mSamples.push_back(0.3f *
                                 static_cast<float>(std::sin(2.0 * 3.14159265358979 * 2000.0 * n / 44100.0)));
    const juce::uint32 end = juce::Time::getMillisecondCounter() + 5000;
    while (!input.mSamples.empty() && juce::Time::getMillisecondCounter() < end)
        PumpMessages(20);
    ASSERT_TRUE(WaitForFrames(3));
    const juce::Image shot = Screenshot("eq-spectrum-force-eq.png");
    ASSERT_TRUE(shot.isValid());
    const juce::Colour curve{0xFFFFC040u};
    // +6 dB of low shelf far below 100 Hz, -9 dB of bell at 1 kHz, on a +-15 dB scale of 300 rows.
    const int low = TopOf(shot, static_cast<int>(eq.FrequencyToPosition(25.0f)), curve);
    const int bell = TopOf(shot, static_cast<int>(eq.FrequencyToPosition(1000.0f)), curve);
    EXPECT_NEAR(low, 150 - 60, 6);
    EXPECT_NEAR(bell, 150 + 90, 6);
    // The bell's control point: rings in the points' white at its frequency and gain.
    const juce::Point<float> point = eq.GetControlPointPosition(1);
    bool ring = false;
    for (int dy = -16; dy <= 16 && !ring; ++dy)
        ring = NearColour(shot.getPixelAt(static_cast<int>(point.x), 300 - static_cast<int>(point.y) + dy),
                          juce::Colours::white, 40);
    EXPECT_TRUE(ring) << "the bell's point at " << point.x << ", " << point.y;
}

TEST_F(EffectFilterScreensViewTest, TheFeedbackTracerDrawsItsSamplesWithItsShader)
{
    const std::string description = R"(<gui syntax_version="1"><components>
        <feedbacktracer title="Tracer" x="0" y="0" w="600" h="300" param="5" feedback-history-size="300"
          feedback-color="FFFF3030" graduation-color="FF808080" grid-color="FF404040" horizontal-grid="16"
          vertical-grid="4" line-thickness="3" line-thickness-relative-to-width="0" bipolar="1" glow-size="4"/>
        </components></gui>)";
    ASSERT_TRUE(BuildEditor(description)) << mUIBuilder->GetLastError();
    auto& tracer = Find<FeedbackTracer>("Tracer");
    // A sine of a period of 100 samples, across the whole history.
    std::vector<float> samples;
    for (int n = 0; n < 300; ++n)
        samples.push_back(0.5f + 0.4f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * n / 100.0)));
    auto& data = mModel.mStreams.mData[5];
    data.resize(samples.size() * sizeof(float));
    std::memcpy(data.data(), samples.data(), data.size());
    mModel.mStreams.mViews[5]->UpdateViewFromModel(5);
    ASSERT_EQ(tracer.GetSamplesInHistory(), 300u);
    ASSERT_TRUE(WaitForFrames(3));
    EXPECT_TRUE(mRoot->GetRenderContext().HasCachedProgram(FeedbackTracer::kShader)) << "the shader compiled";
    EXPECT_EQ(mRoot->GetRenderContext().mFailedShaders.count(FeedbackTracer::kShader), 0u);
    const juce::Image shot = Screenshot("feedback-tracer.png");
    ASSERT_TRUE(shot.isValid());
    const juce::Colour red{0xFFFF3030u};
    // Two samples per pixel: sample n at x = 2n; the crest of sample 25 (0.9) and the trough of 75 (0.1).
    const float t = tracer.Thickness();
    const auto rowOf = [&](float value) { return 300 - static_cast<int>(t + value * (300.0f - 2.0f * t)); };
    EXPECT_NEAR(TopOf(shot, 52, red), rowOf(0.9f), 6);
    EXPECT_NEAR(TopOf(shot, 152, red), rowOf(0.1f), 6);
    EXPECT_NEAR(TopOf(shot, 252, red), rowOf(0.9f), 6);
}

TEST_F(EffectFilterScreensViewTest, TheMultiBandEqCurveFollowsADraggedPoint)
{
    mModel.mParams[200].value = 0.5f;
    mModel.mParams[201].value = 0.5f;
    mModel.mParams[202].value = 0.5f;
    const std::string description = R"(<gui syntax_version="1"><components>
        <multibandeq title="Eq" x="0" y="0" w="600" h="300" grid-color="FF000000" line-thickness="3"
          border-color="FF40E0FF" bg-color="FF303030">
          <band type="Peak" default-freq-mapping="1" default-gain-mapping="1" default-q-mapping="1">
            <multiple_params param="200" title="Freq"/><multiple_params param="201" title="Gain"/>
            <multiple_params param="202" title="Q"/>
          </band>
        </multibandeq></components></gui>)";
    ASSERT_TRUE(BuildEditor(description)) << mUIBuilder->GetLastError();
    auto& eq = Find<MultiBandEQ>("Eq");
    eq.GetCurrentDrawable().GetBorderPart().SetColour(kCurve);
    eq.GetCurrentDrawable().GetBackground().SetColour(juce::Colour(0xFF303030u));
    DraggablePoint& point = eq.GetPoint(0);
    const juce::Point<int> start = point.GetCentre();
    ASSERT_NEAR(start.y, 149, 1) << "0 dB on the centre row";
    // Press the point and drag it 60 pixels right and 100 up: +10 dB at a higher frequency.
    MouseEventSpec spec;
    spec.mX = spec.mMouseDownX = 32.0f;
    spec.mY = spec.mMouseDownY = 32.0f;
    spec.mEventComponent = &point;
    spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
    point.mouseDown(MakeMouseEvent(spec));
    spec.mX += 60.0f;
    spec.mY -= 100.0f;
    point.mouseDrag(MakeMouseEvent(spec));
    point.mouseUp(MakeMouseEvent(spec));
    const Band& band = eq.GetBand(0);
    EXPECT_NEAR(band.GetGain(), 10.0f, 0.2f);
    EXPECT_NEAR(band.GetFrequency(), MultiBandEQ::ColumnFrequency(start.x + 60, 600), 1.0f);
    EXPECT_NEAR(mModel.mParams[201].value, (10.0f + 15.0f) / 30.0f, 0.01f);
    ASSERT_TRUE(WaitForFrames(3));
    Screenshot("multibandeq-dragged.png");
    // The curve itself is measured: the point's disc sits on its peak.
    point.setVisible(false);
    ASSERT_TRUE(WaitForFrames(3));
    const juce::Image shot = Screenshot("multibandeq-dragged-curve.png");
    ASSERT_TRUE(shot.isValid());
    // The curve peaks at the point's column, about 100 rows above the centre line.
    const int peak = TopOf(shot, start.x + 60);
    EXPECT_NEAR(peak, 149 - 100, 6);
    EXPECT_GT(TopOf(shot, 5), peak + 80) << "flat far from the peak";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
