// The node builder in a program that links no widget library: it builds
// whatever rows and shared objects its table's spans bring, and a table
// without shared objects builds a GUI without them.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "NodeBuildFixture.h"
#include "DeclarativeCore/SharedComponentMakers.h"
#include "DeclarativeUI/ITooltipOverlay.h"
#include "DeclarativeUI/StandIns.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Builder/Nodes/TagTable.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

using ::testing::ElementsAre;

/// What the fake creators and makers were asked, in call order.
std::vector<std::string> gCalls;

std::unique_ptr<SmartComponent> FakeWidget(const ComponentCreation& creation)
{
    gCalls.push_back("create " + creation.mName);
    return std::make_unique<SmartComponent>(creation.mName);
}

std::unique_ptr<ISmartComponentListener> FakeAction(const ActionCreation& creation)
{
    gCalls.push_back("action " + creation.mTitle);
    return MakeStandInAction(creation.mTag, creation.mRow.mClassName, creation.mTitle);
}

const ComponentTagRow kFakeComponentRows[] = {
    {"fake_panel", "FakePanel", FakeWidget, 0},
    {"fake_reader", "FakeReader", FakeWidget, ComponentTagFlags::kClearsChildren},
    {"fake_missing", "FakeMissing", nullptr, 0},
};
const ActionTagRow kFakeActionRows[] = {
    {"fake_action", "FakeAction", FakeAction},
};

/// Tooltips that log what the builder hands them, under the display's name.
class FakeTooltips : public IBuildTooltips
{
public:
    FakeTooltips(std::string kind, juce::Component& display)
        : mLabel(std::move(kind) + "@" + display.getName().toStdString())
    {
        gCalls.push_back("make " + mLabel);
    }
    ~FakeTooltips() override { gCalls.push_back("drop " + mLabel); }
    void OnComponentBuilt(SmartComponent& component) override
    {
        gCalls.push_back(mLabel + " built " + component.getName().toStdString());
    }
    void HideTooltip(int delayMs) override { gCalls.push_back(mLabel + " hide " + std::to_string(delayMs)); }

private:
    std::string mLabel;
};

class FakeLayers : public IAccessibilityLayers
{
public:
    void ParseLayer(const rapidxml::xml_node<>& /*node*/, const std::string& name, const std::string& parent,
                    int order) override
    {
        gCalls.push_back("layer " + name + " in '" + parent + "' at " + std::to_string(order));
    }
    void BuildLayers() override { gCalls.push_back("build layers"); }
};

std::unique_ptr<juce::Component> FakeBubble()
{
    return std::make_unique<juce::Component>();
}

std::unique_ptr<IBuildTooltips> FakeTextTooltips(juce::Component& display)
{
    return std::make_unique<FakeTooltips>("text", display);
}

std::unique_ptr<IBuildTooltips> FakeParamTooltips(juce::Component& display, SShared& /*registry*/)
{
    return std::make_unique<FakeTooltips>("param", display);
}

std::unique_ptr<IBuildTooltips> OtherTextTooltips(juce::Component& display)
{
    return std::make_unique<FakeTooltips>("other", display);
}

/// A tooltip bubble that shows nothing.
class FakeOverlay : public SmartComponent, public ITooltipOverlay
{
public:
    explicit FakeOverlay(const std::string& name) : SmartComponent(name) {}
    SmartComponent& GetOverlayComponent() override { return *this; }
    void SetColours(juce::Colour /*bubble*/, juce::Colour /*text*/) override {}
    void SetTemplate(SmartComponent* /*templ*/) override {}
    void AimAt(SmartComponent* /*source*/, float /*left*/, float /*right*/, float /*vertical*/) override {}
    void Show(const Entries& /*entries*/) override {}
};

std::unique_ptr<ITooltipOverlay> MakeFakeOverlay(const std::string& name)
{
    return std::make_unique<FakeOverlay>(name);
}

std::unique_ptr<SmartComponent> FakeMessageManager(const rapidxml::xml_node<>& /*element*/,
                                                   const std::string& name, SShared& /*registry*/,
                                                   std::unique_ptr<ITooltipOverlay> overlay)
{
    gCalls.push_back(overlay == nullptr
                         ? "manager alone"
                         : "manager with " + overlay->GetOverlayComponent().getName().toStdString());
    return std::make_unique<SmartComponent>(name);
}

std::unique_ptr<IAccessibilityLayers> MakeFakeLayers(SShared& /*registry*/)
{
    return std::make_unique<FakeLayers>();
}

// Split over two spans as the editor's are: the first span that offers a
// kind makes it, so the second's text tooltips are never made.
constexpr SharedComponentMakers kTooltipMakers{
    FakeBubble, FakeTextTooltips, nullptr, FakeParamTooltips, nullptr, nullptr, MakeFakeOverlay};
constexpr SharedComponentMakers kOverlayMakers{nullptr, OtherTextTooltips, FakeMessageManager, nullptr,
                                               MakeFakeLayers};

class BuilderWithoutWidgetsTest : public NodeBuildFixture
{
protected:
    BuilderWithoutWidgetsTest() { gCalls.clear(); }
    ~BuilderWithoutWidgetsTest() override { gCalls.clear(); }

    void Build(NodeBuilder& builder, const std::string& components)
    {
        builder.BuildComponentsNode(Parse(components), *mRoot, 0);
    }

    static constexpr const char* kThreeRows = R"(<components>
        <fake_panel x="0" y="0" w="100" h="100" title="panel">
          <fake_panel x="0" y="0" w="10" h="10" title="inner"/>
        </fake_panel>
        <fake_reader x="0" y="0" w="10" h="10" title="reader">
          <fake_panel x="0" y="0" w="10" h="10" title="unread"/>
        </fake_reader>
        <fake_missing x="0" y="0" w="10" h="10" title="missing"/>
      </components>)";

    TagTable mTable{{TagSpans{kFakeComponentRows, kFakeActionRows, nullptr, &kTooltipMakers},
                     TagSpans{{}, {}, nullptr, &kOverlayMakers}}};
    TagTable mBareTable{{TagSpans{kFakeComponentRows, kFakeActionRows}}};
};

TEST_F(BuilderWithoutWidgetsTest, TheSpansMakeTheMessageManagerItsTooltipsAndLayersAndSeeEveryBuiltWidget)
{
    EXPECT_EQ(mTable.GetSharedComponentMakers().mTextTooltips, FakeTextTooltips);
    NodeBuilder builder(mRegistry, mTable);
    builder.BuildSharedComponentsNode(&Parse("<sharedcomponents><messagemanager/></sharedcomponents>"));
    ASSERT_NE(Component("Message Manager"), nullptr);
    EXPECT_EQ(builder.GetOwnedMessageManager(), Component("Message Manager"));
    Build(builder, kThreeRows);
    builder.BuildActionsNode(Parse(R"(<actions><fake_action title="act"/>
        <accessibilitylayer title="Main Layer"/></actions>)"));
    builder.BuildAccessibilityLayers();
    builder.AttachMessageManager(*mRoot);
    EXPECT_EQ(Component("Message Manager")->getParentComponent(), mRoot.get());

    // A widget reaches the text tooltips once its children are built; the
    // reader's child is left to the reader, the missing class is a stand-in.
    // The message manager is handed the bubble of the other span.
    EXPECT_THAT(gCalls, ElementsAre("manager with Message Manager_Popup", "make param@Message Manager",
                                    "make text@Message Manager", "create panel", "create inner",
                                    "text@Message Manager built inner", "text@Message Manager built panel",
                                    "create reader", "text@Message Manager built reader",
                                    "text@Message Manager built missing", "action act",
                                    "layer Main Layer in '' at 0", "build layers"));
    EXPECT_EQ(Component("unread"), nullptr);
    EXPECT_TRUE(Logged("component tag fake_missing: FakeMissing not available in this build"));

    // A later text tooltip takes over in a bubble of its own; dropping the
    // shared objects drops the managers before their displays.
    gCalls.clear();
    builder.BuildSharedComponentsNode(&Parse("<sharedcomponents><text_tooltip/></sharedcomponents>"));
    ASSERT_NE(builder.GetTooltipDisplay(), nullptr);
    EXPECT_EQ(builder.GetTooltipDisplay()->getName(), "Tooltip");
    builder.GetTextTooltipManager()->HideTooltip(50);
    builder.BuildSharedComponentsNode(nullptr);
    EXPECT_THAT(gCalls, ElementsAre("drop param@Message Manager", "drop text@Message Manager",
                                    "make text@Tooltip", "text@Tooltip hide 50", "drop text@Tooltip"));
    EXPECT_EQ(builder.GetTooltipDisplay(), nullptr);
    EXPECT_EQ(builder.GetTextTooltipManager(), nullptr);
    EXPECT_EQ(builder.GetParamTooltipManager(), nullptr);
}

TEST_F(BuilderWithoutWidgetsTest, ATableWithoutSharedObjectsLogsTheElementsThatAskForThemAndBuildsTheRest)
{
    NodeBuilder builder(mRegistry, mBareTable);
    EXPECT_EQ(builder.GetAccessibilityLayers(), nullptr);
    builder.BuildSharedComponentsNode(
        &Parse("<sharedcomponents><text_tooltip/><messagemanager/></sharedcomponents>"));
    Build(builder, kThreeRows);
    builder.BuildActionsNode(Parse(R"(<actions><accessibilitylayer title="Main Layer"/>
        <fake_action title="act"/></actions>)"));
    builder.BuildAccessibilityLayers();
    builder.AttachMessageManager(*mRoot);

    EXPECT_TRUE(Logged("shared component text_tooltip: not available in this build"));
    EXPECT_TRUE(Logged("shared component messagemanager: not available in this build"));
    EXPECT_TRUE(Logged("accessibilitylayer Main Layer: keyboard layers not available in this build"));
    EXPECT_EQ(Component("Message Manager"), nullptr);
    EXPECT_EQ(builder.GetTextTooltipManager(), nullptr);
    EXPECT_EQ(builder.GetParamTooltipManager(), nullptr);
    EXPECT_THAT(gCalls, ElementsAre("create panel", "create inner", "create reader", "action act"));
    EXPECT_EQ(Component("inner")->getParentComponent(), Component("panel"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
