// Lookups of the build's registry: styles by attribute (with and without
// constant substitution), attribute lists and colour lists, the signals and
// slots of named objects, and the bounded 8-bit attribute reader.

#include <gmock/gmock.h>

#include "NodeTestSupport.h"
#include "Editor/Builder/Nodes/RegistryLookups.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::StartsWith;

class RegistryLookupsTest : public NodeBuilderTest
{
protected:
    RegistryLookupsTest()
    {
        mRegistry.GetStyles()["round"] = &Parse(R"(<style colours="0xFF000001"/>)");
        mRegistry.AddStringConstant("SHAPE", "round", false);
    }
};

TEST_F(RegistryLookupsTest, StylesAreNamedWithConstantsOnlyThroughTheRegistry)
{
    Node& element = Parse(R"(<knob predefined-style="SHAPE" by-name="round"/>)");
    const rapidxml::xml_attribute<>* byConstant = element.first_attribute("predefined-style");
    const rapidxml::xml_attribute<>* byName = element.first_attribute("by-name");
    EXPECT_EQ(mRegistry.GetStyleNodeFromAttribute(byConstant), mRegistry.GetStyles().at("round"));
    EXPECT_EQ(UIBuilderUtils::GetStyleNode(byName, mRegistry.GetStyles()), mRegistry.GetStyles().at("round"));
    EXPECT_EQ(UIBuilderUtils::GetStyleNode(nullptr, mRegistry.GetStyles()), nullptr);
    EXPECT_EQ(mRegistry.GetStyleNodeFromAttribute(nullptr), nullptr);
    EXPECT_THAT(ErrorOf([&] { UIBuilderUtils::GetStyleNode(byConstant, mRegistry.GetStyles()); }),
                StartsWith("Style SHAPE not existing"));
}

TEST_F(RegistryLookupsTest, ListsKeepBlanksAndDropEmptyPieces)
{
    mRegistry.AddColourConstant("ACCENT", 0xFF112233, false);
    Node& element = Parse(R"(<knob items="a, b,,c" colours="ACCENT,,0x80FFFFFF"/>)");
    EXPECT_THAT(mRegistry.GetAttributeAsList(&element, nullptr, "items", ","), ElementsAre("a", " b", "c"));
    EXPECT_THAT(UIBuilderUtils::GetColourListAttribute("colours", &element, nullptr, mRegistry, ","),
                ElementsAre(0xFF112233u, 0x80FFFFFFu));
    // Absent on the element: the style's list; absent on both: empty.
    EXPECT_THAT(UIBuilderUtils::GetColourListAttribute("colours", &Parse("<knob/>"),
                                                       mRegistry.GetStyles().at("round"), mRegistry, ","),
                ElementsAre(0xFF000001u));
    EXPECT_TRUE(UIBuilderUtils::GetColourListAttribute("none", &element, nullptr, mRegistry, ",").empty());
}

/// An action that only sends.
class Sender : public ISignalSlotHolder, public Signals
{
public:
    Signals* GetSignalsPart() override { return this; }
    Slots* GetSlotsPart() override { return nullptr; }
};

TEST_F(RegistryLookupsTest, ComponentsComeBeforeActionsAndNamedObjectsOnlySend)
{
    SmartComponent component("shared");
    Sender sender;
    Signals memory;
    mRegistry.GetComponents()["shared"] = &component;
    mRegistry.GetActions()["shared"] = &sender;
    mRegistry.GetActions()["sender"] = &sender;
    mRegistry.GetComponents()["null"] = nullptr;
    mRegistry.AddNamedObject("memory", &memory);

    EXPECT_EQ(mRegistry.GetSignalsOf("shared"), static_cast<Signals*>(&component));
    EXPECT_EQ(mRegistry.GetSlotsOf("shared"), static_cast<Slots*>(&component));
    EXPECT_EQ(mRegistry.GetSignalsOf("sender"), static_cast<Signals*>(&sender));
    EXPECT_EQ(mRegistry.GetSignalsOf("memory"), &memory);
    EXPECT_THAT(ErrorOf([&] { mRegistry.GetSlotsOf("sender"); }),
                StartsWith("Action 'sender' can't receive signals."));
    EXPECT_THAT(ErrorOf([&] { mRegistry.GetSlotsOf("memory"); }),
                StartsWith("'memory' not found in components and actions."));
    EXPECT_THAT(ErrorOf([&] { mRegistry.GetRequiredComponent("null", "ctx", ""); }),
                StartsWith("[ctx] Mandatory component null not found.("
                           "Quenmar::JuceQuenmarLib::DeclarativeUI::SShared::GetRequiredComponent:"));
    EXPECT_THAT(ErrorOf([&] { mRegistry.GetRequiredComponent("absent", "", "after"); }),
                StartsWith("Mandatory component absent not found. after("));
}

TEST_F(RegistryLookupsTest, TheEightBitReaderAcceptsItsMaximumAndRefusesMore)
{
    Node& element = Parse(R"(<knob seven="3 + 4" eight="4 * 2"/>)");
    const auto read = [&](const char* name)
    {
        return XMLUtils::GetAttributeWithMax<std::uint8_t>(
            name, &element, nullptr, mRegistry.GetDoubleConstants(), std::uint8_t{5}, std::uint8_t{7});
    };
    EXPECT_EQ(read("seven"), 7);
    EXPECT_EQ(read("absent"), 5);
    EXPECT_THAT(ErrorOf([&] { read("eight"); }), StartsWith("attribute eight too big: 8 (max 7)"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
