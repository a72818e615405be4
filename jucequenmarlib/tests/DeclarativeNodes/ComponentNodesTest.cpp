// Component elements built into the widget tree: names, children, the
// generic tag, skipped elements, position constants between siblings, used
// tags and build times, and the failures of the description.

#include <gmock/gmock.h>

#include "NodeTestSupport.h"
#include "DeclarativeUI/Layout/DropComponentMouseGroup.h"
#include "DeclarativeUI/Layout/Flex.h"
#include "DeclarativeUI/Layout/SmartComponentMouseGroup.h"
#include "DeclarativeUI/Layout/SmartComponentOver.h"
#include "Tutorials/TutoZoneSelection/TutoZoneSelection.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST_F(NodeBuilderTest, BuildsNestedComponentsRegisteredUnderTheirTitles)
{
    BuildComponents(R"(<components>
        <smartcomponent title="panel" x="10" y="10" w="200" h="100">
          <label title="caption" x="5" y="5" w="50" h="20"/>
        </smartcomponent>
        <tuto_title title="heading" x="0" y="200" w="80" h="20"/>
      </components>)");

    SmartComponent* panel = Component("panel");
    SmartComponent* caption = Component("caption");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(Component("heading"), nullptr);
    EXPECT_EQ(panel->getParentComponent(), mRoot.get());
    EXPECT_EQ(caption->getParentComponent(), panel);
    EXPECT_EQ(panel->FindChild("caption", false), caption);
    EXPECT_EQ(caption->getBounds(), juce::Rectangle<int>(5, 5, 50, 20));
    EXPECT_TRUE(caption->isVisible());
    EXPECT_FALSE(Logged("not available in this build"));
}

TEST_F(NodeBuilderTest, ASecondComponentOfTheSameNameAnywhereFailsAndTheFirstStays)
{
    const std::string error = ErrorOf(
        [this]
        {
            BuildComponents(R"(<components>
            <smartcomponent x="0" y="0" title="twin" w="10" h="10"/>
            <smartcomponent x="0" y="0" title="box" w="50" h="50"><label x="0" y="0" title="twin" w="5" h="5"/></smartcomponent>
          </components>)");
        });
    EXPECT_THAT(error, StartsWith("Component twin already found."));
    ASSERT_NE(Component("twin"), nullptr);
    EXPECT_EQ(Component("twin")->getParentComponent(), mRoot.get());
    EXPECT_EQ(Component("box")->GetSmartChildCount(), 0u);
}

TEST_F(NodeBuilderTest, AFailedTreeLeavesNoNamesBehind)
{
    mRegistry.GetComponents()["outside"] = mRoot.get();
    const std::string error = ErrorOf(
        [this]
        {
            mBuilder.BuildComponentTree(Parse(R"(<components>
            <smartcomponent x="0" y="0" title="kept" w="10" h="10"><label x="0" y="0" title="inner" w="1" h="1"/></smartcomponent>
            <mystery x="0" y="0" title="bad"/>
          </components>)"),
                                        "tree", 100, 100);
        });
    EXPECT_THAT(error, HasSubstr("Node not existing mystery"));
    EXPECT_EQ(mRegistry.GetComponents().count("kept"), 0u);
    EXPECT_EQ(mRegistry.GetComponents().count("inner"), 0u);
    EXPECT_EQ(mRegistry.GetComponents().count("outside"), 1u);
}

TEST_F(NodeBuilderTest, TheGenericTagResolvesItsComponentAttribute)
{
    mRegistry.SetSyntaxVersion(2);
    mRegistry.AddStringConstant("KIND", "tuto_zones_selection", false);
    BuildComponents(R"(<components>
        <component x="0" y="0" title="plain" w="10" h="10"/>
        <component x="0" y="0" title="dial" component="${KIND}" w="10" h="10"><label x="0" y="0" title="inside" w="1" h="1"/></component>
      </components>)");
    ASSERT_NE(Component("plain"), nullptr);
    ASSERT_NE(Component("dial"), nullptr);
    // A tutorial zone selector reads its children itself: they are not built as components.
    EXPECT_EQ(Component("inside"), nullptr);
    EXPECT_NE(dynamic_cast<TutoZoneSelection*>(Component("dial")), nullptr);
    EXPECT_EQ(mBuilder.GetTutoZoneSelection(), Component("dial")) << "the builder keeps it";

    // The tag may come from the predefined style.
    mRegistry.GetStyles()["dials"] = &Parse(R"(<style component="tuto_zones_selection"/>)");
    BuildComponents(
        R"(<components><component x="0" y="0" title="styled" w="1" h="1" predefined-style="dials"/></components>)");
    EXPECT_NE(dynamic_cast<TutoZoneSelection*>(Component("styled")), nullptr);

    const std::string error = ErrorOf(
        [this]
        { BuildComponents(R"(<components><component x="0" y="0" title="e" component=""/></components>)"); });
    EXPECT_THAT(
        error,
        StartsWith("Use of generic component tag <component/> but \" component\" attribute is left empty."));
}

TEST_F(NodeBuilderTest, DescriptionErrorsNameTheTagTheParentAndTheDepth)
{
    EXPECT_THAT(ErrorOf([this] { BuildComponents(R"(<components><knob w="1"/></components>)"); }),
                StartsWith("knob: Attribute (title) required not defined. Parent: root"));

    const std::string unknown = ErrorOf(
        [this]
        {
            BuildComponents(R"(<components><smartcomponent x="0" y="0" title="a" w="50" h="50">
            <smartcomponent x="0" y="0" title="b" w="20" h="20"><mystery x="0" y="0" title="m"/></smartcomponent>
          </smartcomponent></components>)");
        });
    EXPECT_THAT(unknown, StartsWith("[XML]         (2) Node not existing mystery title = m("
                                    "Quenmar::JuceQuenmarLib::DeclarativeUI::UIBuilder::BuildComponentNode"));
    // Tags are case-sensitive.
    EXPECT_THAT(
        ErrorOf([this] { BuildComponents(R"(<components><LED x="0" y="0" title="x"/></components>)"); }),
        HasSubstr("(0) Node not existing LED title = x"));
}

TEST_F(NodeBuilderTest, DataElementsAreSkippedAndGroupingElementsBuildIntoTheSameParent)
{
    mBuilder.SetRecordUsedTags(true);
    BuildComponents(R"(<components>
        <params><anything/></params>
        <graphics><rect/></graphics>
        <components><label x="0" y="0" title="grouped" w="10" h="10"/></components>
        <smartcomponent x="0" y="0" title="host" w="100" h="100">
          <point x="1"/>
          <components><label x="0" y="0" title="deep" w="10" h="10"/></components>
        </smartcomponent>
      </components>)");
    EXPECT_EQ(Component("grouped")->getParentComponent(), mRoot.get());
    EXPECT_EQ(Component("deep")->getParentComponent(), Component("host"));
    EXPECT_EQ(mRoot->GetSmartChildCount(), 2u);
    EXPECT_EQ(mBuilder.GetUsedTags(),
              (std::set<std::string>{"graphics", "label", "point", "smartcomponent"}));
    EXPECT_EQ(mBuilder.GetComponentBuildTimes().count("label"), 1u);
    EXPECT_EQ(mBuilder.GetComponentBuildTimes().count("graphics"), 0u);
}

TEST_F(NodeBuilderTest, SiblingsSeeThePositionOfTheChildAttachedBeforeThem)
{
    BuildComponents(R"(<components>
        <smartcomponent title="first" x="10" y="20" w="31" h="41"/>
        <smartcomponent title="next" x="PXE" y="PYC" w="PXC" h="PW - PH"/>
      </components>)");
    EXPECT_EQ(Component("next")->getBounds(), juce::Rectangle<int>(41, 40, 25, kRootWidth - kRootHeight));
    EXPECT_EQ(Constant("PXB"), 41.0);
    EXPECT_EQ(Constant("PYE"), 40.0 + (kRootWidth - kRootHeight));
    EXPECT_EQ(Constant("PW"), kRootWidth);
}

TEST_F(NodeBuilderTest, FlexContainersLayTheirChildrenOutAlongTheirAxis)
{
    BuildComponents(R"(<components>
        <flex-horizontal x="0" y="0" title="row" w="300" h="50">
          <smartcomponent x="0" y="0" title="a" w="100" h="50"/>
          <smartcomponent x="0" y="0" title="b" w="100" h="50"/>
        </flex-horizontal>
      </components>)");
    ASSERT_NE(dynamic_cast<Flex*>(Component("row")), nullptr);
    // The GUI builder tells every component once the whole GUI is built.
    Component("row")->InitAfterAllGUILoaded();
    EXPECT_EQ(Component("a")->getX(), 0);
    EXPECT_EQ(Component("b")->getX(), 100);
    EXPECT_FALSE(Logged("not available in this build"));
}

TEST_F(NodeBuilderTest, MouseGroupsAndOverlaysGetTheirOwnClasses)
{
    BuildComponents(R"(<components>
        <smartcomponentmousegroup x="0" y="0" title="group" w="50" h="50"/>
        <dropcomponentmousegroup x="0" y="0" title="drop" w="50" h="50"/>
        <smartcomponentover x="0" y="0" title="over" w="50" h="50"/>
      </components>)");
    EXPECT_NE(dynamic_cast<SmartComponentMouseGroup*>(Component("group")), nullptr);
    EXPECT_NE(dynamic_cast<DropComponentMouseGroup*>(Component("drop")), nullptr);
    EXPECT_NE(dynamic_cast<SmartComponentOver*>(Component("over")), nullptr);
}

/// Widgets that finish their setup once their children exist.
class FinishingComponent : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    void UpdateAfterChildrenLoading() override
    {
        mChildrenWhenFinished = static_cast<int>(GetSmartChildCount());
    }
    int mChildrenWhenFinished = -1;
};

/// A GUI builder that offers components of its own for unknown tags.
class ExtendedBuilder : public NodeBuilder
{
public:
    using NodeBuilder::NodeBuilder;
    std::unique_ptr<SmartComponent> CreateExtraComponent(const Node& /*element*/,
                                                         const std::string& name) override
    {
        ++mExtraCalls;
        return std::make_unique<FinishingComponent>(name);
    }
    int mExtraCalls = 0;
};

/// A GUI builder with a slider factory of its own.
class SliderBuilder : public NodeBuilder
{
public:
    using NodeBuilder::NodeBuilder;
    bool CreateSliderComponent(std::unique_ptr<SmartComponent>& widget, const Node& /*element*/,
                               const std::string& tag, const std::string& name) override
    {
        if (tag != "slider")
            return false;
        widget = std::make_unique<FinishingComponent>(name);
        return true;
    }
};

TEST_F(NodeBuilderTest, SlidersOfTheBuilderReadTheirChildrenThemselvesAndStillFinish)
{
    SliderBuilder builder(mRegistry, ComposedTagTable());
    builder.BuildComponentsNode(Parse(R"(<components>
        <slider x="0" y="0" title="s" w="10" h="10"><label x="0" y="0" title="part" w="1" h="1"/></slider>
      </components>)"),
                                *mRoot, 0);
    auto* slider = dynamic_cast<FinishingComponent*>(Component("s"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->mChildrenWhenFinished, 0);
    EXPECT_EQ(Component("part"), nullptr);
}

TEST_F(NodeBuilderTest, UnknownTagsGoToTheBuildersExtensionAndFinishAfterTheirChildren)
{
    ExtendedBuilder builder(mRegistry, ComposedTagTable());
    builder.BuildComponentsNode(Parse(R"(<components>
        <custom-panel x="0" y="0" title="custom" w="100" h="100"><label x="0" y="0" title="one" w="1" h="1"/><label x="0" y="0" title="two" w="1" h="1"/></custom-panel>
        <browser_toolbar_preset x="0" y="0" title="toolbar" w="10" h="10"/>
      </components>)"),
                                *mRoot, 0);
    auto* custom = dynamic_cast<FinishingComponent*>(Component("custom"));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->mChildrenWhenFinished, 2);
    // The main slot's toolbar comes from the builder's own components first.
    EXPECT_NE(dynamic_cast<FinishingComponent*>(Component("toolbar")), nullptr);
    EXPECT_EQ(builder.mExtraCalls, 2);
}

TEST_F(NodeBuilderTest, SecondarySlotsGetPlaceholdersForMainSlotWidgets)
{
    mRegistry.SetSlotIndex(1);
    mBuilder.SetProductName("Tinelle V");
    BuildComponents(R"(<components>
        <presetbrowser x="0" y="0" title="browser" w="10" h="10"><label x="0" y="0" title="unbuilt" w="1" h="1"/></presetbrowser>
        <windowresizerbutton x="0" y="0" title="grip" w="5" h="5"/>
      </components>)");
    ASSERT_NE(Component("browser"), nullptr);
    EXPECT_EQ(Component("unbuilt"), nullptr);
    EXPECT_FALSE(Logged("PresetBrowser not available"));
    ASSERT_EQ(mBuilder.GetWindowResizerButtons().size(), 1u);
    EXPECT_EQ(mBuilder.GetWindowResizerButtons()[0], Component("grip"));
    // The legacy product's older equaliser is built there, and wants its fourteen parameters.
    EXPECT_THROW(
        BuildComponents(R"(<components><param-eq x="0" y="0" title="eq" w="10" h="10"/></components>)"),
        CException);
    EXPECT_FALSE(Logged("DeprecatedParamEQ not available"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
