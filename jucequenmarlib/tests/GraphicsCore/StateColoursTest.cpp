#include "graphics/StateColours.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "GraphicsTestSupport.h"
#include "basictools/tests/ExceptionTestSupport.h"

namespace
{

using Quenmar::JuceQuenmarLib::ReadColourAttribute;
using Quenmar::JuceQuenmarLib::StateColours;
using Quenmar::Testing::Element;
using Quenmar::Testing::MakeRegistry;
using Quenmar::Testing::SShared;
using Quenmar::Testing::ThrownMessage;

const juce::Colour kOwnersDefault(0xFF010203);

StateColours Read(const Element& element, const SShared& shared, juce::Component* owner)
{
    StateColours colours;
    colours.mNormal = kOwnersDefault;
    colours.InitFromXML("color", element.Get(), element.Style(), shared, owner);
    return colours;
}

TEST(StateColoursTest, VariantsAreReadFromTheNodeThenItsStyle)
{
    const SShared shared = MakeRegistry(true);
    juce::Component owner;

    const StateColours hoverOnly = Read(Element("hover-color=\"ACCENT\""), shared, &owner);
    EXPECT_EQ(kOwnersDefault, hoverOnly.mNormal) << "an absent colour keeps the owner's default";
    EXPECT_TRUE(hoverOnly.mHasHover);
    EXPECT_EQ(juce::Colour(0xFF112233), hoverOnly.mHover);
    EXPECT_FALSE(hoverOnly.mHasDisabled);
    EXPECT_EQ(&owner, hoverOnly.mOwner);

    const StateColours mixed =
        Read(Element("hover-color=\"blue\"", "color=\"HALF/50\" disable-color=\"grey\" hover-color=\"red\""),
             shared, &owner);
    EXPECT_EQ(juce::Colour(0x40FF0000), mixed.mNormal);
    EXPECT_EQ(juce::Colours::blue, mixed.mHover);
    EXPECT_TRUE(mixed.mHasDisabled);
    EXPECT_EQ(juce::Colours::grey, mixed.mDisabled);

    StateColours again = mixed;
    again.InitFromXML("color", Element("").Get(), nullptr, shared, nullptr);
    EXPECT_FALSE(again.mHasHover) << "a later read without variants clears their flags";
    EXPECT_FALSE(again.mHasDisabled);
    EXPECT_EQ(mixed.mNormal, again.mNormal);
}

TEST(StateColoursTest, BadInputFails)
{
    const SShared shared = MakeRegistry(true);
    EXPECT_EQ("Attribute color malformed bleu",
              ThrownMessage([&] { Read(Element("disable-color=\"bleu\""), shared, nullptr); }));
    EXPECT_EQ("Node null when accessing to attribute color",
              ThrownMessage(
                  [&]
                  {
                      StateColours colours;
                      colours.InitFromXML("color", nullptr, nullptr, shared, nullptr);
                  }));
}

TEST(StateColoursTest, ColourToDrawFollowsTheOwnersState)
{
    const SShared shared = MakeRegistry(true);
    juce::Component parent;
    juce::Component owner;
    parent.addChildComponent(owner);
    const StateColours all =
        Read(Element("color=\"red\" hover-color=\"green\" disable-color=\"grey\""), shared, &owner);
    const StateColours normalOnly = Read(Element("color=\"red\""), shared, &owner);
    StateColours ownerless = all;
    ownerless.mOwner = nullptr;

    EXPECT_EQ(StateColours::kColourWithoutOwner, ownerless.GetColourToDraw(true));
    EXPECT_EQ(juce::Colours::red, all.GetColourToDraw(false));
    EXPECT_EQ(juce::Colours::green, all.GetColourToDraw(true));
    EXPECT_EQ(juce::Colours::red, normalOnly.GetColourToDraw(true));

    parent.setEnabled(false);
    EXPECT_EQ(juce::Colours::grey, all.GetColourToDraw(true)) << "disabled through the parent";
    EXPECT_EQ(juce::Colours::red, normalOnly.GetColourToDraw(false));
    StateColours hoverNoDisabled = all;
    hoverNoDisabled.mHasDisabled = false;
    EXPECT_EQ(juce::Colours::green, hoverNoDisabled.GetColourToDraw(true));
    parent.setEnabled(true);
    owner.setEnabled(false);
    EXPECT_EQ(juce::Colours::grey, all.GetColourToDraw(false));
}

TEST(StateColoursTest, SingleColourAttributeWithDefault)
{
    const SShared shared = MakeRegistry(true);
    const Element element("trace-color=\"mix(red,blue,1)\"", "grid-color=\"ACCENT\"");
    EXPECT_EQ(juce::Colours::blue, ReadColourAttribute("trace-color", element.Get(), element.Style(), shared,
                                                       juce::Colours::white));
    EXPECT_EQ(juce::Colour(0xFF112233), ReadColourAttribute("grid-color", element.Get(), element.Style(),
                                                            shared, juce::Colours::white));
    EXPECT_EQ(juce::Colours::white,
              ReadColourAttribute("grid-color", element.Get(), nullptr, shared, juce::Colours::white));
}

} // namespace
