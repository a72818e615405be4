// Layouts built from their descriptions on a row of real components: the
// lengths they compute, what they follow, the descriptions they refuse; the
// animated forms moved by hand on the test's clock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "DeclarativeCore/ComponentScales.h"
#include "actions/ComponentAnimator.h"
#include "actions/Layout.h"
#include "actions/LayoutAnimations.h"
#include "actions/TabbedGroup.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SignalSlotEntry;
using DeclarativeUI::SmartComponent;
using ::testing::ElementsAre;
using ::testing::StartsWith;

constexpr std::int64_t kNanosPerMs = 1000000;

class LayoutTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    LayoutTest()
    {
        mRow.setBounds(0, 0, 300, 40);
        mRow.setVisible(true);
        mRegistry.GetComponents()["row"] = &mRow;
        mRegistry.GetComponents()["View Component"] = mRoot.get();
        for (const char* name : {"a", "b", "c"})
            AddItem(name, 100);
    }
    ~LayoutTest() override
    {
        mActions.clear();
        mRegistry.GetComponents().clear();
    }

    SmartComponent& AddItem(const std::string& name, int width)
    {
        SmartComponent* child = mRow.AddSmartChild(std::make_unique<SmartComponent>(name));
        child->setBounds(0, 0, width, 40);
        child->mDeclaredBounds = child->getBounds();
        child->setVisible(true);
        mRegistry.GetComponents()[name] = child;
        return *child;
    }
    SmartComponent& Item(const std::string& name) { return *Component(name); }
    void Widths(std::initializer_list<int> widths)
    {
        int index = 0;
        for (const int width : widths)
            mRow.GetSmartChildAt(static_cast<std::size_t>(index++))->setSize(width, 40);
    }

    template <class Action = Layout>
    Action& Build(const std::string& attributes, const std::string& items, const std::string& tag = "layout")
    {
        const std::string component =
            attributes.find("component=") == std::string::npos ? " component=\"row\" " : " ";
        Node& element = Parse("<" + tag + component + attributes + ">" + items + "</" + tag + ">");
        mActions.push_back(mBuilder.CreateAction(element, tag, "lay" + std::to_string(mActions.size())));
        auto* action = dynamic_cast<Action*>(mActions.back().get());
        if (action == nullptr)
            throw std::runtime_error("not the expected layout");
        if (auto* animated = dynamic_cast<LayoutAnimations*>(action))
            animated->SetClock([this] { return mNowMs * kNanosPerMs; });
        return *action;
    }
    template <class Action = Layout>
    Action& Loaded(const std::string& attributes, const std::string& items, const std::string& tag = "layout")
    {
        Action& action = Build<Action>(attributes, items, tag);
        action.onAllGUILoaded();
        return action;
    }
    /// Ticks after the clock moved on by ms.
    void TickAfter(LayoutAnimations& layout, int ms)
    {
        mNowMs += ms;
        layout.Tick();
    }

    static std::string Items(std::initializer_list<const char*> names, const std::string& extra = "")
    {
        std::string items;
        for (const char* name : names)
            items += std::string("<smartcomponent title=\"") + name + "\" " + extra + "/>";
        return items;
    }
    std::vector<int> Xs() { return {Item("a").getX(), Item("b").getX(), Item("c").getX()}; }
    std::vector<int> Ws() { return {Item("a").getWidth(), Item("b").getWidth(), Item("c").getWidth()}; }

    SmartComponent mRow{"row"};
    std::vector<std::unique_ptr<DeclarativeUI::ISmartComponentListener>> mActions;
    std::int64_t mNowMs = 1000;
};

TEST_F(LayoutTest, FlexibleItemsShareTheLayoutsLength)
{
    mRow.setSize(800, 40);
    Widths({100, 100, 200});
    Loaded(R"(horizontal="1" fixed-width="1")", Items({"a", "b", "c"}));
    EXPECT_THAT(Ws(), ElementsAre(200, 200, 400));
    EXPECT_THAT(Xs(), ElementsAre(0, 200, 400));
    EXPECT_EQ(mRow.getWidth(), 800);
}

TEST_F(LayoutTest, AHiddenItemKeepsItsShareButTakesNoRoom)
{
    mRow.setSize(800, 40);
    Widths({100, 100, 200});
    Item("b").setVisible(false);
    Loaded(R"(horizontal="1" fixed-width="1")", Items({"a", "b", "c"}));
    EXPECT_EQ(Item("c").getX(), Item("a").getRight());
    EXPECT_EQ(Item("a").getWidth() + Item("c").getWidth(), 800);
    EXPECT_GT(Item("b").getWidth(), 200);
}

TEST_F(LayoutTest, BoundsAreInUnscaledPixels)
{
    const struct
    {
        float scale;
        int width;
    } cases[] = {{1.0f, 150}, {2.0f, 300}};
    for (const auto& entry : cases)
    {
        DeclarativeUI::ComponentScales scales;
        scales.mComponentScale = entry.scale;
        Item("a").SetComponentScales(&scales);
        mRow.setSize(800, 40);
        Widths({300, 100, 100});
        Loaded(R"(horizontal="1" fixed-width="1")",
               R"(<smartcomponent title="a" max-length="150"/><smartcomponent title="b"/>)");
        EXPECT_EQ(Item("a").getWidth(), entry.width) << entry.scale;
        mActions.clear();
        Item("a").SetComponentScales(nullptr);
    }
}

TEST_F(LayoutTest, ResizingAnItemOfAFixedLayoutTakesFromTheOthersInProportion)
{
    mRow.setSize(800, 40);
    Widths({100, 100, 200});
    Loaded(R"(horizontal="1" fixed-width="1")", Items({"a", "b", "c"}));
    Item("b").setSize(250, 40);
    EXPECT_EQ(Item("b").getWidth(), 250);
    EXPECT_NEAR(Item("a").getWidth(), 183, 1);
    EXPECT_NEAR(Item("c").getWidth(), 367, 1);
    EXPECT_EQ(Item("a").getWidth() + Item("b").getWidth() + Item("c").getWidth(), 800);
    EXPECT_THAT(Xs(), ElementsAre(0, Item("a").getRight(), Item("b").getRight()));
}

TEST_F(LayoutTest, AFreeLayoutFollowsItsItemsSizesAndVisibility)
{
    Layout& layout = Loaded(R"(horizontal="1")", Items({"a", "b", "c"}));
    EXPECT_EQ(mRow.getWidth(), 300);
    Item("b").setSize(150, 40);
    EXPECT_THAT(Xs(), ElementsAre(0, 100, 250));
    EXPECT_EQ(mRow.getWidth(), 350);
    Item("a").setVisible(false);
    EXPECT_EQ(Item("b").getX(), 0);
    EXPECT_EQ(mRow.getWidth(), 250);
    // An index past the items is ignored.
    SignalSlotEntry entry;
    ASSERT_TRUE(layout.GetSlot(Layout::kResizeEndSlot, entry));
    boost::any_cast<std::function<void(int)>>(entry.mValue)(5);
    EXPECT_EQ(mRow.getWidth(), 250);
}

TEST_F(LayoutTest, FixedSizesOfTheLayoutComponent)
{
    // A vertical layout with a fixed height keeps its size whatever its items.
    mRow.setSize(100, 300);
    Widths({100, 100, 100});
    Loaded(R"(fixed-height="1")", Items({"a", "b", "c"}, R"(fixed-length="1")"));
    Item("a").setSize(100, 90);
    EXPECT_EQ(mRow.getHeight(), 300);
    mActions.clear();
    // A horizontal layout with a fixed width takes the height of its tallest visible item.
    mRow.setSize(500, 40);
    Item("a").setSize(100, 70);
    Loaded(R"(horizontal="1" fixed-width="1")", Items({"a", "b", "c"}, R"(fixed-length="1")"));
    EXPECT_EQ(mRow.getWidth(), 500);
    EXPECT_EQ(mRow.getHeight(), 70);
}

TEST_F(LayoutTest, RefusesBadDescriptions)
{
    const struct
    {
        std::string attributes;
        std::string items;
        std::string error;
    } cases[] = {
        {R"(component="ghost")", "", "The layout component ghost has not been found."},
        {R"(tabbed-group="later")", "", "[LAYOUT] The tabbed group later has not been found."},
        {"", "<button/>", "[LAYOUT] Unknown node button"},
        {"", "<smartcomponent/>", "Attribute (title) required not defined"},
        {"", R"(<smartcomponent title="View Component"/>)",
         "The layout child component View Component has not been found. Must be a DIRECT child of layout "
         "component row"},
        {"", R"(<smartcomponent title="a" fixed-width="1"/>)",
         "Can't have items with fixed-width in a vertical layout."},
        {R"(horizontal="1")", R"(<smartcomponent title="a" fixed-height="1"/>)",
         "Can't have items with fixed-height in an horizontal layout."},
        {"", R"(<smartcomponent title="a" min-width="1"/>)",
         "Can't have items with min-width in a vertical layout."},
        {R"(horizontal="1")", R"(<smartcomponent title="a" min-height="1"/>)",
         "Can't have items with min-height in an horizontal layout."},
        {"", R"(<smartcomponent title="a" keep-ratio="1" min-length="10"/>)",
         "Layout item  a: can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")"},
        {"", R"(<smartcomponent title="a" keep-ratio="1" fixed-length="1"/>)",
         "Layout item  a: can't have both"},
        {R"(horizontal="1")", R"(<smartcomponent title="a" min-width="x1"/>)", "Unknown constant"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf([&] { Build(entry.attributes, entry.items); }), StartsWith(entry.error))
            << entry.items;
    EXPECT_THAT(ErrorOf([&] { Build("", R"(<smartcomponent title="a" keep-ratio="1" min-length="0"/>)"); }),
                ::testing::IsEmpty());
    // In a hosted view the layout is inert, whatever its component.
    mRegistry.SetHosted(true);
    EXPECT_EQ(Build(R"(component="ghost" ignore-if-hosted="1")", "").GetLayoutComponent(), nullptr);
    EXPECT_THAT(ErrorOf([&] { Build(R"(component="ghost")", ""); }),
                StartsWith("The layout component ghost"));
}

TEST_F(LayoutTest, AnAnimatedLayoutGlidesItsItemsOnTheClock)
{
    auto& layout = Loaded<AnimatedLayout>(
        R"(horizontal="1")",
        Items({"a"}) + R"(<smartcomponent title="b" time-ms="500" nb-step="10"/>)" + Items({"c"}),
        "animated-layout");
    EXPECT_EQ(layout.GetTimeMs(), 500);
    EXPECT_THAT(Xs(), ElementsAre(0, 100, 200));
    // The first item changes at once; the others move.
    Item("a").setSize(200, 40);
    EXPECT_EQ(Item("a").getWidth(), 200);
    EXPECT_THAT(Xs(), ElementsAre(0, 100, 200));
    EXPECT_TRUE(layout.IsRunning());
    // Growing applies at once.
    EXPECT_EQ(mRow.getWidth(), 400);
    layout.Tick();
    TickAfter(layout, 250);
    EXPECT_THAT(Xs(), ElementsAre(0, 150, 250));
    TickAfter(layout, 250);
    EXPECT_THAT(Xs(), ElementsAre(0, 200, 300));
    EXPECT_TRUE(layout.IsRunning());
    TickAfter(layout, 1);
    EXPECT_FALSE(layout.IsRunning());
    EXPECT_TRUE(layout.GetAnimations().empty());

    // Shrinking waits for the move to finish.
    Item("a").setSize(50, 40);
    EXPECT_EQ(mRow.getWidth(), 400);
    layout.Tick();
    TickAfter(layout, 501);
    EXPECT_THAT(Xs(), ElementsAre(0, 50, 150));
    EXPECT_EQ(mRow.getWidth(), 250);
}

TEST_F(LayoutTest, AnAnimatedLayoutOfATabbedGroupHidesPagesWhenTheMovesEnd)
{
    SmartComponent& elsewhere = AddItem("elsewhere", 10);
    BuildActions(
        R"(<actions><tabbed_group title="tabs"><controller component="b"/><controller component="c"/>)"
        R"(<controller component="elsewhere"/></tabbed_group></actions>)");
    auto& layout =
        Loaded<AnimatedLayout>(R"(horizontal="1" tabbed-group="tabs")",
                               Items({"a", "b", "c"}, R"(time-ms="100" nb-step="10")"), "animated-layout");
    EXPECT_THAT(Xs(), ElementsAre(0, 100, 200));
    auto* tabs = dynamic_cast<TabbedGroup*>(mRegistry.GetActions().at("tabs")->GetSignalsPart());
    ASSERT_NE(tabs, nullptr);
    tabs->SetActivePage(1, false);
    // b is held visible while c glides into its place.
    EXPECT_TRUE(Item("b").isVisible());
    EXPECT_TRUE(layout.IsRunning());
    layout.Tick();
    TickAfter(layout, 101);
    EXPECT_EQ(Item("c").getX(), 100);
    EXPECT_FALSE(layout.IsRunning());
    EXPECT_FALSE(Item("b").isVisible());
    // A switch that moves nothing hides the page at once.
    tabs->SetActivePage(2, false);
    EXPECT_FALSE(layout.IsRunning());
    EXPECT_FALSE(Item("c").isVisible());
    EXPECT_TRUE(elsewhere.isVisible());
    mActions.clear();
    mBuilder.ClearActions();
}

TEST_F(LayoutTest, TheBuilderListsTheLayoutsOfTheLastActionsElement)
{
    BuildActions(R"(<actions><layout title="first" component="row" horizontal="1">)" + Items({"a", "b"}) +
                 R"(</layout><tabbed_group title="tabs"><controller component="c"/></tabbed_group>)"
                 R"(<animated-layout title="second" component="row" horizontal="1">)" +
                 Items({"a", "b", "c"}, R"(time-ms="100" nb-step="10")") + "</animated-layout></actions>");
    const auto titled = [this](const std::string& title)
    {
        return dynamic_cast<DeclarativeUI::ISmartComponentListener*>(
            mRegistry.GetActions().at(title)->GetSlotsPart());
    };
    ASSERT_EQ(mBuilder.GetLayouts().size(), 2u);
    EXPECT_EQ(mBuilder.GetLayouts()[0], titled("first"));
    EXPECT_EQ(mBuilder.GetLayouts()[1], titled("second"));
    EXPECT_NE(dynamic_cast<AnimatedLayout*>(mBuilder.GetLayouts()[1]), nullptr);
    // A later actions element starts a list of its own; clearing the actions empties it.
    BuildActions(R"(<actions><layout title="third" component="row">)" + Items({"c"}) + "</layout></actions>");
    ASSERT_EQ(mBuilder.GetLayouts().size(), 1u);
    EXPECT_EQ(mBuilder.GetLayouts()[0], titled("third"));
    BuildActions("<actions/>");
    EXPECT_TRUE(mBuilder.GetLayouts().empty());
    mBuilder.ClearActions();
    EXPECT_TRUE(mBuilder.GetLayouts().empty());
}

TEST_F(LayoutTest, AComponentAnimatorTogglesBetweenItsTwoPositions)
{
    mRow.setSize(200, 40);
    auto& animator = Build<ComponentAnimator>(
        R"(horizontal="1")",
        R"(<smartcomponent title="a" time-ms="500" nb-step="10" initial-pos-x="0" final-pos-x="0.5"/>)",
        "component-animator");
    SignalSlotEntry entry;
    ASSERT_TRUE(animator.GetSlot(ComponentAnimator::kAnimateSlot, entry));
    auto animate = boost::any_cast<std::function<void()>>(entry.mValue);
    animate();
    animator.Tick();
    TickAfter(animator, 100);
    EXPECT_EQ(Item("a").getX(), 20);
    // Again: back from where it is, as long as it had run.
    animate();
    TickAfter(animator, 50);
    EXPECT_EQ(Item("a").getX(), 10);
    TickAfter(animator, 50);
    EXPECT_EQ(Item("a").getX(), 0);
    TickAfter(animator, 1);
    EXPECT_FALSE(animator.IsRunning());

    // Near its initial position it goes to the final one; farther, it first
    // jumps to the final position and returns.
    const struct
    {
        int startX;
        int firstX;
        int endX;
    } cases[] = {{5, 5, 100}, {10, 10, 100}, {11, 100, 0}};
    for (const auto& step : cases)
    {
        Item("a").setTopLeftPosition(step.startX, 0);
        animate();
        EXPECT_EQ(Item("a").getX(), step.firstX) << step.startX;
        animator.Tick();
        TickAfter(animator, 501);
        EXPECT_EQ(Item("a").getX(), step.endX) << step.startX;
    }
}

// The positions are read as the builder reads numbers: one that no float
// holds, or that is not a number, is refused naming it.
TEST_F(LayoutTest, AComponentAnimatorRefusesAPositionNoFloatHolds)
{
    mRow.setSize(200, 40);
    const struct
    {
        const char* attribute;
        const char* error;
    } cases[] = {
        {R"(final-pos-x="1000000000000000000000 * 1000000000000000000")", "attribute final-pos-x too big: "},
        {R"(initial-pos-y="0/0")", "attribute initial-pos-y is not a number"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf(
                        [&]
                        {
                            Build<ComponentAnimator>(
                                R"(horizontal="1")",
                                std::string(R"(<smartcomponent title="a" time-ms="500" nb-step="10" )") +
                                    entry.attribute + "/>",
                                "component-animator");
                        }),
                    ::testing::HasSubstr(entry.error))
            << entry.attribute;
}

TEST_F(LayoutTest, AnimatedFormsReadOnlyTheirItems)
{
    // The expansion of a plain layout passes "attribute" children over; the
    // animated forms read their children as they stand.
    EXPECT_THAT(
        ErrorOf([&] { Build<AnimatedLayout>("", "<attribute/>", "animated-layout"); }),
        StartsWith("[LAYOUT] Unknown node attribute(Quenmar::JuceQuenmarLib::AnimatedLayout::Create"));
    EXPECT_THAT(ErrorOf([&] { Build<ComponentAnimator>("", "<attribute/>", "component-animator"); }),
                StartsWith("[ComponentAnimator] Unknown node attribute"));
    EXPECT_THAT(ErrorOf([&] { Build("", "<attribute/>"); }), ::testing::IsEmpty());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
