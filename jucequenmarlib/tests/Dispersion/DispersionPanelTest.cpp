// The dispersion panel: the array the selection shows and the whole array a
// slider writes, reset, the round trip through its values file, the import
// lines it refuses (a parameter that is no per-voice array, no numbers) or
// clamps, and the arrays of another length it stores as they are.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../Actions/ActionTestSupport.h"
#include "../DeclarativeNodes/NodeTestSupport.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "basictools/tests/LocaleTestSupport.h"
#include "widgets/dispersion/DispersionPanel.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kSelection = 10;
constexpr int kPitch = 11;
constexpr int kCutoff = 12;
constexpr int kLed0 = 13;
constexpr int kLed1 = 14;
constexpr int kLed2 = 15;

std::vector<std::uint8_t> Bytes(const std::vector<float>& values)
{
    std::vector<std::uint8_t> bytes(values.size() * sizeof(float));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

class DispersionPanelTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    DispersionPanelTest()
    {
        mModel.Float(kSelection, "Dispersion_ParameterSelection", 0.0f).items = {"Pitch", "Cutoff"};
        mModel.Data(kPitch, "PitchDispersion", Bytes({0.5f, -0.25f, 0.0f}));
        mModel.Data(kCutoff, "CutoffDispersion", Bytes({0.0f, 0.0f, 0.0f}));
        for (int id : {kLed0, kLed1, kLed2})
            mModel.Float(id, "VoiceLed" + std::to_string(id - kLed0), 0.0f);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
    }

    DispersionPanel& Make(const std::string& params, int voices = 3)
    {
        std::uint8_t buildChildren = 1;
        std::string children;
        for (const juce::String& name : juce::StringArray::fromTokens(juce::String(params), ",", ""))
            children += R"(<multiple_params param=")" + name.toStdString() + R"("/>)";
        mWidget = mBuilder.CreateComponent(Parse(R"(<dispersion_panel nb-voices=")" + std::to_string(voices) +
                                                 R"(">)" + children + "</dispersion_panel>"),
                                           "dispersion_panel", "disp", buildChildren);
        auto* panel = dynamic_cast<DispersionPanel*>(mWidget.get());
        if (panel == nullptr)
            throw std::runtime_error("not a dispersion panel");
        panel->UpdateAfterChildrenLoading();
        panel->UpdateViewFromModel(kSelection);
        return *panel;
    }
    std::string CreationError(const std::string& params)
    {
        try
        {
            Make(params);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }
    std::vector<float> Floats(int id) const
    {
        const auto& bytes = mModel.mParams.at(id).data;
        std::vector<float> values(bytes.size() / sizeof(float));
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
        return values;
    }
    /// The panel's own children of a kind, in the order it placed them.
    template <class Child> static std::vector<Child*> ChildrenOf(const DispersionPanel& panel)
    {
        std::vector<Child*> found;
        for (juce::Component* child : panel.getChildren())
            if (auto* typed = dynamic_cast<Child*>(child))
                found.push_back(typed);
        return found;
    }
    static std::vector<DispersionSlider*> Sliders(const DispersionPanel& panel)
    {
        return ChildrenOf<DispersionSlider>(panel);
    }
    static std::vector<Led*> Leds(const DispersionPanel& panel) { return ChildrenOf<Led>(panel); }
    /// A child by the name the description styles it by.
    template <class Child = Button> static Child& Named(DispersionPanel& panel, const std::string& name)
    {
        auto* child = dynamic_cast<Child*>(panel.FindChild(name, false));
        if (child == nullptr)
            throw std::runtime_error("no child " + name);
        return *child;
    }
    static std::vector<float> SliderValues(const DispersionPanel& panel)
    {
        std::vector<float> values;
        for (const DispersionSlider* slider : Sliders(panel))
            values.push_back(slider->GetValue());
        return values;
    }

    ParamModel mModel;
    std::unique_ptr<DeclarativeUI::SmartComponent> mWidget;
};

const char* const kAll = "Dispersion_ParameterSelection,PitchDispersion,CutoffDispersion";
const char* const kAllWithLeds =
    "Dispersion_ParameterSelection,PitchDispersion,CutoffDispersion,VoiceLed0,VoiceLed1,VoiceLed2";

TEST_F(DispersionPanelTest, TheSelectionPicksTheArrayAndASliderWritesAllOfIt)
{
    auto& panel = Make(kAllWithLeds);
    ASSERT_EQ(Sliders(panel).size(), 3u);
    EXPECT_EQ(Leds(panel).size(), 3u);
    EXPECT_NE(panel.FindChild("Dispersion_Voice_2", false), nullptr);
    EXPECT_NE(panel.FindChild("disp_ResetButton", false), nullptr);
    EXPECT_THAT(SliderValues(panel), ElementsAre(0.5f, -0.25f, 0.0f));
    EXPECT_EQ(Sliders(panel)[0]->GetTextPart().GetText(), "0.500000");

    mModel.ChangeIndex(kSelection, 1);
    EXPECT_THAT(SliderValues(panel), ElementsAre(0.0f, 0.0f, 0.0f));
    mModel.ClearWrites();
    Sliders(panel)[1]->SetValue(0.75f);
    EXPECT_THAT(Floats(kCutoff), ElementsAre(0.0f, 0.75f, 0.0f)) << "the whole selected array";
    EXPECT_THAT(mModel.mParams.at(kCutoff).writes, ElementsAre(12.0f));
    EXPECT_THAT(Floats(kPitch), ElementsAre(0.5f, -0.25f, 0.0f)) << "the other array stays";

    // Reset: one write per slider, all zeros at the end.
    mModel.ClearWrites();
    DeclarativeUI::MouseEventSpec click;
    Button& resetButton = Named(panel, "disp_ResetButton");
    click.mEventComponent = &resetButton;
    panel.onSmartComponentClicked(&resetButton, DeclarativeUI::MakeMouseEvent(click));
    EXPECT_EQ(mModel.mParams.at(kCutoff).writes.size(), 3u);
    EXPECT_THAT(Floats(kCutoff), ElementsAre(0.0f, 0.0f, 0.0f));

    // No voices, no sliders or LEDs; a list of N + 1 entries is enough.
    auto& empty = Make(kAll, 0);
    EXPECT_TRUE(Sliders(empty).empty());
    EXPECT_TRUE(Leds(empty).empty());
}

TEST_F(DispersionPanelTest, ExportedValuesComeBackAndBadImportLinesChangeNothing)
{
    auto& panel = Make(kAllWithLeds);
    mModel.ChangeData(kCutoff, Bytes({1.0f, -0.1f, 0.25f}));
    const std::string exported = panel.ExportText();
    EXPECT_THAT(exported, HasSubstr("PitchDispersion : 0.500000, -0.250000, 0.000000"));
    EXPECT_THAT(exported, HasSubstr("CutoffDispersion : 1.000000, -0.100000, 0.250000"));
    EXPECT_THAT(exported, ::testing::Not(HasSubstr("VoiceLed")));
    const juce::File file = juce::File::createTempFile(".txt");
    ASSERT_TRUE(panel.ExportValuesToFile(file));
    // Nothing before or after the arrays' lines, each ended as a text line of this system.
    EXPECT_EQ(file.loadFileAsString().toStdString(), "PitchDispersion : 0.500000, -0.250000, 0.000000\n"
                                                     "CutoffDispersion : 1.000000, -0.100000, 0.250000\n");
    mModel.ChangeData(kPitch, Bytes({0.0f, 0.0f, 0.0f}));
    mModel.ChangeData(kCutoff, Bytes({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(panel.ImportValuesFromFile(file), 2);
    file.deleteFile();
    EXPECT_THAT(Floats(kPitch), ElementsAre(0.5f, -0.25f, 0.0f));
    EXPECT_THAT(Floats(kCutoff), ElementsAre(1.0f, -0.1f, 0.25f));

    const struct
    {
        std::string line;
        int applied;
        std::vector<float> pitch;
    } cases[] = {
        {"PitchDispersion : 0.1, 0.2, 0.3", 1, {0.1f, 0.2f, 0.3f}},
        {"PitchDispersion : 4.0, -7, 0.5", 1, {1.0f, -1.0f, 0.5f}},
        // The array takes the line's length, shorter or longer than the voices.
        {"PitchDispersion : 0.1, 0.2", 1, {0.1f, 0.2f}},
        {"PitchDispersion : 0.1, 0.2, 0.3, 0.4", 1, {0.1f, 0.2f, 0.3f, 0.4f}},
        {"PitchDispersion : ", 0, {0.5f, -0.25f, 0.0f}},
        {"PitchDispersion : a, b, c", 0, {0.5f, -0.25f, 0.0f}},
        {"PitchDispersion : 0.1, nan, 0.3", 0, {0.5f, -0.25f, 0.0f}},
        // Beyond the float range is no number either, not a value clamped to the edge.
        {"PitchDispersion : 0.1, 1e39, 0.3", 0, {0.5f, -0.25f, 0.0f}},
        {"PitchDispersion : -1e300, 0.2, 0.3", 0, {0.5f, -0.25f, 0.0f}},
        {"PitchDispersion", 0, {0.5f, -0.25f, 0.0f}},
        // Only the per-voice arrays: never the selection or a LED.
        {"Dispersion_ParameterSelection : 1, 1, 1", 0, {0.5f, -0.25f, 0.0f}},
        {"VoiceLed0 : 1, 1, 1", 0, {0.5f, -0.25f, 0.0f}},
        {"Unknown : 0.1, 0.2, 0.3\r\nPitchDispersion : 0.9, 0.8, 0.7", 1, {0.9f, 0.8f, 0.7f}},
    };
    for (const auto& entry : cases)
    {
        mModel.ChangeData(kPitch, Bytes({0.5f, -0.25f, 0.0f}));
        mModel.ClearWrites();
        EXPECT_EQ(panel.ImportText(entry.line), entry.applied) << entry.line;
        EXPECT_THAT(Floats(kPitch), ::testing::Pointwise(::testing::FloatEq(), entry.pitch)) << entry.line;
        EXPECT_TRUE(mModel.mParams.at(kSelection).writes.empty()) << entry.line;
        EXPECT_TRUE(mModel.mParams.at(kLed0).writes.empty()) << entry.line;
    }
    EXPECT_TRUE(Logged("import line for \"VoiceLed0\" skipped: it needs a per-voice parameter and numbers"));

    // The shown array imported shorter: the sliders past its end keep their values;
    // imported longer: the floats past the voices have no slider.
    mModel.ChangeData(kPitch, Bytes({0.5f, -0.25f, 0.75f}));
    ASSERT_THAT(SliderValues(panel), ElementsAre(0.5f, -0.25f, 0.75f));
    EXPECT_EQ(panel.ImportText("PitchDispersion : 0.1, 0.2"), 1);
    EXPECT_THAT(SliderValues(panel), ElementsAre(0.1f, 0.2f, 0.75f));
    EXPECT_EQ(panel.ImportText("PitchDispersion : -0.1, -0.2, -0.3, 0.9"), 1);
    EXPECT_THAT(SliderValues(panel), ElementsAre(-0.1f, -0.2f, -0.3f));
    EXPECT_THAT(Floats(kPitch), ElementsAre(-0.1f, -0.2f, -0.3f, 0.9f));
}

// A host in a locale with a decimal comma: the file is written and read in the C form all the same,
// so it moves between hosts and machines unchanged.
TEST_F(DispersionPanelTest, TheValuesFileKeepsTheCFormWhateverTheHostsLocale)
{
    const Quenmar::Testing::ScopedCommaLocale german;
    if (!german.HasCSide())
        GTEST_SKIP() << "no German locale on this machine";
    auto& panel = Make(kAllWithLeds);
    mModel.ChangeData(kCutoff, Bytes({1.0f, -0.1f, 0.25f}));
    EXPECT_THAT(panel.ExportText(), HasSubstr("CutoffDispersion : 1.000000, -0.100000, 0.250000"));
    EXPECT_EQ(panel.ImportText("PitchDispersion : 0.5, -0.25, 0.75"), 1);
    EXPECT_THAT(Floats(kPitch), ElementsAre(0.5f, -0.25f, 0.75f));
}

TEST_F(DispersionPanelTest, InAWindowItsControlsSitInPlaceAndTheResetButtonAnswersAClick)
{
    auto& panel = Make(kAllWithLeds);
    mModel.ChangeData(kPitch, Bytes({0.5f, -0.9f, 0.0f}));
    juce::Component window;
    window.setBounds(40, 30, 600, 200);
    panel.setBounds(window.getLocalBounds());
    window.addAndMakeVisible(panel);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    // Voice 0 plays, voice 1 is silent: a red LED and a black one.
    mModel.Change(kLed0, 1.0f);
    mModel.Change(kLed1, 0.0f);
    DeclarativeUI::Testing::PumpMessages(200);

    EXPECT_EQ(Named<Combobox>(panel, "disp_ParameterSelection").getBounds(),
              juce::Rectangle<int>(0, 0, 300, 75));
    EXPECT_EQ(Named(panel, "disp_ResetButton").getBounds(), juce::Rectangle<int>(0, 120, 100, 70));
    EXPECT_EQ(Named(panel, "disp_ExportButton").getBounds(), juce::Rectangle<int>(100, 120, 100, 70));
    EXPECT_EQ(Named(panel, "disp_ImportButton").getBounds(), juce::Rectangle<int>(200, 120, 100, 70));
    for (std::size_t voice = 0; voice < 3; ++voice)
    {
        const int x = 320 + 90 * static_cast<int>(voice);
        EXPECT_EQ(Sliders(panel)[voice]->getBounds(), juce::Rectangle<int>(x, 0, 70, 100)) << voice;
        EXPECT_EQ(Leds(panel)[voice]->getBounds(), juce::Rectangle<int>(x, 120, 70, 70)) << voice;
    }

    const juce::Image shot = window.createComponentSnapshot(window.getLocalBounds());
    SavePng(shot, "dispersion_panel_window.png");
    const juce::Colour black(0xff000000u);
    const juce::Colour bar(0xff555555u);
    // Bipolar bars from the middle: voice 0 at +0.5 reaches up to y 25, voice 1 at -0.9 down to y 95.
    EXPECT_EQ(shot.getPixelAt(323, 28), bar);
    EXPECT_EQ(shot.getPixelAt(323, 20), black);
    EXPECT_EQ(shot.getPixelAt(323, 70), black);
    EXPECT_EQ(shot.getPixelAt(413, 90), bar);
    EXPECT_EQ(shot.getPixelAt(413, 10), black);
    EXPECT_EQ(shot.getPixelAt(503, 10), black) << "voice 2 at 0 shows no bar";
    EXPECT_EQ(shot.getPixelAt(3, 123), black) << "the reset button's background";
    EXPECT_EQ(shot.getPixelAt(355, 155), juce::Colour(0xffff0000u)) << "voice 0's LED is lit";
    EXPECT_EQ(shot.getPixelAt(445, 155), black) << "voice 1's LED is dark";

    // A press and release of the reset button zeroes the selected array.
    Button& reset = Named(panel, "disp_ResetButton");
    DeclarativeUI::MouseEventSpec press;
    press.mX = 10.0f;
    press.mY = 10.0f;
    press.mEventComponent = &reset;
    press.mModifiers = juce::ModifierKeys::leftButtonModifier;
    reset.SetSimulatedHover(true);
    reset.mouseDown(DeclarativeUI::MakeMouseEvent(press));
    reset.mouseUp(DeclarativeUI::MakeMouseEvent(press));
    EXPECT_THAT(Floats(kPitch), ElementsAre(0.0f, 0.0f, 0.0f));
    EXPECT_THAT(SliderValues(panel), ElementsAre(0.0f, 0.0f, 0.0f));
    window.removeChildComponent(&panel);
}

TEST_F(DispersionPanelTest, TheParameterListMustMatchTheSelection)
{
    EXPECT_THAT(CreationError("PitchDispersion,CutoffDispersion"),
                HasSubstr("[DispersionPanel] Dispersion panel must define a discrete parameter named "
                          "Dispersion_ParameterSelection"));
    EXPECT_THAT(CreationError("Dispersion_ParameterSelection,PitchDispersion"),
                HasSubstr("[DispersionPanel] Dispersion panel must define as many parameter as the number"));
    EXPECT_THAT(CreationError("Dispersion_ParameterSelection,PitchDispersion,CutoffDispersion,VoiceLed0"),
                HasSubstr("It can also defines nb-voices extra parameters for voice led feedbacks"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
