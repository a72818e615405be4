// The list of template copies: growing and shrinking through its slots, the
// names of the copies, the connections made inside each copy, the vertical
// and grid placement and the errors of a bad description.

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "widgets/buttons/Button.h"
#include "widgets/displays/Spinner.h"
#include "widgets/displays2/Shadower.h"
#include "widgets/lists/DynaList.h"
#include "widgets/panels/StatusBar.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;

class DynaListTest : public ButtonFixture
{
protected:
    DynaList& List(const std::string& attributes, const std::string& signals = {})
    {
        // Each list's template has the same names: a fresh build each time.
        mRegistry.GetComponents().clear();
        return Build<DynaList>(
            R"(<dynalist x="0" y="0" w="100" h="100" template-comp="Row" )" + attributes + ">" + signals +
            R"(<smartcomponent title="Row" x="0" y="0" w="40" h="20">)"
            R"(<button title="Press" x="0" y="0" w="20" h="20"/>)"
            R"(<smartcomponent title="Shown" x="20" y="0" w="20" h="20"/></smartcomponent>)"
            "</dynalist>");
    }

    static void Call(DynaList& list, const char* slot)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(list.GetSlot(slot, entry)) << slot;
        boost::any_cast<std::function<void()>>(entry.mValue)();
    }

    static void Resize(DynaList& list, int count)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(list.GetSlot("Resize", entry));
        boost::any_cast<std::function<void(int)>>(entry.mValue)(count);
    }
};

TEST_F(DynaListTest, CopiesAreNamedByIndexAndTheSlotsGrowAndShrinkTheList)
{
    DynaList& list = List(R"(initial-nb-elem="2" padding="4")");
    EXPECT_FALSE(list.GetTemplate()->isVisible());
    ASSERT_EQ(list.GetElements().size(), 2u);
    EXPECT_EQ(list.GetElements()[1]->GetTitle(), "1Row");
    EXPECT_NE(list.FindChild("1Press", true), nullptr) << "children carry the index too";
    EXPECT_NE(dynamic_cast<Button*>(list.FindChild("0Press", true)), nullptr)
        << "a button copies as a button";
    EXPECT_TRUE(list.GetElements()[0]->isVisible());
    // On screen: each copy inside the list, each copied child inside its copy.
    EXPECT_EQ(list.GetElements()[0]->getParentComponent(), &list);
    EXPECT_EQ(list.FindChild("0Press", true)->getParentComponent(), list.GetElements()[0]);
    EXPECT_TRUE(list.FindChild("0Press", true)->isVisible());
    // Vertical: gap + each visible element with its gap.
    EXPECT_EQ(list.getHeight(), 4 + 2 * (4 + 20));

    Call(list, "EmplaceBack");
    EXPECT_EQ(list.GetElements().size(), 3u);
    EXPECT_EQ(list.GetElements()[2]->GetTitle(), "2Row");
    Resize(list, 3);
    EXPECT_EQ(list.GetElements().size(), 3u);
    Resize(list, 1);
    EXPECT_EQ(list.GetElements().size(), 1u);
    EXPECT_EQ(list.FindChild("2Row", true), nullptr);
    Call(list, "DeleteBack");
    EXPECT_TRUE(list.GetElements().empty());
    EXPECT_EQ(list.getHeight(), 4) << "empty: only the padding";
    Call(list, "DeleteBack");
    EXPECT_TRUE(list.GetElements().empty());

    DynaList& hidden = List(R"(initial-nb-elem="3")");
    hidden.GetElements()[1]->setVisible(false);
    hidden.Relayout(0);
    EXPECT_EQ(hidden.getHeight(), 40) << "a hidden element takes no height";
}

TEST_F(DynaListTest, EachCopyConnectsItsOwnSignalsAndTheCopyItself)
{
    DynaList& list = List(
        R"(initial-nb-elem="2")",
        R"(<signals><connect src="Press" signal="MouseDownVoid" dest="Shown" slot="CloseComponentVoid"/>)"
        R"(<connect src="Row" signal="MouseDownVoid" dest="Row" slot="CloseComponentVoid"/></signals>)");
    SmartComponent* press = list.FindChild("1Press", true);
    ASSERT_NE(press, nullptr);
    SmartComponent* shown1 = list.FindChild("1Shown", true);
    SmartComponent* shown0 = list.FindChild("0Shown", true);
    ASSERT_TRUE(shown1->isVisible());
    press->mouseDown(Event(*press));
    EXPECT_FALSE(shown1->isVisible()) << "the copy's own destination";
    EXPECT_TRUE(shown0->isVisible()) << "not the other copy's";
    SmartComponent* row0 = list.GetElements()[0];
    row0->mouseDown(Event(*row0));
    EXPECT_FALSE(row0->isVisible()) << "a name equal to the copy's is the copy itself";
}

TEST_F(DynaListTest, ShadowsSpinnersAndProgressBarsCopyAsTheirOwnKind)
{
    mRegistry.GetComponents().clear();
    DynaList& list =
        Build<DynaList>(R"(<dynalist x="0" y="0" w="100" h="100" template-comp="Row" initial-nb-elem="1">)"
                        R"(<smartcomponent title="Row" x="0" y="0" w="60" h="20">)"
                        R"(<shadower title="Shade" x="0" y="0" w="20" h="20" radius="5" off-x="2" off-y="3">)"
                        R"(<spinner title="Busy" x="0" y="0" w="20" h="20" period="2"/></shadower>)"
                        R"(<progressbar title="Bar" x="20" y="0" w="40" h="20"/></smartcomponent>)"
                        "</dynalist>");
    auto* shade = dynamic_cast<Shadower*>(list.FindChild("0Shade", true));
    ASSERT_NE(shade, nullptr);
    const Shadower::Settings settings = shade->GetPixelSettings();
    EXPECT_FLOAT_EQ(settings.radius, 5.0f);
    EXPECT_FLOAT_EQ(settings.offsetX, 2.0f);
    EXPECT_FLOAT_EQ(settings.offsetY, 3.0f);
    EXPECT_EQ(shade->CurrentShadow().radius, 5) << "the copy's shadow is the template's";
    auto* busy = dynamic_cast<Spinner*>(list.FindChild("0Busy", true));
    ASSERT_NE(busy, nullptr);
    EXPECT_FLOAT_EQ(busy->GetPeriodSeconds(), 2.0f);
    EXPECT_NE(dynamic_cast<ProgressBar*>(list.FindChild("0Bar", true)), nullptr);
}

TEST_F(DynaListTest, TheGridWrapsAtTheListsWidthAndPlacesAnyFirstElement)
{
    const struct
    {
        int width;
        std::vector<juce::Point<int>> positions;
    } cases[] = {
        {100, {{2, 2}, {44, 2}, {2, 24}, {44, 24}}}, // two cells of 40 and gaps of 2 a row
        {30, {{2, 2}, {2, 24}, {2, 46}, {2, 68}}},   // narrower than a cell: one a row
    };
    for (const auto& c : cases)
    {
        DynaList& list = List(R"(display="grid" padding="2" w=")" + std::to_string(c.width) + R"(")");
        list.setSize(c.width, list.getHeight());
        Resize(list, 4);
        for (std::size_t i = 0; i < c.positions.size(); ++i)
            EXPECT_EQ(list.GetElements()[i]->getPosition(), c.positions[i]) << c.width << " element " << i;
        EXPECT_EQ(list.getHeight(), 2 + c.positions.back().y + 20);
    }
}

TEST_F(DynaListTest, EveryCopyIsDrawnLikeTheTemplateAtItsOwnPlace)
{
    mRegistry.GetComponents().clear();
    DynaList& list = Build<DynaList>(
        R"(<dynalist x="0" y="0" w="100" h="100" template-comp="Cell" display="grid" padding="4" )"
        R"(initial-nb-elem="3" bg-color="0xFF101010">)"
        R"(<smartcomponent title="Cell" x="0" y="0" w="40" h="30" bg-color="0xFF2080F0">)"
        R"(<smartcomponent title="Mark" x="10" y="10" w="10" h="10" bg-color="0xFFF0C020"/></smartcomponent>)"
        "</dynalist>");
    const juce::Image image = list.createComponentSnapshot(list.getLocalBounds());
    SavePng(image, "dynalist-grid.png");
    const juce::Colour cell(0xFF2080F0u);
    const juce::Colour mark(0xFFF0C020u);
    const juce::Colour gap(0xFF101010u);
    // Two cells fit a row of 100 (4 + 40 + 4 + 40 + 4); the third wraps.
    const juce::Point<int> origins[] = {{4, 4}, {48, 4}, {4, 38}};
    for (const juce::Point<int>& origin : origins)
    {
        EXPECT_EQ(image.getPixelAt(origin.x + 2, origin.y + 2), cell) << origin.toString();
        EXPECT_EQ(image.getPixelAt(origin.x + 15, origin.y + 15), mark) << origin.toString();
    }
    EXPECT_EQ(image.getPixelAt(2, 2), gap);
    EXPECT_EQ(image.getPixelAt(50, 40), gap) << "no fourth cell";
    EXPECT_EQ(list.getHeight(), 4 + 38 + 30);
}

TEST_F(DynaListTest, TheGridKeepsItsCellsWhenElementsGoOrHide)
{
    DynaList& list = List(R"(display="grid" padding="2" initial-nb-elem="5")");
    // As the editor does once its whole GUI is built: from now on the Flex lays out.
    list.InitAfterAllGUILoaded();
    const auto positions = [&list]
    {
        std::vector<juce::Point<int>> all;
        for (const SmartComponent* element : list.GetElements())
            all.push_back(element->getPosition());
        return all;
    };
    const std::vector<juce::Point<int>> grid{{2, 2}, {44, 2}, {2, 24}, {44, 24}, {2, 46}};
    EXPECT_EQ(positions(), grid);
    Call(list, "DeleteBack");
    EXPECT_EQ(positions(), std::vector<juce::Point<int>>(grid.begin(), grid.end() - 1));
    EXPECT_EQ(list.getHeight(), 2 + 24 + 20);
    // A hidden element takes no cell: the ones after it move up one.
    list.GetElements()[1]->setVisible(false);
    const std::vector<juce::Point<int>> after = positions();
    EXPECT_EQ(after[0], grid[0]);
    EXPECT_EQ(after[2], grid[1]);
    EXPECT_EQ(after[3], grid[2]);
    list.GetElements()[1]->setVisible(true);
    EXPECT_EQ(positions(), std::vector<juce::Point<int>>(grid.begin(), grid.end() - 1));
}

TEST_F(DynaListTest, ABadDescriptionFailsTheBuildWithItsMessage)
{
    const struct
    {
        std::string element;
        const char* message;
    } cases[] = {
        {R"(<dynalist x="0" y="0" w="10" h="10"/>)", ": Attribute (template-comp) required not defined"},
        {R"(<dynalist x="0" y="0" w="10" h="10" template-comp="Row"/>)",
         ": can't find template_comp 'Row'. Must be a direct child of "},
        {R"(<dynalist x="0" y="0" w="10" h="10" template-comp="Row" initial-nb-elem="1"><signals><connect src="Nope" signal="MouseDownVoid" dest="Row" slot="CloseComponentVoid"/></signals><smartcomponent title="Row" x="0" y="0" w="5" h="5"/></dynalist>)",
         ": can't find signal src 0Nope"},
        {R"(<dynalist x="0" y="0" w="10" h="10" template-comp="Row"><signals><connect src="Row" signal="MouseDownVoid" dest="Row"/></signals><smartcomponent title="Row" x="0" y="0" w="5" h="5"/></dynalist>)",
         ": Attribute (slot) required not defined"},
    };
    for (const auto& c : cases)
    {
        // The list's own name leads every message.
        const std::string expected = "b" + std::to_string(mCount) + c.message;
        const std::string error = BuildError(c.element);
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }

    // A list that starts empty finds a bad connection only when a click asks
    // for its first copy: that must not fail inside the host's event loop.
    DynaList& empty = List(
        R"(padding="4")",
        R"(<signals><connect src="Nope" signal="MouseDownVoid" dest="Row" slot="CloseComponentVoid"/></signals>)");
    EXPECT_NO_THROW(Call(empty, "EmplaceBack"));
    EXPECT_NO_THROW(Resize(empty, 3));
    ASSERT_EQ(empty.GetElements().size(), 2u) << "Resize stops at the copy that failed";
    EXPECT_EQ(empty.getHeight(), 4 + 2 * (4 + 20)) << "the list still fits its copies";
}

TEST_F(DynaListTest, TheTemplateNameMayComeFromAConstantOrThePredefinedStyle)
{
    mRegistry.GetStringConstants()["ROW_TEMPLATE"] = "Row";
    const std::string row = R"(<smartcomponent title="Row" x="0" y="0" w="40" h="20"/>)";
    DynaList& byConstant = Build<DynaList>(
        R"(<dynalist x="0" y="0" w="100" h="100" template-comp="ROW_TEMPLATE" initial-nb-elem="2">)" + row +
        "</dynalist>");
    EXPECT_EQ(byConstant.GetTemplate()->GetTitle(), "Row");
    EXPECT_EQ(byConstant.GetElements().size(), 2u);

    mRegistry.GetComponents().clear();
    mRegistry.GetStyles()["rows"] = &Parse(R"(<style template-comp="Row" initial-nb-elem="3"/>)");
    DynaList& byStyle = Build<DynaList>(R"(<dynalist x="0" y="0" w="100" h="100" predefined-style="rows">)" +
                                        row + "</dynalist>");
    EXPECT_EQ(byStyle.GetTemplate()->GetTitle(), "Row");
    EXPECT_EQ(byStyle.GetElements().size(), 3u);
}

TEST_F(DynaListTest, ItsNumbersMayBeGuiConstantsAndExpressions)
{
    mRegistry.GetDoubleConstants()["ROW_GAP"] = 3;
    mRegistry.GetDoubleConstants()["ROWS"] = 2;
    const struct
    {
        const char* attributes;
        int padding;
        std::size_t count;
    } cases[] = {
        {R"(padding="ROW_GAP" initial-nb-elem="ROWS")", 3, 2},
        {R"(padding="ROW_GAP*2" initial-nb-elem="ROWS+1")", 6, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        DynaList& list = List(c.attributes);
        EXPECT_EQ(list.padding, c.padding);
        ASSERT_EQ(list.GetElements().size(), c.count);
        // Vertical: gap + each element of 20 with its gap.
        EXPECT_EQ(list.getHeight(), c.padding + static_cast<int>(c.count) * (c.padding + 20));
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
