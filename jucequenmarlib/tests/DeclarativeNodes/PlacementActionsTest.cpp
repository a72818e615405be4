// The positioners: layouts applied by number or by a parameter, and a
// component kept against a side of another.

#include <gmock/gmock.h>

#include "ActionTestSupport.h"
#include "actions/Positionner.h"
#include "actions/RelativePositionner.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

using ::testing::HasSubstr;

constexpr const char* kPanel = R"(<components>
    <component title="panel" x="0" y="0" w="400" h="300">
      <component title="a" x="10" y="30" w="40" h="20"/>
      <component title="b" x="60" y="30" w="40" h="20"/>
    </component>
  </components>)";

class PositionnerTest : public ActionTest
{
protected:
    PositionnerTest() { BuildComponents(kPanel); }

    Positionner& Build(const std::string& action)
    {
        BuildActions("<actions>" + action + "</actions>");
        return ActionNamed<Positionner>("pos");
    }
};

constexpr const char* kTwoLayouts = R"(<positionner title="pos" parent="panel">
    <layout name="wide"><component name="a" center-x="100" y="PH - 20"/><component name="b" hide="1"/></layout>
    <layout name="kept"><component name="a"/></layout>
    <layout name="empty"/>
    <layouts><item name="wide"/><item name="kept"/><item name="wide"/><item name="empty"/></layouts>
  </positionner>)";

TEST_F(PositionnerTest, UseLayoutPlacesByFractionsOfTheParentAndIgnoresNumbersWithoutLayout)
{
    Positionner& positionner = Build(kTwoLayouts);
    Sender sender;
    ASSERT_TRUE(sender.Connect("Int", positionner, Positionner::kUseLayoutSlot));
    SmartComponent& a = *Component("a");
    SmartComponent& b = *Component("b");

    // centre 100 of a 40 wide component: left 80 of 400, top 280 of 300.
    sender.mInt(0);
    EXPECT_EQ(a.getBounds(), juce::Rectangle<int>(80, 280, 40, 20));
    EXPECT_FALSE(b.GetWantedVisible());

    // Out of range and "empty": nothing moves.
    a.setTopLeftPosition(1, 2);
    for (const int number : {-1, 4, 3})
    {
        sender.mInt(number);
        EXPECT_EQ(a.getPosition(), juce::Point<int>(1, 2)) << number;
    }

    // The same layout under two numbers; fractions follow a resized parent.
    Component("panel")->setSize(800, 600);
    sender.mInt(2);
    EXPECT_EQ(a.getPosition(), juce::Point<int>(160, 560));
    // "kept": the position a had when the positioner was built, proportionally.
    sender.mInt(1);
    EXPECT_EQ(a.getPosition(), juce::Point<int>(20, 60));
}

TEST_F(PositionnerTest, DescriptionErrorsNameTheirFault)
{
    struct Case
    {
        const char* action;
        const char* message;
    };
    const Case cases[] = {
        {R"(<positionner title="pos"><layouts/></positionner>)", "Attribute (parent) required not defined"},
        {R"(<positionner title="pos" parent="ghost"><layouts/></positionner>)",
         "pos: Component ghost not found."},
        {R"(<positionner title="pos" parent="panel"><layout name="l"/><layout name="l"/><layouts/></positionner>)",
         "[Positionner] pos - layout l already found(Quenmar::JuceQuenmarLib::Positionner::Create:"},
        // The repeated name is refused before the layout's components are read.
        {R"(<positionner title="pos" parent="panel"><layout name="l"/><layout name="l"><component name="zz"/></layout><layouts/></positionner>)",
         "[Positionner] pos - layout l already found(Quenmar::JuceQuenmarLib::Positionner::Create:"},
        {R"(<positionner title="pos" parent="panel"><layout name="l"><component name="a"/><component name="a"/></layout><layouts/></positionner>)",
         "[Positionner] pos - layout l - component a already "
         "found(Quenmar::JuceQuenmarLib::Positionner::Create:"},
        {R"(<positionner title="pos" parent="panel"><layout name="l"><component name="zz"/></layout><layouts/></positionner>)",
         "Component zz not found for Positionner pos(Quenmar::JuceQuenmarLib::Positionner::Create:"},
        {R"(<positionner title="pos" parent="panel"><layout name="l"/></positionner>)",
         "Node (layouts) required not defined "},
        {R"(<positionner title="pos" parent="panel"><layout name="l"/><layouts><item name="m"/></layouts></positionner>)",
         "[Positionner] pos - layout m not found(Quenmar::JuceQuenmarLib::Positionner::Positionner:"},
        {R"(<positionner title="pos" parent="panel" param="5"><layout name="l"/><layouts><item name="l"/><item name="l"/></layouts></positionner>)",
         "[Positionner] pos : expected 3 layouts "
         "children(Quenmar::JuceQuenmarLib::PositionnerControlled::PositionnerControlled:"},
        {R"(<positionner title="pos" parent="panel" param="6"><layout name="l"/><layouts><item name="l"/></layouts></positionner>)",
         "[Positionner] pos : associated parameter should be "
         "discrete(Quenmar::JuceQuenmarLib::PositionnerControlled::PositionnerControlled:"},
    };
    mModel.Add(5, "Three").names = {"x", "y", "z"};
    mModel.Add(6, "Continuous");
    for (const Case& c : cases)
        EXPECT_THAT(ErrorOf([&] { BuildActions(std::string("<actions>") + c.action + "</actions>"); }),
                    HasSubstr(c.message))
            << c.action;
}

TEST_F(PositionnerTest, ControlledPositionnerFollowsItsParameterAndHasNoSlot)
{
    JuceQuenmarLib::Testing::FakeParam& mode = mModel.Add(5, "Mode");
    mode.names = {"wide", "kept"};
    Positionner& positionner = Build(R"(<positionner title="pos" parent="panel" param="5">
        <layout name="wide"><component name="a" x="PW / 2" y="0"/></layout>
        <layout name="kept"><component name="a" x="0" y="0"/></layout>
        <layouts><item name="wide"/><item name="kept"/></layouts>
      </positionner>)");
    EXPECT_NE(dynamic_cast<PositionnerControlled*>(&positionner), nullptr);
    SmartComponent& a = *Component("a");

    mBuilder.NotifyActionsAllGuiLoaded();
    EXPECT_EQ(a.getPosition(), juce::Point<int>(200, 0));
    mModel.SetFromHost(5, 1.0f);
    EXPECT_EQ(a.getPosition(), juce::Point<int>(0, 0));
    mModel.SetFromHost(5, 0.0f);
    Component("panel")->setSize(200, 300);
    EXPECT_EQ(a.getPosition(), juce::Point<int>(100, 0));

    Sender sender;
    EXPECT_FALSE(sender.Connect("Int", positionner, Positionner::kUseLayoutSlot));
}

class RelativePositionnerTest : public ActionTest
{
protected:
    RelativePositionnerTest()
    {
        BuildComponents(R"(<components>
            <component title="ref" x="100" y="100" w="60" h="40"/>
            <component title="moved" x="0" y="0" w="30" h="20"/>
            <component title="cond" x="300" y="0" w="10" h="10"/>
          </components>)");
    }
    RelativePositionner& Build(const std::string& action)
    {
        BuildActions("<actions>" + action + "</actions>");
        return ActionNamed<RelativePositionner>("rel");
    }
};

TEST_F(RelativePositionnerTest, PlacesAgainstEachSideWithOffsetAndAdaptedSize)
{
    struct Case
    {
        const char* attributes;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        // 100 + 40 + round(20 x 0.5)
        {R"(direction="bottom" offset="0.5")", {0, 150, 30, 20}},
        {R"(direction="top")", {0, 80, 30, 20}},
        {R"(direction="top" offset="0.25")", {0, 85, 30, 20}},
        {R"(direction="top" adapt_size="1")", {100, 80, 60, 20}},
        {R"(direction="left" offset="0.5")", {85, 0, 30, 20}},
        {R"(direction="right" adapt_size="true")", {160, 100, 30, 40}},
    };
    int round = 0;
    for (const Case& c : cases)
    {
        Component("moved")->setBounds(0, 0, 30, 20);
        const std::string title = "rel" + std::to_string(round++);
        BuildActions(std::string("<actions><relative-positionner title=\"") + title +
                     R"(" comp="moved" reference_comp="ref" )" + c.attributes + "/></actions>");
        ActionNamed<RelativePositionner>(title).Reposition();
        EXPECT_EQ(Component("moved")->getBounds(), c.expected) << c.attributes;
        mBuilder.ClearActions();
    }
}

TEST_F(RelativePositionnerTest, FirstConditionThatHoldsWinsAndWatchedChangesRepositionAtOnce)
{
    SmartComponent& cond = *Component("cond");
    cond.setVisible(false);
    RelativePositionner& positionner = Build(R"(<relative-positionner title="rel" comp="moved">
        <condition reference_comp="ref" if_comp="cond" direction="right"/>
        <condition reference_comp="ref" direction="bottom"/>
      </relative-positionner>)");
    mBuilder.NotifyActionsAllGuiLoaded();
    SmartComponent& moved = *Component("moved");
    EXPECT_EQ(moved.getPosition(), juce::Point<int>(0, 140));

    cond.setVisible(true);
    EXPECT_EQ(moved.getPosition(), juce::Point<int>(160, 140));
    // Moving the reference moves the placed component with it.
    Component("ref")->setTopLeftPosition(10, 10);
    EXPECT_EQ(moved.getPosition(), juce::Point<int>(70, 140));

    // The reference's visibility is adopted; a hidden component keeps its place.
    Component("ref")->setVisible(false);
    EXPECT_FALSE(moved.GetWantedVisible());
    EXPECT_EQ(moved.getPosition(), juce::Point<int>(70, 140));

    // Once a watched component is gone the positioner does nothing.
    Sender sender;
    ASSERT_TRUE(sender.Connect("Void", positionner, RelativePositionner::kRepositionSlot));
    mRegistry.GetComponents().erase("cond");
    mRoot->DeleteSmartChild(&cond);
    EXPECT_TRUE(positionner.IsCleared());
    moved.setTopLeftPosition(5, 5);
    sender.mVoid();
    EXPECT_EQ(moved.getPosition(), juce::Point<int>(5, 5));
}

TEST_F(RelativePositionnerTest, AdaptVisibilityOffLeavesVisibilityAlone)
{
    Build(
        R"(<relative-positionner title="rel" comp="moved" reference_comp="ref" direction="bottom" adapt_visibility="0"/>)");
    Component("ref")->setVisible(false);
    EXPECT_TRUE(Component("moved")->GetWantedVisible());
    EXPECT_EQ(Component("moved")->getPosition(), juce::Point<int>(0, 140));
}

TEST_F(RelativePositionnerTest, DescriptionErrorsNameTheirFault)
{
    struct Case
    {
        const char* action;
        const char* message;
    };
    const Case cases[] = {
        {R"(<relative-positionner title="rel"/>)", "Attribute (comp) required not defined"},
        {R"(<relative-positionner title="rel" comp="zz"/>)",
         "Component zz not found for Positionner rel(Quenmar::JuceQuenmarLib::RelativePositionner::Create:"},
        {R"(<relative-positionner title="rel" comp="moved" reference_comp="ref" direction="Top"/>)",
         "Direction Top unknown for Positionner rel(Quenmar::JuceQuenmarLib::GetInfo:"},
        {R"(<relative-positionner title="rel" comp="moved"><condition offset="1"/></relative-positionner>)",
         "reference_comp is mandatory for repositionner rel(Quenmar::JuceQuenmarLib::GetInfo:"},
        {R"(<relative-positionner title="rel" comp="moved" if_comp="nope"/>)",
         "Component nope not found for Positionner rel(Quenmar::JuceQuenmarLib::GetInfo:"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(ErrorOf([&] { BuildActions(std::string("<actions>") + c.action + "</actions>"); }),
                    HasSubstr(c.message))
            << c.action;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
