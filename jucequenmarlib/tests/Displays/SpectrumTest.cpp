// The spectrum analyser built by the node builder: its configuration errors,
// the FFT size and hop, the frequency axis with its graduations, and the
// analysis of fake streams (a sine settles at 0 dB at its frequency, silence
// decays to nothing), with the slots and the auto-scale.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "FakeFeedbackStream.h"
#include "widgets/Spectrum.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr float kRate = 44100.0f;
constexpr double kPi = 3.14159265358979323846;

class SpectrumTest : public ButtonFixture
{
protected:
    SpectrumTest() { mRegistry.SetParamControllerGenerator(&mStreams); }

    /// A spectrum on stream parameter 1 (and 2 with two streams), width w.
    Spectrum& Make(const std::string& extra = {}, int w = 200, int streams = 1)
    {
        std::string params = streams == 1 ? R"(param="1")" : "";
        std::string children;
        for (int n = 0; streams > 1 && n < streams; ++n)
            children += "<multiple_params param=\"" + std::to_string(1 + n) + "\" title=\"s" +
                        std::to_string(n) + "\"/>";
        Spectrum& spectrum =
            Build<Spectrum>("<spectrum x=\"0\" y=\"0\" w=\"" + std::to_string(w) + "\" h=\"100\" " + params +
                            " " + extra + ">" + children + "</spectrum>");
        spectrum.setSize(w, 100);
        return spectrum;
    }

    /// Binds stream parameter id to the stream and lays the spectrum out.
    void Bind(Spectrum& spectrum, int id, FakeStream& stream)
    {
        mStreams.Bind(id, &stream);
        spectrum.LayoutChildren();
    }

    static void PushSine(FakeStream& stream, std::size_t count, double frequency, float amplitude)
    {
        for (std::size_t n = 0; n < count; ++n)
        {
            const double t = static_cast<double>(mSinePhase++) / stream.mRate;
            stream.mSamples.push_back(amplitude * static_cast<float>(std::sin(2.0 * kPi * frequency * t)));
        }
    }

    static std::size_t Loudest(const std::vector<float>& db)
    {
        return static_cast<std::size_t>(std::max_element(db.begin(), db.end()) - db.begin());
    }

    StreamModel mStreams;
    static inline std::size_t mSinePhase = 0;
};

TEST_F(SpectrumTest, ConfigurationErrorsNameTheirCause)
{
    const struct
    {
        std::string attributes;
        const char* message; // empty: accepted
    } cases[] = {
        {"", ""},
        {R"(window-size-samples="1000")", ": Parameter window-size-samples must be a power of two."},
        {R"(window-size-samples="0")", ": Parameter window-size-samples must be a power of two."},
        {R"(frequency-axis="mel")",
         ": Parameter frequency-axis has unknown value: mel. Can only be log or lin"},
        {R"(display-mode="bars")",
         ": Parameter display-mode has unknown value: bars. Can only be curve, gradient, plain-curve, "
         "curve-gradient or plain-curve-outlined"},
        {R"(hop-size-ms="5" overlap-factor="4")", ": hop-size and overlap-factor are exclusive."},
        {R"(db-lines-interval="0")", ": Attribute db-lines-interval has value: 0. Should be > 0"},
        {R"(alpha-mapping-order="0")", ": Exponential mapping can't have 0 order (not defined)"},
    };
    for (const auto& c : cases)
    {
        const std::string error =
            BuildError(R"(<spectrum x="0" y="0" w="10" h="10" param="1" )" + c.attributes + "/>");
        if (std::string(c.message).empty())
            EXPECT_EQ(error, "") << c.attributes;
        else
            EXPECT_NE(error.find(c.message), std::string::npos) << c.attributes << "\n" << error;
    }
    EXPECT_NE(
        BuildError(R"(<spectrum x="0" y="0" w="10" h="10"/>)").find(": Stream parameter ID is mandatory."),
        std::string::npos);
    EXPECT_NE(BuildError(R"(<spectrum x="0" y="0" w="10" h="10" param="100"/>)").find("Spectrum : "),
              std::string::npos);
}

TEST_F(SpectrumTest, AttributesAreReadAndFrequencyLimitsClamped)
{
    Spectrum& spectrum =
        Make(R"(min-frequency="0.5" max-frequency="30000" display-mode="plain-curve-outlined" )"
             R"(frequency-axis="lin" padding-ratio="0.1" min-db="-90" max-db="6")");
    EXPECT_FLOAT_EQ(spectrum.GetMinFrequency(), 1.0f);
    EXPECT_FLOAT_EQ(spectrum.GetMaxFrequency(), 22050.0f);
    EXPECT_EQ(spectrum.GetDisplayMode(), SpectrumDisplayMode::kPlainCurveOutlined);
    EXPECT_EQ(spectrum.GetFrequencyAxis(), SpectrumFrequencyAxis::kLinear);
    EXPECT_FLOAT_EQ(spectrum.GetMinDb(), -90.0f);
    EXPECT_FLOAT_EQ(spectrum.GetMaxDb(), 6.0f);
    FakeStream stream(32000.0f);
    Bind(spectrum, 1, stream);
    EXPECT_EQ(spectrum.GetPointCount(), 160u) << "(1 - 2 x 0.1) x 200";
    // At 32 kHz the axis ends a bin below the Nyquist frequency.
    EXPECT_NEAR(spectrum.GetPointFrequencies().back(), 16000.0f - std::ceil(spectrum.GetBinWidth()), 1.0f);
}

TEST_F(SpectrumTest, FftSizeFollowsTheRateAndTheHopDefaultsToHalfAFrame)
{
    const struct
    {
        const char* attributes;
        float rate;
        std::size_t size;
        std::size_t hop;
    } cases[] = {
        {R"(window-size-follows-sample-rate="1")", 96000.0f, 32768, 16384},
        {R"(window-size-follows-sample-rate="1")", 48000.0f, 16384, 8192},
        {R"(window-size-follows-sample-rate="1")", 22050.0f, 16384, 8192},
        {R"(window-size-follows-sample-rate="1")", 192000.0f, 65536, 32768},
        {R"(window-size-samples="2048" overlap-factor="4")", 44100.0f, 2048, 512},
        {R"(window-size-samples="2048" hop-size-ms="5")", 48000.0f, 2048, 240},
    };
    for (const auto& c : cases)
    {
        Spectrum& spectrum = Make(c.attributes);
        FakeStream stream(c.rate);
        Bind(spectrum, 1, stream);
        EXPECT_EQ(spectrum.GetFftSize(), c.size) << c.attributes << " at " << c.rate;
        EXPECT_EQ(spectrum.GetHop(), c.hop) << c.attributes << " at " << c.rate;
        // The smoothing is a true average whether or not the hop was given in ms.
        EXPECT_GT(spectrum.GetSmoothing(), 0.0f);
        EXPECT_LE(spectrum.GetSmoothing(), 1.0f);
        mStreams.Bind(1, nullptr);
    }
}

TEST_F(SpectrumTest, LogarithmicAxisGraduations)
{
    Spectrum& spectrum = Make(R"(min-frequency="20" max-frequency="20000")", 300);
    FakeStream stream(kRate);
    Bind(spectrum, 1, stream);
    EXPECT_EQ(spectrum.GetLabelTexts(), (std::vector<std::string>{"100Hz", "1kHz", "10kHz"}));
    const auto x = [&](float f) { return spectrum.FrequencyToPosition(f); };
    const std::vector<float>& lines = spectrum.GetLinePositions();
    const std::vector<float>& weights = spectrum.GetLineWeights();
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR(lines.front(), x(30.0f), 0.5f) << "the first line is at 30 Hz";
    // 30..90, 200..900, 2000..9000, 20000: labelled decades are skipped.
    const std::vector<float> expected = {30,   40,   50,   60,   70,   80,   90,   200,
                                         300,  400,  500,  600,  700,  800,  900,  2000,
                                         3000, 4000, 5000, 6000, 7000, 8000, 9000, 20000};
    ASSERT_GE(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(lines[i], x(expected[i]), 0.5f) << expected[i] << " Hz";
        const bool shortened = expected[i] == 80 || expected[i] == 90 || expected[i] == 800 ||
                               expected[i] == 900 || expected[i] == 8000 || expected[i] == 9000;
        EXPECT_EQ(weights[i], shortened ? 1.0f : 0.0f) << expected[i] << " Hz";
    }
    EXPECT_NEAR(spectrum.GetLabelPositions()[1], x(1000.0f), 0.5f);
    EXPECT_NEAR(spectrum.GetPointFrequencies().front(), 20.0f, 0.1f);
    // The axis is spaced with the fast log10 (about 1e-3 off): a fraction of a point.
    EXPECT_NEAR(spectrum.GetPointFrequencies().back(), 20000.0f, 100.0f);
}

TEST_F(SpectrumTest, LinearAxisGraduations)
{
    Spectrum& spectrum = Make(R"(frequency-axis="lin" min-frequency="1" max-frequency="20000")", 200);
    FakeStream stream(kRate);
    Bind(spectrum, 1, stream);
    const float span = 20000.0f - 1.0f;
    std::vector<float> expected;
    for (const float khz : {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19, 21, 22, 23, 24})
        expected.push_back((khz * 1000.0f - 1.0f) * 200.0f / span);
    const std::vector<float>& lines = spectrum.GetLinePositions();
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_NEAR(lines[i], expected[i], 0.01f) << i;
    EXPECT_EQ(spectrum.GetLabelTexts(), (std::vector<std::string>{"5kHz", "10kHz", "15kHz", "20kHz"}));
}

TEST_F(SpectrumTest, ASineSettlesAtZeroDbAtItsFrequencyAndSilenceDecaysToNothing)
{
    Spectrum& spectrum = Make(R"(window-size-samples="2048" min-frequency="20" max-frequency="20000")", 300);
    FakeStream stream(kRate);
    Bind(spectrum, 1, stream);
    ASSERT_EQ(spectrum.GetFftSize(), 2048u);
    EXPECT_FALSE(spectrum.PullAndAnalyse()) << "an empty stream completes no frame";

    // A sine at the centre of bin 46 (about 990 Hz).
    const double frequency = 46.0 * kRate / 2048.0;
    PushSine(stream, 2048 + 60 * 1024, frequency, 1.0f);
    EXPECT_TRUE(spectrum.PullAndAnalyse());
    EXPECT_TRUE(stream.mSamples.empty());
    EXPECT_FALSE(stream.mLocked);
    ASSERT_TRUE(spectrum.HasData(0));
    const std::vector<float>& db = spectrum.GetDbValues(0);
    const std::size_t loudest = Loudest(db);
    EXPECT_NEAR(db[loudest], 0.0f, 0.5f);
    EXPECT_NEAR(spectrum.GetPointFrequencies()[loudest], frequency, frequency * 0.03);
    EXPECT_NEAR(spectrum.FrequencyToPosition(static_cast<float>(frequency)), static_cast<float>(loudest),
                2.0f);
    // A decade away the Hann window leaves nothing audible.
    const std::size_t far = static_cast<std::size_t>(spectrum.FrequencyToPosition(10000.0f));
    EXPECT_LT(db[far], -80.0f);

    // The curve of the latest spectrum: 0 dB on a -160..0 scale is the top.
    spectrum.BuildCurve(0);
    EXPECT_NEAR(spectrum.GetCurvePoints(0)[loudest].y, 100.0f, 0.5f);
    EXPECT_FALSE(spectrum.GetStrokeStrip(0).empty());

    // Silence: every point decays by the same coefficient down to no energy.
    stream.Push(400 * 1024, 0.0f);
    spectrum.PullAndAnalyse();
    EXPECT_FALSE(spectrum.HasData(0));
    for (const float value : spectrum.GetDbValues(0))
        ASSERT_EQ(value, Spectrum::kNoEnergyDb);
}

TEST_F(SpectrumTest, HiddenStreamsAreConsumedButNotAnalysedAndStartAgainFromSilence)
{
    Spectrum& spectrum = Make(R"(window-size-samples="1024")", 100, 2);
    ASSERT_EQ(spectrum.GetStreamCount(), 2u);
    FakeStream first(kRate);
    FakeStream second(kRate);
    mStreams.Bind(1, &first);
    Bind(spectrum, 2, second);
    EXPECT_FALSE(spectrum.PullAndAnalyse());

    for (const int index : {0, 3, -1})
    {
        spectrum.DisplaySpectrum(index, false);
        EXPECT_TRUE(spectrum.IsDisplayed(0) && spectrum.IsDisplayed(1)) << index;
    }
    spectrum.DisplaySpectrum(2, false);
    EXPECT_FALSE(spectrum.IsDisplayed(1));
    PushSine(first, 8192, 1000.0, 0.5f);
    PushSine(second, 8192, 1000.0, 0.5f);
    spectrum.PullAndAnalyse();
    EXPECT_TRUE(second.mSamples.empty()) << "a hidden stream's samples are still consumed";
    EXPECT_TRUE(spectrum.HasData(0));
    EXPECT_FALSE(spectrum.HasData(1));
    spectrum.DisplaySpectrum(2, true);
    EXPECT_TRUE(spectrum.IsDisplayed(1));

    // The slots reach the same operations; colours are per stream, 1-based.
    spectrum.SetSpectrumColourForIndex(juce::Colour(0xFF102030u), 2);
    spectrum.SetSpectrumColourForIndex(juce::Colour(0xFF405060u), 3);
    EXPECT_EQ(spectrum.GetSpectrumColour(1), juce::Colour(0xFF102030u));
    EXPECT_EQ(spectrum.GetSpectrumColour(0), juce::Colour(0xFFFFE4C4u));
}

template <class... Args, class... Values>
void CallSlot(DeclarativeUI::SmartComponent& widget, const std::string& name, Values&&... args)
{
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(widget.GetSlot(name, entry)) << name;
    boost::any_cast<std::function<void(Args...)>>(entry.mValue)(std::forward<Values>(args)...);
}

// The named slots the description connects to, with 1-based stream indices.
TEST_F(SpectrumTest, NamedSlotsReachTheirStreams)
{
    Spectrum& spectrum = Make(R"(window-size-samples="1024")", 100, 2);
    CallSlot<const std::string&>(spectrum, "SetSpectrumColor", std::string("FF112233"));
    EXPECT_EQ(spectrum.GetSpectrumColour(0), juce::Colour(0xFF112233u));
    EXPECT_EQ(spectrum.GetSpectrumColour(1), juce::Colour(0xFF112233u));
    CallSlot<const std::string&, int>(spectrum, "SetSpectrumColorForIndex", std::string("FF445566"), 2);
    CallSlot<const std::string&, int>(spectrum, "SetSpectrumOutlineColorForIndex", std::string("FF778899"),
                                      1);
    CallSlot<const std::string&, int>(spectrum, "SetSpectrumOutlineColorForIndex", std::string("FF000000"),
                                      3);
    EXPECT_EQ(spectrum.GetSpectrumColour(1), juce::Colour(0xFF445566u));
    EXPECT_EQ(spectrum.GetOutlineColour(0), juce::Colour(0xFF778899u));
    EXPECT_EQ(spectrum.GetOutlineColour(1), juce::Colour(0xFFFFE4C4u));
    CallSlot<int, int>(spectrum, "DisplaySpectrum", 1, 0);
    EXPECT_FALSE(spectrum.IsDisplayed(0));
    CallSlot<int, int>(spectrum, "DisplaySpectrum", 1, 1);
    EXPECT_TRUE(spectrum.IsDisplayed(0));
    CallSlot<int, int>(spectrum, "SetdBScale", -90, -6);
    EXPECT_FLOAT_EQ(spectrum.GetMinDb(), -90.0f);
    EXPECT_FLOAT_EQ(spectrum.GetMaxDb(), -6.0f);
}

TEST_F(SpectrumTest, AutoScaleFollowsTheDataAndAClickEmptiesIt)
{
    Spectrum& spectrum = Make(R"(window-size-samples="1024" db-auto-scale="1" min-db="-10")");
    EXPECT_TRUE(spectrum.IsDbAutoScale());
    EXPECT_GT(spectrum.GetMinDb(), spectrum.GetMaxDb()) << "the empty range: no data yet";
    FakeStream stream(kRate);
    Bind(spectrum, 1, stream);
    PushSine(stream, 16384, 2000.0, 0.25f);
    spectrum.PullAndAnalyse();
    spectrum.BuildCurve(0);
    EXPECT_GE(spectrum.GetMinDb(), -280.0f);
    EXPECT_NEAR(spectrum.GetMaxDb(), 20.0f * std::log10(0.25f), 1.5f);
    spectrum.mouseDown(Event(spectrum));
    EXPECT_GT(spectrum.GetMinDb(), spectrum.GetMaxDb());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
