// The voice indicator row built from a GUI description on a shown window: the
// voice a parameter designates lights with the active colour, the light goes
// out 300 ms after the last notification that kept it, and a row that does
// not show ignores its parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "ModulationTestSupport.h"
#include "widgets/modulation/VoiceModulator.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using DeclarativeUI::Testing::PumpMessages;
using DeclarativeUI::Testing::PumpMessagesUntil;

constexpr int kVoices = 8;
constexpr int kSingleId = 100;
constexpr int kFirstVoiceId = 200;
const juce::Colour kActive{0xFFFF8000};
const juce::Colour kIdle{0xFF202020};

/// Eight voice children with an idle overlay; `binding` gives the parameters
/// and `extra` further attributes of the row.
std::string Row(const std::string& binding, const std::string& extra)
{
    std::string text =
        R"(<components><voicemodulator title="Voices" x="0" y="0" w="160" h="20" )" + extra + ">" + binding;
    for (int voice = 0; voice < kVoices; ++voice)
        text += R"(<smartcomponent title="Voice )" + std::to_string(voice) + R"(" x=")" +
                std::to_string(20 * voice) + R"(" y="0" w="18" h="18" fg-color="0xFF202020"/>)";
    return text + "</voicemodulator></components>";
}

std::string SingleParameter()
{
    return R"( param="P100")";
}

std::string VoiceParameters()
{
    std::string binding;
    for (int voice = 0; voice < kVoices; ++voice)
        binding += R"(<multiple_params param="P)" + std::to_string(kFirstVoiceId + voice) + R"("/>)";
    return binding;
}

class VoiceModulatorTest : public Testing::ModulationFixture
{
protected:
    VoiceModulator& Show(const std::string& text)
    {
        Build(text, 160, 20);
        mRoot->setTopLeftPosition(30, 30);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        PumpMessages(50);
        return Find<VoiceModulator>("Voices");
    }

    ~VoiceModulatorTest() override
    {
        if (mRoot != nullptr)
            mRoot->removeFromDesktop();
    }

    juce::Colour Overlay(int voice)
    {
        return Find<DeclarativeUI::SmartComponent>("Voice " + std::to_string(voice))
            .GetMainDrawable()
            .GetOverlay()
            .GetColour();
    }

    /// The voices whose overlay shows the active colour.
    std::vector<int> Lit()
    {
        std::vector<int> lit;
        for (int voice = 0; voice < kVoices; ++voice)
            if (Overlay(voice) == kActive)
                lit.push_back(voice);
        return lit;
    }

    /// Until the row has put out every light.
    void WaitForDark(const VoiceModulator& row)
    {
        EXPECT_TRUE(PumpMessagesUntil(
            [&row]
            {
                for (std::size_t voice = 0; voice < kVoices; ++voice)
                    if (row.IsVoiceLit(voice))
                        return false;
                return true;
            },
            2000));
    }
};

// One parameter picks the voice, rounding (n - 1) x value half away from
// zero; each new value puts out the previous voice, and the light goes out
// on its own, giving the voice back its own colour.
TEST_F(VoiceModulatorTest, OneParameterLightsTheVoiceItsValuePicksForAMoment)
{
    VoiceModulator& row = Show(Row("", SingleParameter().substr(1) + R"( active-color="0xFFFF8000")"));
    ASSERT_FALSE(row.IsMultiParameter());
    const struct
    {
        float value;
        int voice;
    } cases[] = {{0.0f, 0}, {1.0f, 7}, {0.5f, 4}, {0.3f, 2}};
    for (const auto& c : cases)
    {
        mModel.SetFromHost(kSingleId, c.value);
        EXPECT_EQ(Lit(), std::vector<int>{c.voice}) << c.value;
        EXPECT_EQ(row.GetLastLit(), c.voice);
    }
    WaitForDark(row);
    for (int voice = 0; voice < kVoices; ++voice)
        EXPECT_EQ(Overlay(voice), kIdle) << voice;
}

// One parameter per voice: reaching 1 lights its voice; the last lit voice's
// parameter leaving 1 keeps the light on for another 300 ms instead of
// putting it out, while an earlier lit voice goes out at once.
TEST_F(VoiceModulatorTest, AVoicesOwnParameterLightsItAndTheLastLitVoiceStaysLitAWhile)
{
    VoiceModulator& row = Show(Row(VoiceParameters(), R"(active-color="0xFFFF8000")"));
    ASSERT_TRUE(row.IsMultiParameter());
    mModel.SetFromHost(kFirstVoiceId + 5, 1.0f);
    mModel.SetFromHost(kFirstVoiceId + 3, 1.0f);
    EXPECT_EQ(Lit(), (std::vector<int>{3, 5}));
    EXPECT_EQ(row.GetLastLit(), 3);

    mModel.SetFromHost(kFirstVoiceId + 5, 0.0f);
    EXPECT_EQ(Lit(), std::vector<int>{3}) << "voice 5 is not the last lit: it goes out at once";

    // Notifications for voice 3 keep it lit well past one period.
    const auto start = juce::Time::getMillisecondCounter();
    while (juce::Time::getMillisecondCounter() - start < 2 * VoiceModulator::kLitMs)
    {
        mModel.SetFromHost(kFirstVoiceId + 3, 0.0f);
        PumpMessages(VoiceModulator::kLitMs / 5);
        ASSERT_EQ(Lit(), std::vector<int>{3});
    }
    WaitForDark(row);
}

// Without "active-color" a lit voice's overlay turns fully transparent; a
// row that does not show, or has no voices, lets its parameters pass.
TEST_F(VoiceModulatorTest, NoActiveColourMeansTransparentAndAHiddenOrEmptyRowIgnoresItsParameters)
{
    VoiceModulator& row = Show(Row("", SingleParameter().substr(1)));
    EXPECT_EQ(row.GetActiveColour(), juce::Colour(0x00000000));
    mModel.SetFromHost(kSingleId, 1.0f);
    EXPECT_EQ(Overlay(7), juce::Colour(0x00000000));
    EXPECT_TRUE(row.IsVoiceLit(7));
    WaitForDark(row);
    EXPECT_EQ(Overlay(7), kIdle);

    row.setVisible(false);
    mModel.SetFromHost(kSingleId, 0.0f);
    EXPECT_FALSE(row.IsVoiceLit(0)) << "a hidden row ignores the value";

    VoiceModulator empty("Empty", &mGenerator, {kSingleId}, false, kActive);
    mRoot->addAndMakeVisible(empty);
    empty.UpdateAfterChildrenLoading();
    EXPECT_NO_THROW(empty.UpdateViewFromModel(kSingleId));
    EXPECT_EQ(empty.GetLastLit(), -1);
    mRoot->removeChildComponent(&empty);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
