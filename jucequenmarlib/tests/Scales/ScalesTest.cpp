// The scale editor in a real window: a named scale shows its notes and
// weights, a click on a note or a weight makes the scale custom and writes
// the note mask, dragging over the notes paints them, "Custom" brings the
// custom scale back (but leaves the weights alone while a preset loads),
// and the descriptions it refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../SmartComponent/ServerPointer.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "../Sliders/SliderTestSupport.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/scales/Scales.h"
#include "widgets/sliders/views/SoftBar.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::Testing::PumpMessages;
using ::testing::HasSubstr;

constexpr int kScaleData = 10;
constexpr int kSelector = 11;
constexpr int kFirstWeight = 20;
constexpr int kScreenX = 30;
constexpr int kScreenY = 40;
constexpr int kNoteWidth = 40;
constexpr int kNoteY = 10;
constexpr int kWeightY = 60;
constexpr float kMaskStep = 1.0f / 4095.0f;
const char* const kNotes[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

std::vector<std::string> Names(int count, const std::string& prefix = "")
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

/// The description of an editor: the bound parameters, then the children.
struct ScalesXml
{
    std::string params = R"(<multiple_params param="ScaleData"/><multiple_params param="Selector"/>)";
    std::string attributes;
    int buttons = 12;
    int weights = 12;
    std::string weightParam = "W";

    std::string Text() const
    {
        std::string text =
            R"(<components><scales title="Sc" x="0" y="0" w="500" h="160" bg-color="0xFF181A20" )" +
            attributes + ">" + params;
        for (int note = 0; note < buttons; ++note)
            text += R"(<button title="Sc_)" + std::string(kNotes[note]) + R"(" x=")" +
                    std::to_string(note * kNoteWidth) + R"(" y=")" + std::to_string(kNoteY) +
                    R"(" w="36" h="40" text=")" + kNotes[note] +
                    R"(" text-color="0xFFFFFFFF" bg-color="0xFF303440" bg-active-color="0xFF2F8FD0"/>)";
        for (int weight = 0; weight < weights; ++weight)
            text += R"(<softbar title="Sc_Weight)" + std::to_string(weight) + R"(" param=")" + weightParam +
                    std::to_string(weight) + R"(" x=")" + std::to_string(weight * kNoteWidth + 8) +
                    R"(" y=")" + std::to_string(kWeightY) +
                    R"(" w="20" h="80" bg-color="0xFF303440" fg-color="0xFF40B050"/>)";
        return text + "</scales></components>";
    }
};

class ScalesTest : public SliderFixture
{
protected:
    ScalesTest()
    {
        mModel.Add(kScaleData, "ScaleData").names = Names(4096);
        mModel.Add(kSelector, "Selector").names = {"Major", "Dorian", "Custom"};
        for (int i = 0; i < 12; ++i)
        {
            mModel.Add(kFirstWeight + i, "W" + std::to_string(i)).names = Names(6);
            mModel.Add(kFirstWeight + 20 + i, "F" + std::to_string(i)).names = Names(5);
        }
    }

    ~ScalesTest() override
    {
        if (mRoot != nullptr && mRoot->isOnDesktop())
            mRoot->removeFromDesktop();
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    }

    Scales& Build(const ScalesXml& xml = {})
    {
        mXml = std::make_unique<SliderXml>(xml.Text());
        mRoot = mBuilder.BuildComponentTree(mXml->Root(), "root", 520, 180);
        for (auto& [name, component] : mRegistry.GetComponents())
            if (auto* smart = dynamic_cast<DeclarativeUI::SmartComponent*>(component))
                smart->InitAfterAllGUILoaded();
        auto* scales = dynamic_cast<Scales*>(mRoot->FindChild("Sc", true));
        if (scales == nullptr)
            throw std::runtime_error("no scale editor");
        return *scales;
    }

    std::string BuildError(const ScalesXml& xml)
    {
        return ThrownMessage([&] { Build(xml); });
    }

    void Show()
    {
        mRoot->setTopLeftPosition(kScreenX, kScreenY);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        mRoot->toFront(true);
        PumpMessages(300);
    }

    void SendMouse(juce::Point<int> at, bool pressed)
    {
        // The button asks whether the pointer is over it: the X pointer follows.
        SendPeerMouse(*mRoot, at.toFloat(), LeftButtonIf(pressed), mTime += 30);
    }

    void Click(juce::Point<int> at)
    {
        SendMouse(at, false);
        PumpMessages(20);
        SendMouse(at, true);
        PumpMessages(20);
        SendMouse(at, false);
        PumpMessages(20);
    }

    static juce::Point<int> NoteCentre(int note) { return {note * kNoteWidth + 18, kNoteY + 20}; }

    static std::vector<bool> ButtonStates(const Scales& scales)
    {
        std::vector<bool> states;
        for (std::size_t note = 0; note < 12; ++note)
            states.push_back(scales.GetNoteButton(note)->GetToggleState());
        return states;
    }

    static std::vector<bool> MaskBits(unsigned mask)
    {
        std::vector<bool> bits;
        for (unsigned note = 0; note < 12; ++note)
            bits.push_back(((mask >> note) & 1u) != 0);
        return bits;
    }

    std::vector<float> WeightValues()
    {
        std::vector<float> values;
        for (int i = 0; i < 12; ++i)
            values.push_back(std::round(mModel.Get(kFirstWeight + i).value * 100.0f) / 100.0f);
        return values;
    }

    void Select(int index) { mModel.SetFromHost(kSelector, static_cast<float>(index) / 2.0f); }

    std::unique_ptr<SliderXml> mXml;
    DeclarativeUI::NodeBuilder mBuilder{mRegistry, DeclarativeUI::ComposedTagTable()};
    std::unique_ptr<DeclarativeUI::SmartComponent> mRoot;
    std::int64_t mTime = 1000;
};

TEST_F(ScalesTest, ANamedScaleShowsItsNotesAndWeightsAndLeavesTheMaskAlone)
{
    Scales& scales = Build();
    ASSERT_EQ(scales.GetWeightSliders().size(), 12u);
    EXPECT_THAT(scales.GetScaleNamesInUse(), ::testing::ElementsAre("Major", "Dorian"));
    mModel.Get(kScaleData).writes.clear();

    Select(0);
    EXPECT_EQ(ButtonStates(scales), MaskBits(0xAB5));
    EXPECT_EQ(WeightValues(), (std::vector<float>{1.0f, 0, 0.4f, 0, 0.6f, 0.2f, 0, 0.6f, 0, 0.2f, 0, 0.4f}));
    Select(1);
    EXPECT_EQ(ButtonStates(scales), MaskBits(0x6AD));
    EXPECT_FLOAT_EQ(mModel.Get(kFirstWeight + 9).value, 0.6f) << "Dorian weighs A with 4";
    EXPECT_TRUE(mModel.Get(kScaleData).writes.empty());

    Select(0);
    Show();
    Testing::SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "scales_major.png");
}

TEST_F(ScalesTest, ANamedScaleSelectedBeforeTheBuildShowsAtOnce)
{
    Select(1);
    Scales& scales = Build();
    EXPECT_EQ(ButtonStates(scales), MaskBits(0x6AD));
    Show();
    Testing::SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "scales_built_dorian.png");
}

TEST_F(ScalesTest, TheStoredCustomWeightsComeBackAfterANamedScale)
{
    // The custom scale of a preset: its weights are the sliders' parameters.
    mModel.Get(kScaleData).value = static_cast<float>(0x091) * kMaskStep;
    for (int i = 0; i < 12; ++i)
        mModel.Get(kFirstWeight + i).value = 0.2f * static_cast<float>(i % 6);
    Select(2);
    Scales& scales = Build();
    EXPECT_EQ(ButtonStates(scales), MaskBits(0x091));
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(mModel.Get(kFirstWeight + i).writes.empty()) << "built, it writes no weight: " << i;
    const std::vector<float> stored = WeightValues();
    Select(0);
    EXPECT_EQ(ButtonStates(scales), MaskBits(0xAB5));
    Select(2);
    EXPECT_EQ(ButtonStates(scales), MaskBits(0x091));
    EXPECT_EQ(WeightValues(), stored);
}

TEST_F(ScalesTest, TheScalesToUseAttributeChoosesTheNamedScales)
{
    ScalesXml xml;
    xml.attributes = R"(scales-to-use="Major,Blues")";
    mModel.Get(kSelector).names = {"Major", "Blues", "Custom"};
    Scales& scales = Build(xml);
    EXPECT_THAT(scales.GetScaleNamesInUse(), ::testing::ElementsAre("Major", "Blues"));
    Select(1);
    EXPECT_EQ(ButtonStates(scales), MaskBits(0x4E9));
}

TEST_F(ScalesTest, ClickingANoteOfANamedScaleMakesItCustomAndWritesTheMask)
{
    Scales& scales = Build();
    Select(0);
    Show();
    Click(NoteCentre(4)); // E
    EXPECT_FLOAT_EQ(mModel.Get(kSelector).value, Scales::kCustomSelectorValue);
    EXPECT_FLOAT_EQ(mModel.Get(kScaleData).value, static_cast<float>(0xAB5 & ~0x10) * kMaskStep);
    EXPECT_EQ(ButtonStates(scales), MaskBits(0xAB5 & ~0x10));
    const std::array<std::uint8_t, 12> weights = {5, 0, 2, 0, 3, 1, 0, 3, 0, 1, 0, 2};
    EXPECT_EQ(scales.GetCustomWeights(), weights);
    Testing::SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "scales_custom.png");

    // Back through a named scale to "Custom": the custom notes and weights return.
    Select(1);
    EXPECT_EQ(ButtonStates(scales), MaskBits(0x6AD));
    Select(2);
    EXPECT_EQ(ButtonStates(scales), MaskBits(0xAB5 & ~0x10));
    EXPECT_EQ(WeightValues(), (std::vector<float>{1.0f, 0, 0.4f, 0, 0.6f, 0.2f, 0, 0.6f, 0, 0.2f, 0, 0.4f}));
}

TEST_F(ScalesTest, CustomLeavesTheWeightSlidersAloneWhileAPresetLoads)
{
    Scales& scales = Build();
    Select(0);
    Show();
    Click(NoteCentre(4));
    ASSERT_EQ(scales.GetCustomWeights()[0], 5);
    // A preset brings its own weights and selects "Custom".
    for (int i = 0; i < 12; ++i)
        mModel.Get(kFirstWeight + i).value = 0.8f;
    mModel.mLoadInProgress = true;
    Select(2);
    EXPECT_EQ(WeightValues(), std::vector<float>(12, 0.8f));
    mModel.mLoadInProgress = false;
}

TEST_F(ScalesTest, AWeightIsStoredInSixSteps)
{
    Scales& scales = Build();
    Select(0);
    Show();
    struct Case
    {
        float value;
        std::uint8_t weight;
    };
    for (const Case c : {Case{1.0f, 5}, Case{0.5f, 3}, Case{0.0f, 0}, Case{0.2f, 1}})
    {
        mModel.Get(kFirstWeight + 3).value = c.value;
        // A click on the weight makes the scale custom and stores every weight.
        scales.onSmartComponentClicked(scales.GetWeightSliders()[3],
                                       MouseAt(*scales.GetWeightSliders()[3], 5, 5));
        EXPECT_EQ(scales.GetCustomWeights()[3], c.weight) << c.value;
        EXPECT_FLOAT_EQ(mModel.Get(kSelector).value, 1.0f);
    }
}

TEST_F(ScalesTest, PressingAWeightMakesTheScaleCustomAndDraggingItStoresTheWeight)
{
    Scales& scales = Build();
    Select(0);
    Show();
    // C# of Major weighs 1 (slider at 0); drag it up to the top. A slider
    // clicks as it is pressed: the scale becomes custom with the mask of Major.
    const juce::Point<int> bottom{kNoteWidth + 18, kWeightY + 75};
    SendMouse(bottom, false);
    SendMouse(bottom, true);
    EXPECT_FLOAT_EQ(mModel.Get(kSelector).value, Scales::kCustomSelectorValue);
    EXPECT_FLOAT_EQ(mModel.Get(kScaleData).value, static_cast<float>(0xAB5) * kMaskStep);
    mModel.Get(kScaleData).writes.clear();
    mModel.Get(kSelector).writes.clear();
    for (int y = bottom.y; y >= kWeightY - 200; y -= 20)
    {
        SendMouse({bottom.x, y}, true);
        PumpMessages(5);
    }
    EXPECT_GT(mModel.Get(kFirstWeight + 1).value, 0.0f);
    EXPECT_EQ(
        scales.GetCustomWeights()[1],
        static_cast<std::uint8_t>(std::min(5, static_cast<int>(mModel.Get(kFirstWeight + 1).value * 6.0f))));
    EXPECT_TRUE(mModel.Get(kScaleData).writes.empty()) << "a drag writes no mask";
    EXPECT_TRUE(mModel.Get(kSelector).writes.empty());
    SendMouse({bottom.x, kWeightY - 200}, false);
    PumpMessages(20);
    EXPECT_FLOAT_EQ(mModel.Get(kSelector).value, Scales::kCustomSelectorValue);
    EXPECT_NE(scales.GetCustomWeights()[1], 0) << "the dragged weight stays stored";
}

TEST_F(ScalesTest, WithoutASelectorTheNotesEditTheMaskAndADragPaintsThem)
{
    ScalesXml xml;
    xml.params = R"(<multiple_params param="ScaleData"/>)";
    xml.weights = 0;
    Scales& scales = Build(xml);
    EXPECT_TRUE(scales.GetWeightSliders().empty()) << "no weights at all is accepted";
    EXPECT_EQ(ButtonStates(scales), MaskBits(1)) << "the root is on even for a mask of 0";
    Show();

    Click(NoteCentre(2)); // D
    EXPECT_FLOAT_EQ(mModel.Get(kScaleData).value, 5.0f * kMaskStep);
    EXPECT_EQ(ButtonStates(scales), MaskBits(5));

    // Press on D (on) and drag across D#, E and F: they take D's state.
    SendMouse(NoteCentre(2), false);
    SendMouse(NoteCentre(2), true);
    for (int x = NoteCentre(2).x; x <= NoteCentre(5).x; x += 10)
    {
        SendMouse({x, NoteCentre(2).y}, true);
        PumpMessages(5);
    }
    SendMouse(NoteCentre(5), false);
    PumpMessages(20);
    // The release over F is no click on D: D keeps its state.
    EXPECT_FLOAT_EQ(mModel.Get(kScaleData).value, static_cast<float>(0x3D) * kMaskStep);
    EXPECT_EQ(ButtonStates(scales), MaskBits(0x3D));
    Testing::SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "scales_painted.png");
}

TEST_F(ScalesTest, DescriptionsItRefuses)
{
    struct Case
    {
        const char* what;
        ScalesXml xml;
        int scaleDataValues;
        std::string message;
    };
    ScalesXml unknown;
    unknown.attributes = R"(scales-to-use="Major,Klingon")";
    ScalesXml noB;
    noB.buttons = 11;
    ScalesXml elevenWeights;
    elevenWeights.weights = 11;
    ScalesXml fiveSteps;
    fiveSteps.weightParam = "F";
    const Case cases[] = {
        {"mask of 12 values", {}, 12, "[Scales] : ScaleData parameter has not a valid size."},
        {"unknown scale", unknown, 4096, "[Scales] : Scale Klingon does not exist"},
        {"missing note", noB, 4096, "[Scales] : component Sc_B is not a button."},
        {"eleven weights", elevenWeights, 4096,
         "[Scales] : if using weights, 12 weight sliders must be defined"},
        {"five-step weights", fiveSteps, 4096,
         "[Scales] : weights sliders must use a discrete parameter with 6 values"},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kScaleData).names = Names(c.scaleDataValues);
        EXPECT_THAT(BuildError(c.xml), HasSubstr(c.message)) << c.what;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
