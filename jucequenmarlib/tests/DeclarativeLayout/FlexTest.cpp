#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../DeclarativeBinding/BindingTestSupport.h"
#include "../SmartComponent/MessagePump.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "basictools/tests/ExceptionTestSupport.h"
#include "DeclarativeUI/Layout/Easing.h"
#include "DeclarativeUI/Layout/Flex.h"
#include "DeclarativeUI/Layout/ResolutionChangeSource.h"
#include "DeclarativeCore/SShared.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
namespace
{

using JuceQuenmarLib::Testing::XmlText;
using Quenmar::Testing::ThrownMessage;

/// A root that can say it is changing resolution.
class Root : public SmartComponent, public ResolutionChangeSource
{
public:
    using SmartComponent::SmartComponent;
    bool IsChangingResolution() const override { return mChanging; }
    void SetChangingResolution(bool changing) override { mChanging = changing; }
    bool mChanging = false;
};

/// One child of a case: its size and flex-item settings.
struct ChildSpec
{
    int mW = 50;
    int mH = 40;
    int mFlex = -1;
    int mMarginLeft = 0;
    int mMarginBottom = 0;
    bool mVisible = true;
    int mOrder = 0;
};

struct FlexCase
{
    const char* mName;
    juce::FlexBox::Direction mDirection;
    juce::FlexBox::Wrap mWrap;
    juce::FlexBox::JustifyContent mJustify;
    bool mIgnoreVisible;
    std::vector<ChildSpec> mChildren;
    std::vector<juce::Rectangle<int>> mBounds;
};

class FlexTest : public Testing::SmartComponentTest
{
protected:
    FlexTest()
    {
        mRoot = std::make_unique<Root>("root");
        mRoot->setBounds(0, 0, 400, 300);
    }

    /// A 200 by 100 Flex in the root with the given children; not laid out yet.
    Flex& MakeFlex(const std::vector<ChildSpec>& children, juce::Rectangle<int> bounds = {10, 10, 200, 100})
    {
        auto flex = std::make_unique<Flex>("flex");
        flex->setBounds(bounds);
        mRoot->addAndMakeVisible(flex.get());
        Flex& made = static_cast<Flex&>(*mRoot->AddSmartChild(std::move(flex)));
        int n = 0;
        for (const ChildSpec& spec : children)
        {
            auto child = std::make_unique<SmartComponent>("c" + std::to_string(n++));
            child->setBounds(0, 0, spec.mW, spec.mH);
            child->mFlex = spec.mFlex;
            child->mFlexOrder = spec.mOrder;
            child->mFlexMarginLeft = spec.mMarginLeft;
            child->mFlexMarginBottom = spec.mMarginBottom;
            child->mFlexMarginTop = 0;
            child->mFlexMarginRight = 0;
            child->SetResizeMode(SmartComponent::kResizeNone);
            made.addChildComponent(child.get());
            child->setVisible(spec.mVisible);
            made.AddSmartChild(std::move(child));
        }
        return made;
    }

    static std::vector<juce::Rectangle<int>> ChildBounds(const Flex& flex)
    {
        std::vector<juce::Rectangle<int>> bounds;
        for (std::size_t i = 0; i < flex.GetSmartChildCount(); ++i)
            bounds.push_back(flex.GetSmartChildAt(i)->getBounds());
        return bounds;
    }

    std::unique_ptr<Root> mRoot;
    SShared mShared;
};

using Box = juce::Rectangle<int>;
using Dir = juce::FlexBox::Direction;
using Wrap = juce::FlexBox::Wrap;
using Justify = juce::FlexBox::JustifyContent;

TEST_F(FlexTest, ContainerAndChildSettingsGiveTheseBounds)
{
    const ChildSpec plain{};
    const FlexCase cases[] = {
        {"row",
         Dir::row,
         Wrap::noWrap,
         Justify::flexStart,
         false,
         {plain, plain, plain},
         {Box(0, 0, 50, 40), Box(50, 0, 50, 40), Box(100, 0, 50, 40)}},
        {"row centred",
         Dir::row,
         Wrap::noWrap,
         Justify::center,
         false,
         {plain, plain, plain},
         {Box(25, 0, 50, 40), Box(75, 0, 50, 40), Box(125, 0, 50, 40)}},
        {"row spaced",
         Dir::row,
         Wrap::noWrap,
         Justify::spaceBetween,
         false,
         {plain, plain},
         {Box(0, 0, 50, 40), Box(150, 0, 50, 40)}},
        {"row reverse",
         Dir::rowReverse,
         Wrap::noWrap,
         Justify::flexStart,
         false,
         {plain, plain},
         {Box(150, 0, 50, 40), Box(100, 0, 50, 40)}},
        {"column",
         Dir::column,
         Wrap::noWrap,
         Justify::flexStart,
         false,
         {{50, 30}, {60, 30}},
         {Box(0, 0, 50, 30), Box(0, 30, 60, 30)}},
        {"column reverse",
         Dir::columnReverse,
         Wrap::noWrap,
         Justify::flexEnd,
         false,
         {{50, 30}, {60, 30}},
         {Box(0, 30, 50, 30), Box(0, 0, 60, 30)}},
        // flex 1: only the cross size is fixed; the main size comes from growing.
        {"grow",
         Dir::row,
         Wrap::noWrap,
         Justify::flexStart,
         false,
         {{50, 40, 1}, {50, 40, 1}},
         {Box(0, 0, 100, 40), Box(100, 0, 100, 40)}},
        {"grow 0",
         Dir::row,
         Wrap::noWrap,
         Justify::flexStart,
         false,
         {{50, 40, 0}, {50, 40, 3}},
         {Box(0, 0, 0, 40), Box(0, 0, 200, 40)}},
        {"margins",
         Dir::row,
         Wrap::noWrap,
         Justify::flexStart,
         false,
         {{50, 40, -1, 10}, {50, 40, -1, 5}},
         {Box(10, 0, 50, 40), Box(65, 0, 50, 40)}},
        {"order",
         Dir::row,
         Wrap::noWrap,
         Justify::flexStart,
         false,
         {{50, 40, -1, 0, 0, true, 2}, {30, 40}},
         {Box(30, 0, 50, 40), Box(0, 0, 30, 40)}},
        {"hidden takes no place",
         Dir::row,
         Wrap::noWrap,
         Justify::flexStart,
         false,
         {{50, 40, -1, 0, 0, false}, plain},
         {Box(0, 0, 50, 40), Box(0, 0, 50, 40)}},
        {"hidden kept",
         Dir::row,
         Wrap::noWrap,
         Justify::flexStart,
         true,
         {{50, 40, -1, 0, 0, false}, plain},
         {Box(0, 0, 50, 40), Box(50, 0, 50, 40)}},
        {"wrap",
         Dir::row,
         Wrap::wrap,
         Justify::flexStart,
         false,
         {{90, 40}, {90, 40}, {90, 40}},
         {Box(0, 0, 90, 40), Box(90, 0, 90, 40), Box(0, 40, 90, 40)}},
        // A relative width of 1 fills the container whatever the resize mode.
        {"whole width",
         Dir::column,
         Wrap::noWrap,
         Justify::flexStart,
         false,
         {{200, 30}, {50, 30}},
         {Box(0, 0, 200, 30), Box(0, 30, 50, 30)}},
    };
    for (const FlexCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Flex& flex = MakeFlex(c.mChildren);
        flex.GetFlexBox().flexDirection = c.mDirection;
        flex.GetFlexBox().flexWrap = c.mWrap;
        flex.GetFlexBox().justifyContent = c.mJustify;
        flex.mIgnoreVisibleState = c.mIgnoreVisible;
        flex.InitAfterAllGUILoaded();
        EXPECT_EQ(c.mBounds, ChildBounds(flex));
        mRoot->DeleteSmartChild(&flex);
    }
}

TEST_F(FlexTest, NothingIsLaidOutBeforeTheWholeGuiIsLoadedOrWhileHidden)
{
    Flex& flex = MakeFlex({{}, {}});
    flex.Layout();
    EXPECT_EQ((std::vector<Box>{Box(0, 0, 50, 40), Box(0, 0, 50, 40)}), ChildBounds(flex));
    flex.setVisible(false);
    flex.InitAfterAllGUILoaded();
    EXPECT_EQ(Box(0, 0, 50, 40), flex.GetSmartChildAt(1)->getBounds());
    flex.setVisible(true); // a change of visibility lays out again
    EXPECT_EQ(Box(50, 0, 50, 40), flex.GetSmartChildAt(1)->getBounds());
}

TEST_F(FlexTest, ChildEventsLayTheContainerOutAgain)
{
    Flex& flex = MakeFlex({{}, {}, {}});
    flex.InitAfterAllGUILoaded();
    flex.GetSmartChildAt(0)->setVisible(false);
    EXPECT_EQ(Box(0, 0, 50, 40), flex.GetSmartChildAt(1)->getBounds());
    flex.GetSmartChildAt(0)->setVisible(true);
    EXPECT_EQ(Box(50, 0, 50, 40), flex.GetSmartChildAt(1)->getBounds());
    flex.DeleteSmartChild(flex.GetSmartChildAt(0));
    EXPECT_EQ(Box(0, 0, 50, 40), flex.GetSmartChildAt(0)->getBounds());
    EXPECT_EQ(Box(50, 0, 50, 40), flex.GetSmartChildAt(1)->getBounds());
    // Deleting every child unregisters the container from each.
    flex.DeleteAllSmartChildren();
    EXPECT_EQ(0u, flex.GetSmartChildCount());
}

TEST_F(FlexTest, AdaptingToTheChildrenSetsTheLengthAndKeepsItInTheParentsRecords)
{
    const struct
    {
        const char* mName;
        Dir mDirection;
        std::vector<ChildSpec> mChildren;
        Box mFlex;
    } cases[] = {
        {"column", Dir::column, {{50, 30}, {50, 30, -1, 0, 4}}, Box(10, 10, 200, 65)},
        {"row", Dir::row, {{50, 30}, {70, 30}}, Box(10, 10, 121, 100)},
        // Reverse rows measure from the first item, which ends at the far side.
        {"row reverse", Dir::rowReverse, {{50, 30}, {70, 30}}, Box(10, 10, 100001, 100)},
        {"no children", Dir::column, {}, Box(10, 10, 200, 1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Flex& flex = MakeFlex(c.mChildren);
        flex.GetFlexBox().flexDirection = c.mDirection;
        flex.mAdaptToChildrenLength = true;
        flex.InitAfterAllGUILoaded();
        EXPECT_EQ(c.mFlex, flex.getBounds());
        const SmartComponent::SmartChildRecord* record = mRoot->GetSmartChildRecord(&flex);
        ASSERT_NE(nullptr, record);
        EXPECT_DOUBLE_EQ(c.mFlex.getHeight(), record->mUnscaled.mH);
        EXPECT_DOUBLE_EQ(c.mFlex.getWidth(), record->mUnscaled.mW);
        mRoot->DeleteSmartChild(&flex);
    }
}

TEST_F(FlexTest, AnAnimatedResizeEasesToTheTargetAndAChildEventStopsIt)
{
    Flex& flex = MakeFlex({{50, 30}, {50, 30}});
    flex.GetFlexBox().flexDirection = Dir::column;
    flex.mAdaptToChildrenLength = true;
    flex.mAnimateResize = true;
    flex.mAnimationDurationMs = 1000;
    flex.mAnimationFramesPerSecond = 3;
    flex.InitAfterAllGUILoaded();
    ASSERT_TRUE(flex.IsAnimating());
    EXPECT_EQ(333, flex.GetTimerIntervalMs());
    EXPECT_EQ(100, flex.getHeight());
    // The frames come from the flex's own timer, run by the message loop.
    std::vector<int> heights;
    EXPECT_TRUE(Testing::PumpMessagesUntil(
        [&]
        {
            if (heights.empty() ? flex.getHeight() != 100 : flex.getHeight() != heights.back())
                heights.push_back(flex.getHeight());
            return !flex.IsAnimating();
        }));
    EXPECT_EQ(61, flex.getHeight());
    EXPECT_GT(heights.size(), 1u);
    for (std::size_t i = 1; i < heights.size(); ++i)
        EXPECT_LE(heights[i], heights[i - 1]);

    // A child's new size (recorded, then applied) starts an animation; a
    // root in the middle of a resolution change sets the length at once.
    auto resize = [&](std::size_t index, int height)
    {
        SmartComponent* child = flex.GetSmartChildAt(index);
        flex.StoreChildLayout(child, child->getX(), child->getY(), 50, height);
        child->setSize(50, height);
    };
    resize(0, 60);
    EXPECT_TRUE(flex.IsAnimating());
    mRoot->mChanging = true;
    resize(1, 10);
    EXPECT_FALSE(flex.IsAnimating());
    EXPECT_EQ(71, flex.getHeight());
}

// In the editor the root view is not the top of the window: a flex finds
// it among its ancestors.
TEST_F(FlexTest, TheRootViewIsFoundBelowTheHostsWindow)
{
    juce::Component window;
    window.addAndMakeVisible(mRoot.get());
    Flex& flex = MakeFlex({{50, 30}, {50, 30}});
    flex.GetFlexBox().flexDirection = Dir::column;
    flex.mAdaptToChildrenLength = true;
    flex.mAnimateResize = true;
    flex.mAnimationDurationMs = 40;
    flex.InitAfterAllGUILoaded();
    EXPECT_TRUE(flex.IsAnimating()) << "animated towards its children's length";
    EXPECT_TRUE(Testing::PumpMessagesUntil([&] { return !flex.IsAnimating(); }));
    mRoot->SetChangingResolution(true);
    SmartComponent* child = flex.GetSmartChildAt(0);
    flex.StoreChildLayout(child, child->getX(), child->getY(), 50, 60);
    child->setSize(50, 60);
    EXPECT_FALSE(flex.IsAnimating()) << "a change of resolution sets the length at once";
    window.removeChildComponent(mRoot.get());
    mRoot->DeleteSmartChild(&flex);
}

TEST_F(FlexTest, EasingCurvesByName)
{
    EXPECT_EQ(0, Easing::GetTypeFromName("Linear"));
    EXPECT_EQ(2, Easing::GetTypeFromName("OutQuad"));
    EXPECT_EQ(5, Easing::GetTypeFromName("OutCubic"));
    EXPECT_EQ(30, Easing::GetTypeFromName("BounceEaseInOut"));
    EXPECT_EQ(0, Easing::GetTypeFromName("Wobble"));
    for (int type = 0; type <= 30; ++type)
    {
        SCOPED_TRACE(type);
        EXPECT_NEAR(0.0f, Easing::Apply(0.0f, type), 1e-5f);
        EXPECT_NEAR(1.0f, Easing::Apply(1.0f, type), 1e-5f);
    }
    EXPECT_NEAR(0.875f, Easing::Apply(0.5f, Easing::kOutCubic), 1e-6f);
    EXPECT_NEAR(0.25f, Easing::Apply(0.5f, Easing::kInQuad), 1e-6f);
}

TEST_F(FlexTest, TheXmlReaderSetsTheContainerFromItsWords)
{
    auto read = [&](const std::string& text, bool horizontal)
    {
        XmlText xml(text);
        auto flex = std::make_unique<Flex>("f");
        flex->ReadFlexAttributes(xml.Root(), mShared, nullptr, horizontal);
        return flex;
    };
    auto horizontal = read(R"(<flex-horizontal horizontal-align="center" vertical-align="flex-end"
        align-content="space-around" wrap="wrapReverse" reverse="1" easing-type="Linear"/>)",
                           true);
    EXPECT_EQ(Justify::center, horizontal->GetFlexBox().justifyContent);
    EXPECT_EQ(juce::FlexBox::AlignContent::spaceAround, horizontal->GetFlexBox().alignContent);
    EXPECT_EQ(juce::FlexBox::AlignItems::stretch, horizontal->GetFlexBox().alignItems);
    EXPECT_EQ(Wrap::wrapReverse, horizontal->GetFlexBox().flexWrap);
    EXPECT_EQ(Dir::rowReverse, horizontal->GetFlexBox().flexDirection);
    EXPECT_EQ(200, horizontal->mAnimationDurationMs);
    EXPECT_EQ(0, horizontal->mEasingType);

    auto vertical = read(R"(<flex-vertical horizontal-align="center" vertical-align="flex-end" reverse="true"
        adapt-to-children-length="2-2" animation-duration="1+2"/>)",
                         false);
    EXPECT_EQ(Justify::flexEnd, vertical->GetFlexBox().justifyContent);
    EXPECT_EQ(Dir::columnReverse, vertical->GetFlexBox().flexDirection);
    EXPECT_FALSE(vertical->mAdaptToChildrenLength);
    EXPECT_EQ(3, vertical->mAnimationDurationMs);
    EXPECT_EQ(5, vertical->mEasingType);

    XmlText element(R"(<flex-horizontal title="row" horizontal-align="space-around"/>)");
    const std::unique_ptr<Flex> created = Flex::Create(element.Root(), "row", mShared, true);
    EXPECT_EQ("row", created->getName().toStdString());
    EXPECT_EQ(Justify::spaceAround, created->GetFlexBox().justifyContent);
    EXPECT_TRUE(created->IsFlexContainer());

    auto plain = read("<flex-vertical/>", false);
    EXPECT_EQ(Dir::column, plain->GetFlexBox().flexDirection);

    EXPECT_EQ("align-items: 'middle' doesn't exist.",
              ThrownMessage([&] { read(R"(<flex-vertical align-items="middle"/>)", false); }));
    EXPECT_EQ("wrap: 'nowrap' doesn't exist.",
              ThrownMessage([&] { read(R"(<flex-vertical wrap="nowrap"/>)", false); }));
}

TEST_F(FlexTest, TheAttributeTableChangesSettingsWithoutLayingOut)
{
    Flex& flex = MakeFlex({{}, {}});
    flex.InitAfterAllGUILoaded();
    const AttributeTable& table = flex.GetAttributeTable();
    EXPECT_EQ(&table, &Flex("other").GetAttributeTable());
    EXPECT_NE(nullptr, table.Find("bg-color")) << "the widget base's rows are there too";
    const AttributeDesc* direction = table.Find("direction");
    ASSERT_NE(nullptr, direction);
    direction->mSetter(flex, AttributeValue(static_cast<std::int64_t>(2)));
    EXPECT_EQ(Dir::column, flex.GetFlexBox().flexDirection);
    EXPECT_TRUE(flex.GetAxisInfo().mMeasureVertically);
    EXPECT_EQ(Box(50, 0, 50, 40), flex.GetSmartChildAt(1)->getBounds()) << "no layout until the next trigger";
    flex.Layout();
    EXPECT_EQ(Box(0, 40, 50, 40), flex.GetSmartChildAt(1)->getBounds());
    table.Find("animation-frames-per-second")->mSetter(flex, AttributeValue(static_cast<std::int64_t>(60)));
    EXPECT_EQ(60, flex.mAnimationFramesPerSecond);
    EXPECT_EQ(AttributeValue(static_cast<std::int64_t>(2)), table.Find("easing-type")->mGetter(flex));
}

TEST_F(FlexTest, TheAxisTableMeasuresFromTheRightItem)
{
    EXPECT_TRUE(Flex::FindAxisInfo(0, 0).mMeasureFromLast);
    EXPECT_FALSE(Flex::FindAxisInfo(1, 0).mMeasureFromLast);
    EXPECT_TRUE(Flex::FindAxisInfo(2, 0).mMeasureVertically);
    EXPECT_TRUE(Flex::FindAxisInfo(3, 0).mMeasureVertically);
    EXPECT_FALSE(Flex::FindAxisInfo(3, 0).mMeasureFromLast);
    // A pair outside the table selects the first row.
    EXPECT_EQ(0, Flex::FindAxisInfo(7, 9).mDirection);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
