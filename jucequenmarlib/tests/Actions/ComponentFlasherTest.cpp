// The component flasher built from its description on real components: the
// settings and components it refuses, and the colours its ticks write,
// driven tick by tick instead of by the clock.

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "DeclarativeCore/AttributeValue.h"
#include "DeclarativeUI/Layout/ComponentFlasher.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;

constexpr const char* kColour = "text-color";
const juce::Colour kBlack(0xFF000000u);
const juce::Colour kRed(0xFFFF0000u);

class ComponentFlasherTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    ComponentFlasherTest()
    {
        for (SmartComponent* component : {&mFirst, &mSecond})
        {
            component->SetAttribute(kColour, AttributeValue(kBlack));
            mRegistry.GetComponents()[component->getName().toStdString()] = component;
        }
    }
    ~ComponentFlasherTest() override { mBuilder.ClearActions(); }

    ComponentFlasher& Build(const std::string& attributes, const std::string& children = kBoth)
    {
        BuildActions("<actions><component-flasher title=\"flash\" " + attributes + ">" + children +
                     "</component-flasher></actions>");
        auto* action = dynamic_cast<ComponentFlasher*>(mRegistry.GetActions().at("flash")->GetSlotsPart());
        if (action == nullptr)
            throw std::runtime_error("no component flasher");
        return *action;
    }
    static juce::Colour ColourOf(const SmartComponent& component)
    {
        return component.GetAttribute(kColour).AsColour();
    }
    /// The red channel of the first component after each tick, until the timer stops.
    std::vector<int> RunRed(ComponentFlasher& flasher)
    {
        std::vector<int> reds{ColourOf(mFirst).getRed()};
        for (int tick = 0; tick < 100 && flasher.IsFlashing(); ++tick)
        {
            flasher.Tick();
            reds.push_back(ColourOf(mFirst).getRed());
        }
        return reds;
    }

    static constexpr const char* kBoth = R"(<smartcomponent title="first" flash-type="text-color"/>
        <smartcomponent title="second" flash-type="text-color"/>)";
    SmartComponent mFirst{"first"};
    SmartComponent mSecond{"second"};
};

TEST_F(ComponentFlasherTest, RefusesWhatItCannotFlash)
{
    const struct
    {
        std::string attributes;
        std::string children;
        std::string error;
    } cases[] = {
        // A rate of 0 would divide the second by 0.
        {R"(refresh-rate="0")", kBoth, "[ComponentFlasher] flash: refresh-rate must be above 0, not 0"},
        {R"(refresh-rate="-5")", kBoth, "[ComponentFlasher] flash: refresh-rate must be above 0, not -5"},
        {R"(refresh-rate="0.5")", kBoth, "[ComponentFlasher] flash: refresh-rate must be above 0, not 0"},
        {"", R"(<smartcomponent flash-type="text-color"/>)", "Attribute (title) required not defined"},
        {"", R"(<smartcomponent title="first"/>)", "Attribute (flash-type) required not defined"},
        {"", R"(<smartcomponent title="nobody" flash-type="text-color"/>)",
         "[ComponentFlasher] Unknown component nobody"},
        {"", R"(<smartcomponent title="first" flash-type="glow"/>)",
         "[ComponentFlasher] Unknown flash-type in component-flasher flash: glow"},
        {"", R"(<smartcomponent title="first" flash-type="text"/>)",
         "[ComponentFlasher] Attribute text for SmartComponent first is not a color or is read only"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf([&] { Build(entry.attributes, entry.children); }),
                    ::testing::StartsWith(entry.error))
            << entry.attributes << entry.children;
}

TEST_F(ComponentFlasherTest, ByDefaultJumpsToTheFlashAndFadesBackOverTwentyTicks)
{
    ComponentFlasher& flasher = Build("");
    EXPECT_EQ(flasher.GetTimerPeriodMs(), 50);
    flasher.StartFlash();
    EXPECT_EQ(ColourOf(mFirst), juce::Colours::white);
    EXPECT_EQ(ColourOf(mSecond), juce::Colours::white);
    const std::vector<int> reds = RunRed(flasher);
    // The start, 20 fading ticks, and the tick that stops the timer.
    ASSERT_EQ(reds.size(), 22u);
    for (std::size_t tick = 1; tick < reds.size(); ++tick)
        EXPECT_LE(reds[tick], reds[tick - 1]) << tick;
    // Half way; the colour blend truncates each channel.
    EXPECT_EQ(reds[10], 127);
    EXPECT_EQ(ColourOf(mFirst), kBlack);
    EXPECT_EQ(ColourOf(mSecond), kBlack);
}

TEST_F(ComponentFlasherTest, RisesHoldsAndFallsInTheirOwnSteps)
{
    ComponentFlasher& flasher = Build(R"(fade-in="100" hold="100" fade-out="100" flash-color="#FF0000")");
    EXPECT_EQ(flasher.GetAttributes().fadeInSteps, 2u);
    EXPECT_EQ(flasher.GetAttributes().holdSteps, 2u);
    EXPECT_EQ(flasher.GetAttributes().fadeOutSteps, 2u);
    flasher.StartFlash();
    EXPECT_THAT(RunRed(flasher), ::testing::ElementsAre(0, 127, 255, 255, 255, 127, 0, 0));
}

TEST_F(ComponentFlasherTest, AHalfTransparentFlashColourBlendsAtHalfStrength)
{
    ComponentFlasher& flasher =
        Build(R"(fade-out="50")", R"(<smartcomponent title="first" flash-type="text-color"/>
        <smartcomponent title="second" flash-type="text-color" flash-color="#80FF0000"/>)");
    flasher.StartFlash();
    EXPECT_EQ(ColourOf(mFirst), juce::Colours::white);
    EXPECT_NEAR(ColourOf(mSecond).getRed(), 128, 1);
    EXPECT_EQ(ColourOf(mSecond).getGreen(), 0);
    EXPECT_EQ(ColourOf(mSecond).getAlpha(), 255);
}

TEST_F(ComponentFlasherTest, AColourSetByAnotherPartDuringAFlashIsKept)
{
    ComponentFlasher& flasher = Build("");
    flasher.StartFlash();
    flasher.Tick();
    mSecond.SetAttribute(kColour, AttributeValue(kRed));
    RunRed(flasher);
    EXPECT_EQ(ColourOf(mSecond), kRed);
    EXPECT_EQ(ColourOf(mFirst), kBlack);
}

TEST_F(ComponentFlasherTest, FinishingAFlashRestoresEveryColourAtOnce)
{
    ComponentFlasher& flasher = Build("");
    flasher.StartFlash();
    flasher.Tick();
    flasher.StopFlash();
    EXPECT_FALSE(flasher.IsFlashing());
    EXPECT_EQ(ColourOf(mFirst), kBlack);
    EXPECT_EQ(ColourOf(mSecond), kBlack);
}

TEST_F(ComponentFlasherTest, WithoutRefreshTheColourSeenAtRegistrationComesBack)
{
    ComponentFlasher& flasher = Build(R"(refresh-comp-color-on-flash="0")");
    mFirst.SetAttribute(kColour, AttributeValue(kRed));
    flasher.StartFlash();
    RunRed(flasher);
    EXPECT_EQ(ColourOf(mFirst), kBlack);
    // One component alone always starts from its present colour.
    mFirst.SetAttribute(kColour, AttributeValue(kRed));
    flasher.FlashComponent(&mFirst);
    RunRed(flasher);
    EXPECT_EQ(ColourOf(mFirst), kRed);
    EXPECT_EQ(ColourOf(mSecond), kBlack);
}

TEST_F(ComponentFlasherTest, ADestroyedComponentLeavesTheFlash)
{
    auto third = std::make_unique<SmartComponent>("third");
    third->SetAttribute(kColour, AttributeValue(kBlack));
    mRegistry.GetComponents()["third"] = third.get();
    ComponentFlasher& flasher = Build("", R"(<smartcomponent title="third" flash-type="text-color"/>)");
    flasher.StartFlash();
    SmartComponent* gone = third.get();
    mRegistry.GetComponents().erase("third");
    third.reset();
    EXPECT_FALSE(flasher.IsRegistered(gone));
    flasher.Tick();
    flasher.StopFlash();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// The flash as it is painted: a swatch in a window, its background flashed.
TEST_F(ComponentFlasherTest, TheFlashIsPaintedAndFadesBackOnScreen)
{
    constexpr const char* kBackground = "bg-color";
    SmartComponent swatch("swatch");
    swatch.SetAttribute(kBackground, AttributeValue(kBlack));
    swatch.setBounds(10, 10, 40, 40);
    mRoot->addAndMakeVisible(swatch);
    mRoot->setBounds(0, 0, 60, 60);
    mRoot->addToDesktop(0);
    mRoot->setVisible(true);
    mRegistry.GetComponents()["swatch"] = &swatch;
    ComponentFlasher& flasher = Build(R"(fade-out="100" flash-color="#FF0000")",
                                      R"(<smartcomponent title="swatch" flash-type="bg-color"/>)");
    const auto pixel = [this]
    {
        const juce::Image shot = mRoot->createComponentSnapshot(mRoot->getLocalBounds());
        return shot.getPixelAt(30, 30);
    };
    EXPECT_EQ(pixel().getRed(), 0);
    flasher.StartFlash();
    const juce::Image flashed = mRoot->createComponentSnapshot(mRoot->getLocalBounds());
    // Left for a person to look at, where the other tests leave theirs.
    const std::filesystem::path pictures = std::filesystem::current_path() / "pictures";
    std::filesystem::create_directories(pictures);
    juce::File picture(juce::String((pictures / "component_flasher.png").string()));
    picture.deleteFile();
    {
        juce::FileOutputStream out(picture);
        juce::PNGImageFormat().writeImageToStream(flashed, out);
    }
    EXPECT_EQ(flashed.getPixelAt(30, 30), kRed);
    // Outside the swatch nothing flashes.
    EXPECT_NE(flashed.getPixelAt(5, 5), kRed);
    flasher.Tick();
    EXPECT_NEAR(pixel().getRed(), 127, 1);
    flasher.Tick();
    EXPECT_EQ(pixel(), kBlack);
    mRoot->removeFromDesktop();
    mRoot->removeChildComponent(&swatch);
    mBuilder.ClearActions();
    mRegistry.GetActions().clear();
    mRegistry.GetComponents().erase("swatch");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
