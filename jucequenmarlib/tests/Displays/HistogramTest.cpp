// The harmonic histogram drawn with the mouse: the bar count (a number of the
// description) must match the parameters, signed bars start empty in the
// middle, the line and erase tools and the restriction to chosen harmonics,
// the wave presets, the rising animation, the tooltip and the drawn bars.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Editors/EditorWidgetsSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "basictools/tests/LocaleTestSupport.h"
#include "widgets/displays/Histogram.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kFirst = 40;
constexpr int kWidth = 160; // 8 bars: a pitch of 20
constexpr int kHeight = 100;

class HistogramTest : public EditorWidgetsFixture
{
protected:
    Histogram& Make(int params, const std::string& extra = "")
    {
        std::string xml = R"(<histogram x="0" y="0" w=")" + std::to_string(kWidth) + R"(" h=")" +
                          std::to_string(kHeight) + "\" " + extra + ">";
        for (int i = 0; i < params; ++i)
            xml += R"(<multiple_params param=")" + std::to_string(kFirst + i) + R"("/>)";
        return Build<Histogram>(xml + "</histogram>");
    }
    static juce::MouseEvent At(juce::Component& target, float x, float y, int modifiers = 0)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = x;
        spec.mY = y;
        spec.mEventComponent = &target;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier | modifiers;
        return DeclarativeUI::MakeMouseEvent(spec);
    }
    static void Stroke(Histogram& h, juce::Point<float> from, juce::Point<float> to, int modifiers = 0)
    {
        h.mouseDown(At(h, from.x, from.y, modifiers));
        h.mouseDrag(At(h, to.x, to.y, modifiers));
        h.mouseUp(At(h, to.x, to.y, modifiers));
    }
    float Value(int bar) { return mModel.mParams[kFirst + bar].value; }
};

TEST_F(HistogramTest, TheBarCountMustMatchTheParametersAndSignedBarsStartInTheMiddle)
{
    EXPECT_EQ(Make(16).GetBarCount(), 16) << "16 bars without bars-count";
    EXPECT_NE(BuildError(R"(<histogram x="0"><multiple_params param="1"/></histogram>)")
                  .find("Histogram: The number of bars is different from the number of parameters"),
              std::string::npos);
    EXPECT_NE(
        BuildError(R"(<histogram bars-count="1" shift="half"><multiple_params param="1"/></histogram>)"), "")
        << "a shift that is not a number";
    Histogram& signedBars = Make(8, R"(bars-count="8" signed="1")");
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(signedBars.GetValue(i), 0.5f);
    const juce::Image image = signedBars.createComponentSnapshot(signedBars.getLocalBounds());
    EXPECT_EQ(image.getPixelAt(80, kHeight / 2).getAlpha(), 0) << "no foreground colour set";
}

// The shift must be a number: a text that reads as infinity or as not a
// number fails the build as a word does.
TEST_F(HistogramTest, AShiftThatIsNoFiniteNumberFailsLikeAnyText)
{
    const auto error = [this](const std::string& shift)
    {
        return BuildError(R"(<histogram x="0" y="0" w="10" h="100" bars-count="1" shift=")" + shift +
                          R"("><multiple_params param=")" + std::to_string(kFirst) + R"("/></histogram>)");
    };
    ASSERT_EQ(error("-0.25"), "") << "a negative shift is a number";
    const std::string word = error("half");
    EXPECT_EQ(word, "std: stof") << "the conversion's own error";
    for (const char* shift : {"nan", "NaN", "inf", "-inf", "1e99"})
        EXPECT_EQ(error(shift), word) << shift;
}

// The bar count is a number of the GUI description: an expression over its
// constants counts the bars, and one that no int holds is refused by its name.
TEST_F(HistogramTest, TheBarCountIsReadAsTheBuilderReadsNumbers)
{
    mRegistry.SetDoubleConstant("BARS", 4.0);
    EXPECT_EQ(Make(8, R"(bars-count="BARS * 2")").GetBarCount(), 8);

    const struct
    {
        const char* value;
        const char* message;
    } refused[] = {
        {"99999999999", "attribute bars-count too big: 99999999999"},
        {"-99999999999", "attribute bars-count too small: -99999999999"},
        {"0/0", "attribute bars-count is not a number"},
    };
    for (const auto& c : refused)
    {
        const std::string error = BuildError(std::string(R"(<histogram bars-count=")") + c.value +
                                             R"("><multiple_params param="1"/></histogram>)");
        EXPECT_NE(error.find(c.message), std::string::npos) << c.value << ": " << error;
    }
}

TEST_F(HistogramTest, ToolsDrawLinesEraseAndKeepToTheFreeHarmonics)
{
    Histogram& h = Make(8, R"(bars-count="8")");
    CallSlot<int>(h, "SwitchTool", Histogram::kLine);
    // From bar 2 at full height to bar 6 at zero.
    Stroke(h, {50.0f, 0.0f}, {130.0f, 100.0f});
    const float line[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(Value(2 + k), line[k], 1e-5) << "bar " << 2 + k;
    EXPECT_FLOAT_EQ(Value(1), 0.0f);
    // By modifiers: the right button erases the bars between press and release.
    CallSlot<int>(h, "SwitchTool", Histogram::kByModifiers);
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = 50.0f;
    spec.mY = 50.0f;
    spec.mEventComponent = &h;
    spec.mModifiers = juce::ModifierKeys::rightButtonModifier;
    h.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
    spec.mX = 90.0f;
    h.mouseDrag(DeclarativeUI::MakeMouseEvent(spec));
    h.mouseUp(DeclarativeUI::MakeMouseEvent(spec));
    for (int k = 2; k <= 4; ++k)
        EXPECT_FLOAT_EQ(Value(k), 0.0f) << "bar " << k;
    EXPECT_FLOAT_EQ(Value(5), 0.25f);
    // Odd harmonics only: bar 1 (harmonic 2) cannot be drawn, bar 0 can.
    CallSlot<int>(h, "SwitchTool", Histogram::kPencil);
    CallSlot<int>(h, "SwitchRestriction", 1);
    Stroke(h, {30.0f, 20.0f}, {30.0f, 20.0f});
    Stroke(h, {10.0f, 20.0f}, {10.0f, 20.0f});
    EXPECT_FLOAT_EQ(Value(1), 0.0f);
    EXPECT_NEAR(Value(0), 0.8f, 1e-5);
    const struct
    {
        int mode;
        std::vector<bool> restricted; // harmonics 1..8
    } modes[] = {
        {1, {false, true, false, true, false, true, false, true}},
        {2, {true, false, true, false, true, false, true, false}},
        {3, {false, false, true, false, true, true, true, false}},
        {4, {true, true, false, true, true, false, true, true}},
        {0, std::vector<bool>(8, false)},
    };
    for (const auto& m : modes)
    {
        h.SetRestriction(m.mode);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(h.IsRestricted(i), m.restricted[static_cast<std::size_t>(i)])
                << "mode " << m.mode << " harmonic " << i + 1;
    }
    EXPECT_EQ(h.GetTooltipText(), "Harmonic 1 Level: 0.800");
}

// A shifted bar shows its parameter plus the shift: drawing must write the
// pointer's height less the shift, so that the bar stands where it was drawn
// and the host's echo of that value shows it there too, whatever the shift.
TEST_F(HistogramTest, AShiftedBarStandsWhereItIsDrawn)
{
    const struct
    {
        const char* shift;
        float drawn;
        float written;
    } cases[] = {
        {"0.25", 0.5f, 0.25f},
        {"0.25", 0.1f, 0.85f},
        {"0.5", 0.8f, 0.3f},
        {"-0.25", 0.5f, 0.75f},
    };
    for (const auto& c : cases)
    {
        mRoot->DeleteAllSmartChildren();
        Histogram& h = Make(8, std::string(R"(bars-count="8" shift=")") + c.shift + "\"");
        const std::string what = std::string("shift ") + c.shift + ", drawn " + std::to_string(c.drawn);
        Stroke(h, {10.0f, 100.0f * (1.0f - c.drawn)}, {10.0f, 100.0f * (1.0f - c.drawn)});
        EXPECT_NEAR(Value(0), c.written, 1e-5) << what;
        EXPECT_NEAR(h.GetValue(0), c.drawn, 1e-5) << what;
        // The host sending the value back shows the same height.
        mModel.Change(kFirst, 0.0f);
        mModel.Change(kFirst, c.written);
        EXPECT_NEAR(h.GetValue(0), c.drawn, 1e-5) << what << ", set by the host";
    }
}

TEST_F(HistogramTest, PresetsWriteTheWaveSpectra)
{
    const struct
    {
        const char* slot;
        std::vector<float> levels;
    } cases[] = {
        {"SineHarmonics", {1.0f, 0.0f, 0.0f, 0.0f}},
        {"SawtoothHarmonics", {1.0f, 0.5f, 1.0f / 3.0f, 0.25f}},
        {"SquareHarmonics", {1.0f, 0.0f, 1.0f / 3.0f, 0.0f}},
        {"TriangleHarmonics", {1.0f, 0.0f, 1.0f / 9.0f, 0.0f}},
        {"TrianglePhases", {0.0f, 0.0f, 0.5f, 0.0f}},
        {"Reset", {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    Histogram& h = Make(4, R"(bars-count="4")");
    for (const auto& c : cases)
    {
        CallSlot<>(h, c.slot);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(Value(i), c.levels[static_cast<std::size_t>(i)], 1e-5) << c.slot << " bar " << i;
            EXPECT_NEAR(h.GetValue(i), c.levels[static_cast<std::size_t>(i)], 1e-5) << c.slot;
        }
    }
}

TEST_F(HistogramTest, TheRisingAnimationRunsOnceAndEndsOnTheEleventhTick)
{
    Histogram& h = Make(4, R"(bars-count="4")");
    CallSlot<>(h, "SawtoothHarmonics");
    int triggered = 0;
    SignalOf<>(h, "AnimationTriggered").connect([&] { ++triggered; });
    CallSlot<>(h, "Animate");
    EXPECT_FLOAT_EQ(h.GetValue(0), 0.0f) << "the bars start empty";
    h.StepAnimation();
    CallSlot<>(h, "Animate");
    EXPECT_EQ(triggered, 1) << "a running animation is not restarted";
    EXPECT_EQ(h.GetAnimationStep(), 1);
    for (int tick = 1; tick < 10; ++tick)
        h.StepAnimation();
    EXPECT_TRUE(h.IsAnimating());
    EXPECT_LT(h.GetValue(0), 1.0f);
    h.StepAnimation();
    EXPECT_FALSE(h.IsAnimating()) << "the eleventh tick reaches every target";
    EXPECT_FLOAT_EQ(h.GetValue(1), 0.5f);
    EXPECT_FLOAT_EQ(Value(1), 0.5f) << "the parameters are not written";
}

TEST_F(HistogramTest, BarsAreDrawnFromTheirValuesWithRestrictedOnesFainter)
{
    mModel.mParams[kFirst + 0].value = 1.0f;
    mModel.mParams[kFirst + 1].value = 0.5f;
    Histogram& h = Make(8, R"(bars-count="8" bg-color="ff000000" fg-color="ff40c0ff")");
    h.RefreshAllParams();
    h.SetRestriction(1);
    const juce::Image image = h.createComponentSnapshot(h.getLocalBounds());
    SavePng(image, "histogram.png");
    EXPECT_EQ(image.getPixelAt(10, 5), juce::Colour(0xff40c0ffu)) << "bar 0 full";
    EXPECT_LT(image.getPixelAt(30, 70).getBlue(), 0xc0) << "bar 1 is restricted: half alpha";
    EXPECT_GT(image.getPixelAt(30, 70).getBlue(), 0x40);
    EXPECT_LT(image.getPixelAt(30, 30).getBlue(), 0x30) << "above bar 1: the faint track";
    EXPECT_EQ(image.getPixelAt(100, kHeight - 1), juce::Colour(0xff40c0ffu)) << "the baseline";
}

TEST_F(HistogramTest, SignedBarsGrowFromTheMiddleAndFeedbackBarsShowOnlyAMarker)
{
    const juce::Colour fg(0xff40c0ffu);
    const auto isFg = [&](juce::Colour c) { return c.getARGB() == fg.getARGB(); };
    // Bars 0..3: full up, empty, full down, a quarter down.
    const float values[] = {1.0f, 0.5f, 0.0f, 0.25f};
    for (int i = 0; i < 4; ++i)
        mModel.mParams[kFirst + i].value = values[i];
    Histogram& h = Make(4, R"(bars-count="4" signed="1" bg-color="ff000000" fg-color="ff40c0ff")");
    h.setSize(80, kHeight); // a pitch of 20: bar i spans x 20i + 1 .. 20i + 18
    h.RefreshAllParams();
    const juce::Image image = h.createComponentSnapshot(h.getLocalBounds());
    SavePng(image, "histogram_signed.png");
    const struct
    {
        int x;
        int y;
        bool filled;
        const char* what;
    } pixels[] = {
        {10, 1, true, "bar 0 reaches the top"},
        {10, 0, false, "above bar 0: the track"},
        {30, 30, false, "bar 1 is empty"},
        {30, 70, false, "bar 1 is empty below too"},
        {50, 99, true, "bar 2 reaches the bottom"},
        {50, 30, false, "bar 2 grows down only"},
        {70, 74, true, "bar 3 a quarter down"},
        {70, 76, false, "below bar 3"},
        {19, 50, true, "the baseline in the middle"},
        {19, kHeight - 1, false, "no baseline at the bottom"},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(isFg(image.getPixelAt(p.x, p.y)), p.filled) << p.what;

    // In feedback mode only a 4-pixel marker beyond each bar's end, no track or baseline.
    mRoot->DeleteAllSmartChildren();
    Histogram& feedback =
        Make(4, R"(bars-count="4" signed="1" feedback-mode="1" bg-color="ff000000" fg-color="ff40c0ff")");
    feedback.setSize(80, kHeight);
    feedback.RefreshAllParams();
    const juce::Image marks = feedback.createComponentSnapshot(feedback.getLocalBounds());
    SavePng(marks, "histogram_feedback.png");
    EXPECT_TRUE(isFg(marks.getPixelAt(70, 77))) << "the marker under bar 3";
    EXPECT_FALSE(isFg(marks.getPixelAt(70, 60))) << "bar 3 itself is not filled";
    EXPECT_EQ(marks.getPixelAt(30, 30), juce::Colour(0xff000000u)) << "no track";
    EXPECT_FALSE(isFg(marks.getPixelAt(19, 50))) << "no baseline";
}

TEST_F(HistogramTest, ScaleDoubleClickAndSteppedBars)
{
    Histogram& h = Make(4, R"(bars-count="4")");
    CallSlot<int>(h, "SwitchTool", Histogram::kPencil);
    Stroke(h, {10.0f, 50.0f}, {10.0f, 50.0f});
    Stroke(h, {50.0f, 75.0f}, {50.0f, 75.0f});
    // Scale: 10 pixels up of 100 multiplies every non-empty bar by 1.1.
    CallSlot<int>(h, "SwitchTool", Histogram::kScale);
    Stroke(h, {100.0f, 50.0f}, {100.0f, 40.0f});
    EXPECT_NEAR(Value(0), 0.55f, 1e-5);
    EXPECT_NEAR(Value(1), 0.275f, 1e-5);
    EXPECT_FLOAT_EQ(Value(2), 0.0f) << "empty bars stay empty";
    // A double click gives the bar its parameter's default.
    h.mouseDoubleClick(At(h, 10.0f, 50.0f));
    EXPECT_FLOAT_EQ(Value(0), mModel.CreateParamController(kFirst, nullptr, &h)->GetDefaultValue());
    // A stepped bar takes the step under the pointer and shows it back, named in the tooltip.
    // Shifted, the steps turn by half their count, so that every step shows as its own height.
    const struct
    {
        std::string extra;
        int count;
        float drawn;
        float written;
        float shown;
        const char* name;
    } steps[] = {
        {"", 5, 0.5f, 0.5f, 0.5f, "v2"},
        {"", 5, 0.99f, 1.0f, 1.0f, "v4"},
        {R"(shift="0.5")", 5, 0.2f, 1.0f, 0.25f, "v4"},
        {R"(shift="0.5")", 5, 0.7f, 0.25f, 0.75f, "v1"},
        {R"(shift="0.5")", 2, 0.9f, 0.0f, 1.0f, "v0"},
        {R"(shift="0.5")", 2, 0.1f, 1.0f, 0.0f, "v1"},
    };
    for (const auto& s : steps)
    {
        mRoot->DeleteAllSmartChildren();
        mModel.Discrete(kFirst + 8, s.count, 0.5f);
        std::string xml = R"(<histogram x="0" y="0" w="10" h="100" bars-count="1" )" + s.extra +
                          R"(><multiple_params param=")" + std::to_string(kFirst + 8) + R"("/></histogram>)";
        Histogram& stepped = Build<Histogram>(xml);
        const std::string what =
            s.extra + " " + std::to_string(s.count) + " steps, drawn " + std::to_string(s.drawn);
        Stroke(stepped, {5.0f, 100.0f * (1.0f - s.drawn)}, {5.0f, 100.0f * (1.0f - s.drawn)});
        EXPECT_NEAR(mModel.mParams[kFirst + 8].value, s.written, 1e-5) << what;
        EXPECT_NEAR(stepped.GetValue(0), s.shown, 1e-5) << what;
        EXPECT_EQ(stepped.GetTooltipText(), std::string("Harmonic 1 Level: ") + s.name) << what;
        // The same step set from elsewhere (a preset, the host) shows at the same height.
        mModel.Change(kFirst + 8, 0.5f);
        mModel.Change(kFirst + 8, s.written);
        EXPECT_NEAR(stepped.GetValue(0), s.shown, 1e-5) << what << ", set by the host";
    }
}

// A host that put the process into a locale with a decimal comma changes nothing of what a
// description's numbers say: a stepped bar shifted by "0.5" writes the step it wrote in the C locale.
TEST_F(HistogramTest, AShiftIsReadInTheCFormWhateverTheHostsLocale)
{
    const Quenmar::Testing::ScopedCommaLocale german;
    if (!german.HasCSide())
        GTEST_SKIP() << "no German locale on this machine";
    mModel.Discrete(kFirst + 8, 5, 0.0f);
    Histogram& stepped =
        Build<Histogram>(R"(<histogram x="0" y="0" w="10" h="100" bars-count="1" shift="0.5">)"
                         R"(<multiple_params param=")" +
                         std::to_string(kFirst + 8) + R"("/></histogram>)");
    Stroke(stepped, {5.0f, 80.0f}, {5.0f, 80.0f});
    EXPECT_NEAR(mModel.mParams[kFirst + 8].value, 1.0f, 1e-5);
    EXPECT_NEAR(stepped.GetValue(0), 0.25f, 1e-5);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
