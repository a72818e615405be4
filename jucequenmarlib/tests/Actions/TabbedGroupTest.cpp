// Tabbed groups built from their descriptions: page switching by slots, tabs
// and a parameter, the one-page toggle, the starting page, the descriptions
// they refuse, and the resizable and sliding forms.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "actions/ResizableTabbedGroup.h"
#include "actions/SlidingTabbedGroupControlled.h"
#include "actions/TabbedGroup.h"
#include "actions/TabbedGroupControlled.h"
#include "widgets/BlurableComponent.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SignalSlotEntry;
using DeclarativeUI::SmartComponent;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr int kPageParam = 7;
constexpr int kToggleParam = 8;
const char* const kThreePages = R"(<controller control="t0" component="p0"/>
    <controller control="t1" component="p1,shared"/><controller control="t2" component="p2,shared"/>)";

class TabbedGroupTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    TabbedGroupTest()
    {
        mModel.Float(kPageParam, "page", 0.0f).items = {"one", "two", "three"};
        mModel.Float(kToggleParam, "toggle", 0.0f).items = {"off", "on"};
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        for (const char* name : {"t0", "t1", "t2"})
            Add(std::make_unique<Button>(name, true));
        for (const char* name : {"p0", "p1", "p2", "shared", "off", "base"})
            Add(std::make_unique<SmartComponent>(name));
    }
    ~TabbedGroupTest() override
    {
        mConnections.clear();
        mAction.reset();
    }

    void Add(std::unique_ptr<SmartComponent> component)
    {
        component->setVisible(true);
        mRegistry.GetComponents()[component->getName().toStdString()] = component.get();
        mComponents.push_back(std::move(component));
    }
    template <class Group = TabbedGroup>
    Group& Build(const std::string& children, const std::string& attributes = "",
                 const std::string& tag = "tabbed_group")
    {
        Node& element = Parse("<" + tag + " " + attributes + ">" + children + "</" + tag + ">");
        mAction = mBuilder.CreateAction(element, tag, "tabs");
        auto* group = dynamic_cast<Group*>(mAction.get());
        if (group == nullptr)
            throw std::runtime_error("not the expected group");
        Listen(*group);
        return *group;
    }
    void Listen(TabbedGroup& group)
    {
        for (const char* name : {TabbedGroup::kSwitchVisibleByClickSignal, TabbedGroup::kSwitchVisibleSignal,
                                 TabbedGroup::kChangeFinishedForComponentSignal})
        {
            SignalSlotEntry entry;
            ASSERT_TRUE(group.GetSignal(name, entry));
            const std::string word(name);
            mConnections.emplace_back(
                boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
                    ->connect([this, word](int page)
                              { mHeard.push_back(word + ":" + std::to_string(page)); }));
        }
        SignalSlotEntry entry;
        ASSERT_TRUE(group.GetSignal(TabbedGroup::kChangeFinishedSignal, entry));
        mConnections.emplace_back(boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
                                      ->connect([this] { mHeard.push_back("ChangeFinished"); }));
    }
    template <class... Args> void Call(TabbedGroup& group, const std::string& name, Args... args)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(group.GetSlot(name, entry)) << name;
        boost::any_cast<std::function<void(Args...)>>(entry.mValue)(args...);
    }
    /// The visible components among the pages, in creation order.
    std::string Shown() const
    {
        std::string shown;
        for (const auto& component : mComponents)
        {
            const std::string name = component->getName().toStdString();
            if (name[0] != 't' && name != "base" && component->isVisible())
                shown += (shown.empty() ? "" : " ") + name;
        }
        return shown;
    }
    /// The active tab buttons.
    std::string Active()
    {
        std::string active;
        for (const char* name : {"t0", "t1", "t2"})
            if (dynamic_cast<Button*>(Named(name))->GetToggleState())
                active += name;
        return active;
    }
    SmartComponent* Named(const std::string& name) { return Component(name); }
    /// A click as a tab button reports it: its state has already toggled.
    void Click(TabbedGroup& group, const std::string& name)
    {
        auto* button = dynamic_cast<Button*>(Named(name));
        button->SetToggleState(!button->GetToggleState());
        DeclarativeUI::MouseEventSpec spec;
        spec.mEventComponent = button;
        group.onSmartComponentClicked(button, DeclarativeUI::MakeMouseEvent(spec));
    }

    ParamModel mModel;
    std::vector<std::unique_ptr<SmartComponent>> mComponents;
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
    std::vector<boost::signals2::scoped_connection> mConnections;
    std::vector<std::string> mHeard;
};

TEST_F(TabbedGroupTest, SlotsSwitchPagesAndKeepSharedComponentsShown)
{
    TabbedGroup& group = Build(kThreePages);
    // The first page starts active and shown, the others hidden.
    EXPECT_EQ(Shown(), "p0 off");
    EXPECT_EQ(Active(), "t0");
    Call(group, "SetActive", 1);
    EXPECT_EQ(Shown(), "p1 shared off");
    EXPECT_EQ(Active(), "t1");
    EXPECT_THAT(mHeard, ElementsAre("SwitchVisible:1", "ChangeFinishedForComponent:1", "ChangeFinished"));
    EXPECT_EQ(group.GetPreviousIndex(), 0);
    // A component of both pages stays shown between them.
    Call(group, "SetActivePage_t2");
    EXPECT_EQ(Shown(), "p2 shared off");
    EXPECT_EQ(group.GetPreviousIndex(), 1);
    Call(group, "SetPrevious");
    EXPECT_EQ(Active(), "t1");
    EXPECT_EQ(group.GetPreviousIndex(), -1);
    mHeard.clear();
    // Done once: a second call does nothing.
    Call(group, "SetPrevious");
    EXPECT_TRUE(mHeard.empty());
    // Show and hide change visibility only; bad indexes are logged.
    Call(group, "HidePage", 1);
    EXPECT_EQ(Shown(), "off");
    Call(group, "ShowPage", 0);
    EXPECT_EQ(Shown(), "p0 off");
    EXPECT_EQ(Active(), "t1");
    for (const int bad : {-1, 3})
    {
        Call(group, "HidePage", bad);
        Call(group, "ShowPage", bad);
    }
    EXPECT_TRUE(
        Logged("Inavlid index for TabbedGroup::HidePage \n[LOG] ## inIdx = 3\n[LOG] ## mName = tabs"));
    EXPECT_EQ(Shown(), "p0 off");
    EXPECT_TRUE(mHeard.empty());
    EXPECT_THAT(ErrorOf([&] { Call(group, "SetActive", 3); }),
                StartsWith("Idx 3 not valid for tabbed button group tabs"));
}

TEST_F(TabbedGroupTest, TabClicksSwitchAndAllOffIndexCatchesAnInactiveTab)
{
    TabbedGroup& group = Build(kThreePages, R"(all-off-idx="0")");
    Click(group, "t1");
    EXPECT_EQ(Active(), "t1");
    EXPECT_THAT(mHeard, ElementsAre("SwitchVisibleByClick:1", "SwitchVisible:1",
                                    "ChangeFinishedForComponent:1", "ChangeFinished"));
    // Clicking the active tab turns it off: the all-off page comes instead.
    Click(group, "t1");
    EXPECT_EQ(Active(), "t0");
    EXPECT_EQ(Shown(), "p0 off");
    // From page 0 with no other tab active, the previous page becomes the all-off page.
    Call(group, "SetActive", 2);
    group.OnTabTriggered(Named("t2"));
    EXPECT_EQ(group.GetPreviousIndex(), 0);
    // A component that is no tab button is passed over.
    mHeard.clear();
    group.OnTabTriggered(Named("p1"));
    EXPECT_TRUE(mHeard.empty());
}

TEST_F(TabbedGroupTest, CloseInsteadOfOpenAndBringToFrontChangeWhatASwitchDoes)
{
    TabbedGroup& closing = Build(kThreePages, R"(close-instead-of-open="1")");
    EXPECT_EQ(Shown(), "p1 p2 shared off");
    Call(closing, "SetActive", 2);
    EXPECT_EQ(Shown(), "p0 p1 off");
    Call(closing, "AllVisible");
    EXPECT_EQ(Shown(), "off");
    EXPECT_FALSE(Named("t0")->isVisible());
    for (const auto& component : mComponents)
        component->setVisible(true);
    Build(kThreePages, R"(bring-to-front="1")");
    Call(*dynamic_cast<TabbedGroup*>(mAction.get()), "SetActive", 1);
    // Nothing is hidden; the page is raised instead.
    EXPECT_EQ(Shown(), "p0 p1 p2 shared off");
}

TEST_F(TabbedGroupTest, AOnePageGroupTogglesWithItsOffComponent)
{
    TabbedGroup& group = Build(R"(<controller control="t0" component="p0" component_off="off"/>)");
    Call(group, "SetActivePage_0");
    EXPECT_EQ(Shown(), "p1 p2 shared off");
    EXPECT_EQ(Active(), "");
    EXPECT_THAT(mHeard, ElementsAre("ChangeFinished"));
    Call(group, "SetActivePage_1");
    EXPECT_EQ(Shown(), "p0 p1 p2 shared");
    EXPECT_EQ(Active(), "t0");
    Call(group, "HidePage_1");
    EXPECT_TRUE(Logged("Inavlid index for TabbedGroup::HidePage"));
    // The tab toggles the page with its own state.
    Click(group, "t0");
    EXPECT_FALSE(Named("p0")->isVisible());
    EXPECT_TRUE(Named("off")->isVisible());
}

TEST_F(TabbedGroupTest, TheDefaultChildChoosesTheStartingPage)
{
    const struct
    {
        std::string defaults;
        std::string attributes;
        std::string active;
    } cases[] = {
        {R"(<default idx="2"/>)", "", "t2"},
        {R"(<default idx="2"/>)", R"(set-active-on-show="0")", "t0"},
        {R"(<default idx="two"/>)", "", "t0"},
        {R"(<default component="p2"/>)", "", "t2"},
        // The last page holding the component wins.
        {R"(<default component="shared"/>)", "", "t2"},
        {R"(<default component="off"/>)", "", "t0"},
    };
    for (const auto& entry : cases)
    {
        Build(kThreePages + entry.defaults, entry.attributes);
        EXPECT_EQ(Active(), entry.active) << entry.defaults << entry.attributes;
    }
    Build(R"(<controller control="t0" component="p0" component_off="off"/><default component="off"/>)");
    EXPECT_FALSE(Named("p0")->isVisible());
    EXPECT_TRUE(Named("off")->isVisible());
}

TEST_F(TabbedGroupTest, RefusesBadDescriptions)
{
    const struct
    {
        std::string children;
        std::string attributes;
        std::string error;
    } cases[] = {
        {kThreePages, R"(bring-to-front="1" close-instead-of-open="1")",
         "Attributes bring-to-front and close-instead-of-open are exclusives"},
        {R"(<controller control="p0" component="p1"/>)", "",
         "Controller (p0) on group tabs should be a ButtonBase object (button, ibutton)"},
        {R"(<controller control="t0" component="p0, p1"/>)", "", "[tabs] Mandatory component  p1 not found."},
        {R"(<controller control="t0" component="p0,,p1"/>)", "", "[tabs] Mandatory component  not found."},
        {R"(<controller control="t0" component="p0,"/>)", "", "[tabs] Mandatory component  not found."},
        {R"(<controller control="t0" component="p0" component_off="off"/><controller component="p1"/>)", "",
         "Cannot add another connection when using a tabbed group controlled by one toggle for component "
         "tabs"},
        {kThreePages + std::string(R"(<default/>)"), "", "Idx -1 not valid for tabbed button group tabs"},
        {R"(<controller control="ghost"/>)", "", "Widget (ghost) not found on node tabs"},
        {kThreePages, R"(all-off-idx="0" set-active-on-show="maybe")", "Invalid argument for attribute"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf([&] { Build(entry.children, entry.attributes); }), StartsWith(entry.error))
            << entry.children;
}

TEST_F(TabbedGroupTest, AControlledGroupFollowsItsParameterAndTabsWriteIt)
{
    auto& group = Build<TabbedGroupControlled>(kThreePages + std::string(R"(<default param="page"/>)"),
                                               R"(no-change-after-init="1")");
    mModel.ChangeIndex(kPageParam, 2);
    EXPECT_EQ(Active(), "t2");
    // Its page slots re-apply the parameter's page.
    Call(group, "SetActive", 0);
    EXPECT_EQ(Active(), "t2");
    Call(group, "ActivateParameter", 1);
    EXPECT_FLOAT_EQ(mModel.mParams.at(kPageParam).value, 0.5f);
    EXPECT_EQ(Active(), "t1");
    Call(group, "ActivateParameterIdx_0");
    EXPECT_EQ(Active(), "t0");
    mHeard.clear();
    group.onAllGUILoaded();
    EXPECT_THAT(mHeard, ElementsAre("SwitchVisible:0"));
    // Loaded: the parameter no longer switches, the tabs still do and write it.
    mModel.ChangeIndex(kPageParam, 2);
    EXPECT_EQ(Active(), "t0");
    Click(group, "t1");
    EXPECT_EQ(Active(), "t1");
    EXPECT_FLOAT_EQ(mModel.mParams.at(kPageParam).value, 0.5f);
}

TEST_F(TabbedGroupTest, TheBindingCheckCountsValuesAgainstPages)
{
    mBuilder.SetOptionFlags(DeclarativeUI::NodeBuilder::kCheckBindings);
    EXPECT_THAT(
        ErrorOf([&] { Build(R"(<controller control="t0" component="p0"/><default param="page"/>)"); }),
        StartsWith(
            "Parameter used for tabbed group 'tabs' with 2 elements should have 2 items instead of 3"));
    EXPECT_THAT(
        ErrorOf(
            [&]
            {
                Build(R"(<controller control="t0" component="p0"/><controller control="t1" )"
                      R"(component="p1"/><default param="page"/>)");
            }),
        StartsWith(
            "There is not as many parameter id as buttons in the tabbed group 'tabs'. comp: 2 param: 3"));
    EXPECT_THAT(ErrorOf([&] { Build(kThreePages + std::string(R"(<default param="page"/>)")); }),
                ::testing::IsEmpty());
    // Without a parameter nothing is checked.
    EXPECT_THAT(ErrorOf(
                    [&]
                    {
                        Build(R"(<controller control="t0" component="p0"/><controller control="t1" )"
                              R"(component="p1"/>)");
                    }),
                ::testing::IsEmpty());
}

TEST_F(TabbedGroupTest, AResizableGroupGivesItsBaseThePageSize)
{
    Named("p0")->setSize(100, 40);
    Named("p1")->setSize(120, 60);
    Named("base")->setBounds(5, 5, 300, 200);
    const char* twoPages =
        R"(<controller control="t0" component="p0"/><controller control="t1" component="p1"/>)";
    const struct
    {
        std::string attributes;
        juce::Rectangle<int> afterSwitch;
    } cases[] = {
        {R"(base-component="base" resize-flags="3" base-w="10")", {5, 5, 130, 60}},
        // By default only the height follows.
        {R"(base-component="base")", {5, 5, 300, 60}},
        {R"(base-component="base" resize-flags="1" base-h="7")", {5, 5, 120, 200}},
    };
    for (const auto& entry : cases)
    {
        Named("base")->setBounds(5, 5, 300, 200);
        auto& group = Build<ResizableTabbedGroup>(twoPages, entry.attributes, "resizable_tabbed_group");
        Call(group, "SetActive", 1);
        EXPECT_EQ(Named("base")->getBounds(), entry.afterSwitch) << entry.attributes;
        EXPECT_EQ(group.GetCurrentComponent(), Named("p1"));
    }
    // The page shown follows its own resizes; a hidden one is ignored.
    Named("base")->setBounds(5, 5, 300, 200);
    Build<ResizableTabbedGroup>(twoPages, R"(base-component="base" resize-flags="3")",
                                "resizable_tabbed_group");
    Named("p0")->setSize(80, 30);
    EXPECT_EQ(Named("base")->getBounds(), juce::Rectangle<int>(5, 5, 80, 30));
    Named("p1")->setSize(90, 90);
    EXPECT_EQ(Named("base")->getBounds(), juce::Rectangle<int>(5, 5, 80, 30));
    EXPECT_THAT(ErrorOf([&] { dynamic_cast<TabbedGroup*>(mAction.get())->onAllGUILoaded(); }),
                ::testing::IsEmpty());
    Build<ResizableTabbedGroup>(R"(<controller control="t0" component="p0,p1"/><controller control="t1"/>)",
                                "", "resizable_tabbed_group");
    EXPECT_THAT(ErrorOf([&] { dynamic_cast<TabbedGroup*>(mAction.get())->onAllGUILoaded(); }),
                StartsWith("ResizableTabbedGroup can only deal with 1 component per controller. Name:tabs"));
}

// The base size and the resize flags are read as the builder reads numbers:
// one that no int holds is refused naming it, never wrapped into another.
TEST_F(TabbedGroupTest, AResizableGroupRefusesANumberBeyondTheIntRange)
{
    const struct
    {
        const char* attributes;
        const char* error;
    } cases[] = {
        {R"(base-w="99999999999")", "attribute base-w too big: 99999999999"},
        {R"(base-h="-99999999999")", "attribute base-h too small: -99999999999"},
        {R"(resize-flags="99999999999")", "attribute resize-flags too big: 99999999999"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf(
                        [&]
                        {
                            Build<ResizableTabbedGroup>(R"(<controller control="t0" component="p0"/>)",
                                                        std::string(R"(base-component="base" )") +
                                                            entry.attributes,
                                                        "resizable_tabbed_group");
                        }),
                    HasSubstr(entry.error))
            << entry.attributes;
}

class SlidingTabbedGroupTest : public TabbedGroupTest
{
protected:
    SlidingTabbedGroupControlled& BuildSliding(const std::string& attributes)
    {
        for (const char* name : {"p0", "p1", "p2"})
            Named(name)->setSize(100, 50);
        return Build<SlidingTabbedGroupControlled>(R"(<controller control="t0" component="p0"/>)"
                                                   R"(<controller control="t1" component="p1"/>)"
                                                   R"(<controller control="t2" component="p2"/>)"
                                                   R"(<default param="page"/>)",
                                                   attributes, "sliding_tabbed_group");
    }
    /// Ticks until the slide ends; the number of ticks.
    int Finish(SlidingTabbedGroupControlled& group)
    {
        int ticks = 0;
        while (group.IsSliding() && ticks < 100)
        {
            ++ticks;
            group.Tick();
        }
        return ticks;
    }
};

TEST_F(SlidingTabbedGroupTest, TheShorterWayRoundChoosesTheDirection)
{
    const struct
    {
        std::string attributes;
        int from;
        int to;
        bool backwards;
    } cases[] = {
        {R"(circular-order="1")", 0, 2, true},
        {R"(circular-order="1")", 2, 0, false},
        {"", 2, 0, true},
        {"", 0, 2, false},
    };
    for (const auto& entry : cases)
    {
        mModel.mParams.at(kPageParam).value = static_cast<float>(entry.from) / 2.0f;
        auto& group = BuildSliding(entry.attributes + R"( time-ms="200")");
        EXPECT_EQ(group.GetFromPage(), entry.from);
        mModel.ChangeIndex(kPageParam, entry.to);
        EXPECT_TRUE(group.IsSliding());
        EXPECT_EQ(group.IsBackwards(), entry.backwards) << entry.attributes << entry.from;
    }
}

TEST_F(SlidingTabbedGroupTest, ASlideReportsTheLeavingPageThenFinishesOneTickLater)
{
    auto& group = BuildSliding(R"(time-ms="500" horizontal-sliding="1")");
    // The first request shows its page at once and says nothing.
    EXPECT_EQ(Active(), "t0");
    EXPECT_EQ(Shown(), "p0 shared off");
    EXPECT_TRUE(mHeard.empty());
    EXPECT_EQ(group.GetStepCount(), 10);
    mModel.ChangeIndex(kPageParam, 1);
    std::vector<int> outX;
    for (int tick = 1; tick <= 9; ++tick)
    {
        group.Tick();
        outX.push_back(Named("p0")->getX());
        // Forwards: the new page comes in from the right, next to the old one.
        EXPECT_EQ(Named("p1")->getX(), Named("p0")->getX() + 100);
    }
    EXPECT_TRUE(std::is_sorted(outX.rbegin(), outX.rend()));
    EXPECT_TRUE(mHeard.empty());
    group.Tick();
    EXPECT_THAT(mHeard, ElementsAre("SwitchVisible:0", "ChangeFinishedForComponent:0"));
    EXPECT_FALSE(Named("p0")->isVisible());
    group.Tick();
    EXPECT_THAT(mHeard, ElementsAre("SwitchVisible:0", "ChangeFinishedForComponent:0", "ChangeFinished"));
    EXPECT_FALSE(group.IsSliding());
    EXPECT_EQ(Named("p1")->getPosition(), juce::Point<int>(0, 0));
    EXPECT_EQ(group.GetFromPage(), 1);
}

TEST_F(SlidingTabbedGroupTest, ANewRequestDuringASlideRetargetsIt)
{
    auto& group = BuildSliding(R"(time-ms="500")");
    mModel.ChangeIndex(kPageParam, 1);
    group.Tick();
    group.Tick();
    mModel.ChangeIndex(kPageParam, 2);
    EXPECT_EQ(group.GetFromPage(), 1);
    EXPECT_EQ(group.GetToPage(), 2);
    // Only the page that slides out is shown at the restart.
    EXPECT_TRUE(Named("p1")->isVisible());
    EXPECT_FALSE(Named("p0")->isVisible());
    EXPECT_EQ(Finish(group), 11);
    EXPECT_EQ(group.GetFromPage(), 2);
    EXPECT_TRUE(Named("p2")->isVisible());
    EXPECT_FALSE(Named("p1")->isVisible());
    Build<SlidingTabbedGroupControlled>(
        R"(<controller control="t0" component="p0,p1"/><default param="page"/>)", "", "sliding_tabbed_group");
    EXPECT_THAT(
        ErrorOf([&] { dynamic_cast<TabbedGroup*>(mAction.get())->onAllGUILoaded(); }),
        StartsWith("SlidingTabbedGroupControlled can only deal with 1 component per controller. Name:tabs"));
}

TEST_F(SlidingTabbedGroupTest, BlurablePagesBlurAlongTheSlideWhileTheyMoveAndStopAtItsEnd)
{
    for (const char* name : {"b0", "b1"})
    {
        Add(std::make_unique<BlurableComponent>(name));
        Named(name)->setSize(200, 80);
    }
    const struct
    {
        const char* axis;
        int direction;
        float extent;
    } cases[] = {{R"(horizontal-sliding="1")", BlurableComponent::kHorizontal, 200.0f},
                 {R"(horizontal-sliding="0")", BlurableComponent::kVertical, 80.0f}};
    for (const auto& entry : cases)
    {
        mModel.mParams.at(kPageParam).value = 0.0f;
        auto& group = Build<SlidingTabbedGroupControlled>(R"(<controller control="t0" component="b0"/>)"
                                                          R"(<controller control="t1" component="b1"/>)"
                                                          R"(<default param="page"/>)",
                                                          std::string(entry.axis) + R"( time-ms="500")",
                                                          "sliding_tabbed_group");
        auto* out = dynamic_cast<BlurableComponent*>(Named("b0"));
        auto* in = dynamic_cast<BlurableComponent*>(Named("b1"));
        bool selfBefore = false;
        bool childrenBefore = false;
        out->getInterceptsMouseClicks(selfBefore, childrenBefore);
        mModel.ChangeIndex(kPageParam, 1);
        // A forward slide starts from an eased position of 1: the first step travels 0.9.
        float last = 1.0f;
        for (int tick = 1; tick < group.GetStepCount(); ++tick)
        {
            group.Tick();
            const float eased = static_cast<float>(tick) / static_cast<float>(group.GetStepCount());
            for (BlurableComponent* page : {out, in})
            {
                EXPECT_EQ(page->GetDirection(), entry.direction) << entry.axis << tick;
                EXPECT_NEAR(page->GetBlurSize(), std::abs(eased - last) * 0.04f * entry.extent, 1e-4f)
                    << entry.axis << tick;
                EXPECT_TRUE(page->IsBlurBegun());
                bool self = true;
                bool children = true;
                page->getInterceptsMouseClicks(self, children);
                EXPECT_FALSE(self || children) << "a sliding page takes no clicks";
            }
            last = eased;
        }
        group.Tick();
        for (BlurableComponent* page : {out, in})
        {
            EXPECT_EQ(page->GetDirection(), BlurableComponent::kNone) << entry.axis;
            EXPECT_FALSE(page->IsBlurBegun());
            bool self = !selfBefore;
            bool children = !childrenBefore;
            page->getInterceptsMouseClicks(self, children);
            EXPECT_EQ(self, selfBefore) << "the clicks come back as they were";
            EXPECT_EQ(children, childrenBefore);
        }
        Finish(group);
    }
    // A new request in mid-slide ends the blur of the page that was leaving.
    mModel.mParams.at(kPageParam).value = 0.0f;
    auto& group = Build<SlidingTabbedGroupControlled>(R"(<controller control="t0" component="b0"/>)"
                                                      R"(<controller control="t1" component="b1"/>)"
                                                      R"(<controller control="t2" component="p2"/>)"
                                                      R"(<default param="page"/>)",
                                                      R"(horizontal-sliding="1" time-ms="500")",
                                                      "sliding_tabbed_group");
    mModel.ChangeIndex(kPageParam, 1);
    group.Tick();
    auto* leaving = dynamic_cast<BlurableComponent*>(Named("b0"));
    ASSERT_TRUE(leaving->IsBlurBegun());
    mModel.ChangeIndex(kPageParam, 2);
    EXPECT_FALSE(leaving->IsBlurBegun());
    EXPECT_EQ(leaving->GetDirection(), BlurableComponent::kNone);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
