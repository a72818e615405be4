// The cable manager over a small panel: creation and its errors, patching
// by drag (every mode), jack menus and their slots, and what hiding and
// removing jacks does to the patch.

#include <gtest/gtest.h>

#include "CableTestSupport.h"
#include "DeclarativeCore/SignalSlotEntry.h"
#include "DeclarativeCore/Slots.h"
#include "Undo/IUndoSystemGetter.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class CableManagerTest : public CableFixture
{
};

TEST_F(CableManagerTest, CreationReadsPhysicsWithDefaults)
{
    CableManager& plain = BuildPanel();
    const CablePhysics& defaults = plain.GetPhysics();
    EXPECT_DOUBLE_EQ(defaults.gravity, 500.0);
    EXPECT_DOUBLE_EQ(defaults.airDamping, 0.04);
    EXPECT_DOUBLE_EQ(defaults.springStrength, 15.0);
    EXPECT_DOUBLE_EQ(defaults.mass, 0.01);
    EXPECT_TRUE(defaults.fingerActive);
    EXPECT_DOUBLE_EQ(defaults.fingerX, -40.0);

    rapidxml::xml_node<>& node =
        Parse("<cablemanager gravity=\"100\" finger_active=\"false\" mass=\"0.5\" finger_size=\"7\"/>");
    const CablePhysics read = CableManager::ReadPhysics(node);
    EXPECT_DOUBLE_EQ(read.gravity, 100.0);
    EXPECT_FALSE(read.fingerActive);
    EXPECT_DOUBLE_EQ(read.mass, 0.5);
    EXPECT_DOUBLE_EQ(read.fingerSize, 7.0);
    EXPECT_THROW(CableManager::ReadPhysics(Parse("<cablemanager gravity=\"2e39\"/>")), std::out_of_range);
    EXPECT_THROW(CableManager::ReadPhysics(Parse("<cablemanager gravity=\"heavy\"/>")),
                 std::invalid_argument);
}

TEST_F(CableManagerTest, DescriptionErrorsNameWhatIsWrong)
{
    const std::string good = PanelXml();
    struct Case
    {
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"nb-inputs=\"3\" ", "", "Attribute (nb-inputs) required not defined"},
        {"none-index=\"1\" ", "", "Attribute (none-index) required not defined"},
        {"nb-inputs=\"3\"", "nb-inputs=\"2\"",
         "The number of cable inputs does not match the number of parameters"},
        {"title=\"Patch In 2\"", "title=\"Other 2\"", "Cable input not found: Patch In 2"},
        {"param=\"3\" x=\"20\"", "param=\"4\" x=\"20\"", "Param id for cable input: Patch In 3 not found"},
        {"title=\"Patch Out 3\"", "title=\"Other 3\"", "Cable output not found: Patch Out 3"},
        {"out-target=\"v4\"", "out-target=\"nowhere\"", "Target : nowhere, for cable ouput: Patch Out 3"},
    };
    mModel.Discrete(4, kSteps);
    for (const Case& item : cases)
    {
        std::string xml = good;
        const std::size_t at = xml.find(item.from);
        ASSERT_NE(at, std::string::npos) << item.from;
        xml.replace(at, std::string(item.from).size(), item.to);
        ResetRoot();
        EXPECT_NE(PanelError(xml).find(item.expected), std::string::npos)
            << item.expected << " / " << PanelError(xml);
    }
    // A parameter without item list cannot select a source.
    mModel.mParams[2].items.clear();
    ResetRoot();
    EXPECT_NE(PanelError(good).find("should be discrete but isn't"), std::string::npos);
}

TEST_F(CableManagerTest, CablesFollowTheParameters)
{
    CableManager& manager = BuildPanel();
    for (std::size_t input = 0; input < 3; ++input)
        EXPECT_FALSE(manager.GetInputCable(input).GetStyle().isVisible())
            << "normalled routing draws no cable";
    // A host, preset or undo change re-lays the cable straight between the jack centres.
    mModel.Change(1, Value(2));
    PatchCable& cable = manager.GetInputCable(0);
    EXPECT_TRUE(cable.GetStyle().isVisible());
    EXPECT_EQ(cable.GetStyle().GetThickness(), 20) << "the first input's width";
    const juce::Point<int> in = Centre(manager, Jack("Patch In 1"));
    const juce::Point<int> out = Centre(manager, Jack("Patch Out 1"));
    EXPECT_DOUBLE_EQ(cable.GetPoints().front().x, in.x);
    EXPECT_DOUBLE_EQ(cable.GetPoints().back().y, out.y);
    EXPECT_EQ(cable.GetStyle().GetShade(255).getRed(), 255) << "the output's cable colour";
    // Steps at or below the none-index, and a step without output jack, draw nothing.
    for (int step : {0, 1, 5})
    {
        mModel.Change(1, Value(step));
        EXPECT_FALSE(cable.GetStyle().isVisible()) << step;
    }
}

TEST_F(CableManagerTest, DragsPatchRepatchAndUnpatch)
{
    struct Case
    {
        const char* name;
        int before[3];
        const char* from;
        const char* to; // a jack, or "" for empty panel
        int after[3];
    };
    const Case cases[] = {
        {"output to input patches it", {1, 1, 1}, "Patch Out 2", "Patch In 2", {1, 3, 1}},
        {"unpatched input to output patches it", {1, 1, 1}, "Patch In 3", "Patch Out 3", {1, 1, 4}},
        {"normalled input carried away is unplugged to the none-index",
         {0, 1, 1},
         "Patch In 1",
         "",
         {1, 1, 1}},
        {"plugged end dropped on empty panel removes the cable", {2, 1, 1}, "Patch In 1", "", {1, 1, 1}},
        {"plugged end dropped back restores it", {2, 1, 1}, "Patch In 1", "Patch In 1", {2, 1, 1}},
        {"plugged end dropped on another input moves it", {2, 1, 1}, "Patch In 1", "Patch In 3", {1, 1, 2}},
        {"output dropped on an output changes nothing", {1, 3, 1}, "Patch Out 1", "Patch Out 2", {1, 3, 1}},
        {"output dropped on a patched input re-patches it",
         {1, 3, 1},
         "Patch Out 3",
         "Patch In 2",
         {1, 4, 1}},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        ResetRoot();
        for (int id = 1; id <= 3; ++id)
            mModel.Discrete(id, kSteps, Value(item.before[id - 1]));
        CableManager& manager = BuildPanel();
        if (std::string(item.to).empty())
            Drag(manager, item.from, {390, 290});
        else
            DragTo(manager, item.from, item.to);
        for (int id = 1; id <= 3; ++id)
            EXPECT_EQ(Step(id), item.after[id - 1]) << "input " << id;
        EXPECT_EQ(manager.GetDragMode(), CableManager::DragMode::None);
        EXPECT_FALSE(manager.GetCurrentCable().GetStyle().isVisible());
    }
}

TEST_F(CableManagerTest, ADragReportsThePointersHeightOnceTheSignalIsAskedFor)
{
    CableManager& manager = BuildPanel();
    // Nobody asked for the signal: the drag goes on without it.
    Drag(manager, "Patch Out 2", {390, 290});
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(manager.GetSignal("ComponentDraggedY", entry));
    std::vector<int> heights;
    const boost::signals2::scoped_connection connection =
        boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
            ->connect([&heights](int y) { heights.push_back(y); });
    const juce::Point<int> start = Centre(manager, Jack("Patch Out 2"));
    Drag(manager, "Patch Out 2", {390, 290});
    // In the manager's coordinates, for every drag event; the press and the
    // release report nothing.
    EXPECT_EQ(heights, (std::vector<int>{start.y + 3, 290}));
    heights.clear();
    Drag(manager, "Patch In 1", {390, 250}, true);
    EXPECT_TRUE(heights.empty()) << "a right-button drag moves no cable";
    juce::PopupMenu::dismissAllActiveMenus();
}

TEST_F(CableManagerTest, EveryWriteIsOneWholeEdit)
{
    CableManager& manager = BuildPanel();
    DragTo(manager, "Patch Out 1", "Patch In 2");
    const std::vector<std::string> expected = {"begin", "set 0.4000", "end"};
    EXPECT_EQ(mModel.mParams[2].edits, expected);
    EXPECT_TRUE(manager.GetInputCable(1).GetStyle().isVisible());
}

/// An undo history that only records its transactions.
class RecordingUndo : public IUndoSystem
{
public:
    void AddLambdaChange(std::function<bool()>, std::function<bool()>, const std::string&) override {}
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    int GetCurrentIndex() const override { return 0; }
    int GetNumTransactions() const override { return 0; }
    std::string GetTransactionName(int) const override { return {}; }
    void Undo() override {}
    bool CanUndo() const override { return false; }
    void Redo() override {}
    bool CanRedo() const override { return false; }
    bool IsPerformingUndoRedo() const override { return false; }
    void Clear() override {}
    void GoTo(int) override {}
    void BeginTransaction(const std::string&, bool) override
    {
        mCalls.push_back("begin");
        mOpen = true;
    }
    void EndTransaction(bool) override
    {
        mCalls.push_back("end");
        mOpen = false;
    }
    void SetNextTransactionName(const std::string&) override {}
    void ResumeTransaction() override {}
    void MarkChangeTime() override {}
    bool IsTransactionOpen() const override { return mOpen; }
    bool HasPendingTransactionName() const override { return false; }
    bool WillStartNewTransaction() const override { return true; }
    void SetTransactionUndoOrder(bool) override {}

    std::vector<std::string> mCalls;
    bool mOpen = false;
};

class UndoParamModel : public ParamModel, public IUndoSystemGetter
{
public:
    void AddUndoSystemListener(IUndoSystem::Listener*) override {}
    void RemoveUndoSystemListener(IUndoSystem::Listener*) override {}
    IUndoSystem* GetUndoSystem() override { return &mUndo; }
    RecordingUndo mUndo;
};

TEST_F(CableManagerTest, ADragFromAnInputIsOneUndoStep)
{
    UndoParamModel model;
    for (int id = 1; id <= 3; ++id)
        model.Discrete(id, kSteps, Value(kNone));
    mRegistry.SetParamControllerGenerator(&model);
    CableManager& manager = BuildPanel();
    model.Change(1, Value(2));
    // The plugged end is carried to another input: two writes, one transaction.
    DragTo(manager, "Patch In 1", "Patch In 2");
    EXPECT_EQ(model.mUndo.mCalls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(model.mParams[1].edits.size(), 3u);
    EXPECT_EQ(model.mParams[2].edits.size(), 3u);
    // A transaction someone else opened is left to them.
    model.mUndo.mCalls.clear();
    model.mUndo.mOpen = true;
    DragTo(manager, "Patch In 2", "Patch In 3");
    EXPECT_TRUE(model.mUndo.mCalls.empty());
}

TEST_F(CableManagerTest, RightButtonDragMovesNoCable)
{
    CableManager& manager = BuildPanel();
    mModel.Change(1, Value(2));
    Drag(manager, "Patch In 1", {390, 290}, true);
    EXPECT_EQ(Step(1), 2);
    EXPECT_EQ(manager.GetDragMode(), CableManager::DragMode::None);
    juce::PopupMenu::dismissAllActiveMenus();
}

TEST_F(CableManagerTest, HidingOrRemovingAJackOnAShownPanelUnplugsIt)
{
    CableManager& manager = BuildPanel();
    mRoot->addToDesktop(0);
    mRoot->setVisible(true);
    ASSERT_TRUE(manager.isShowing());
    mModel.Change(1, Value(3));
    mModel.Change(2, Value(3));
    DeclarativeUI::SmartComponent& moduleB = Jack("Module B");

    // While a preset is applied, or while the manager itself is hidden, jacks
    // come and go without touching the patch.
    mModel.mParams[1].loadingPreset = true;
    moduleB.setVisible(false);
    EXPECT_EQ(Step(1), 3);
    EXPECT_EQ(Step(2), 3);
    EXPECT_FALSE(manager.GetInputCable(0).GetStyle().isVisible());
    moduleB.setVisible(true);
    EXPECT_TRUE(manager.GetInputCable(0).GetStyle().isVisible()) << "shown again with the jack";
    mModel.mParams[1].loadingPreset = false;
    manager.setVisible(false);
    moduleB.setVisible(false);
    EXPECT_EQ(Step(1), 3);
    moduleB.setVisible(true);
    manager.setVisible(true);
    EXPECT_EQ(Step(1), 3);

    // Closing the module of an output on the shown panel disconnects what it fed.
    moduleB.setVisible(false);
    EXPECT_EQ(Step(1), kNone);
    EXPECT_EQ(Step(2), kNone);
    EXPECT_FALSE(manager.GetInputCable(0).GetStyle().isVisible());
    moduleB.setVisible(true);
    EXPECT_EQ(Step(1), kNone) << "showing a jack again changes nothing";

    // A hidden input unplugs itself.
    mModel.Change(3, Value(4));
    Jack("Patch In 3").setVisible(false);
    EXPECT_EQ(Step(3), kNone);
    Jack("Patch In 3").setVisible(true);

    // Taking the output out of the panel for good disconnects what it fed.
    mModel.Change(1, Value(3));
    mRoot->FindChild("Module B", true)->DeleteSmartChild(&Jack("Patch Out 2"));
    EXPECT_EQ(Step(1), kNone);
    // And a removed input unplugs itself.
    mModel.Change(3, Value(4));
    Jack("Module A").DeleteSmartChild(&Jack("Patch In 3"));
    EXPECT_EQ(Step(3), kNone);
    EXPECT_FALSE(manager.GetInputCable(2).GetStyle().isVisible());
    mRoot->removeFromDesktop();
}

std::vector<std::pair<int, std::string>> MenuItems(const juce::PopupMenu& menu)
{
    std::vector<std::pair<int, std::string>> items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        std::string text = item.text.toStdString();
        if (item.isSectionHeader)
            text = "# " + text;
        if (item.isSeparator)
            text = "---";
        if (item.isTicked)
            text += " *";
        if (!item.isEnabled)
            text += " (off)";
        items.emplace_back(item.itemID, text);
    }
    return items;
}

const std::string kMenus = "<output-submenu title=\"Sources\" display-order=\"4_2\"/>"
                           "<output-submenu title=\"More\" display-order=\"3\"/>"
                           "<input-submenu title=\"Destinations\" display-order=\"2_0\"/>"
                           "<input-submenu title=\"No order\"/>";

TEST_F(CableManagerTest, InputMenusOfferSourcesRemoveAndBypass)
{
    CableManager& manager = BuildPanel("", kMenus);
    ASSERT_EQ(manager.GetInputMenuGroups().size(), 1u) << "a sub-menu without display-order is skipped";
    using Items = std::vector<std::pair<int, std::string>>;
    // Normalled: bypass offered (the jack has a bypass step), no removal.
    const Items normalled = {
        {0, "# "}, {0, "Sources"}, {0, "More"}, {0, "---"}, {1, "Bypass Default Connection"}};
    const Items got = MenuItems(manager.BuildInputMenu(0));
    ASSERT_EQ(got.size(), normalled.size());
    EXPECT_EQ(got.back(), normalled.back());
    EXPECT_EQ(got[3].second, "---");
    mModel.Change(1, Value(4));
    const Items patched = MenuItems(manager.BuildInputMenu(0));
    EXPECT_EQ(patched[1].second, "Sources *");
    EXPECT_EQ(patched.back(), (std::pair<int, std::string>{2, "Remove Connection"}));
    const juce::PopupMenu menu = manager.BuildInputMenu(0);
    juce::PopupMenu::MenuItemIterator it(menu, true);
    std::vector<std::string> sources;
    while (it.next())
        if (it.getItem().itemID >= CableManager::kFirstTargetId)
            sources.push_back(std::to_string(it.getItem().itemID) + " " + it.getItem().text.toStdString() +
                              (it.getItem().isTicked ? " *" : ""));
    EXPECT_EQ(sources, (std::vector<std::string>{"14 v4 *", "12 v2", "13 v3"}));
    // Input 3 has no none-index of its own (-1): removal always offered, no bypass.
    const Items third = MenuItems(manager.BuildInputMenu(2));
    EXPECT_EQ(third.back().second, "Remove Connection");

    struct Result
    {
        int before;
        int result;
        int after;
    };
    for (const Result& item : {Result{4, 2, 1}, Result{1, 1, 0}, Result{1, 13, 3}, Result{4, 5, 4},
                               Result{4, 9, 4}, Result{4, 0, 4}})
    {
        mModel.Change(1, Value(item.before));
        manager.ApplyInputMenuResult(0, item.result);
        EXPECT_EQ(Step(1), item.after) << "result " << item.result;
    }
}

TEST_F(CableManagerTest, OutputMenusConnectAndRemoveAll)
{
    CableManager& manager = BuildPanel("", kMenus);
    auto removeOffered = [&]
    {
        const juce::PopupMenu menu = manager.BuildOutputMenu(3);
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            if (it.getItem().itemID == CableManager::kRemoveId)
                return true;
        return false;
    };
    EXPECT_FALSE(removeOffered()) << "nothing connected: no separator, no removal";
    manager.ApplyOutputMenuResult(3, CableManager::kFirstTargetId + 2);
    manager.ApplyOutputMenuResult(3, CableManager::kFirstTargetId + 0);
    EXPECT_EQ(Step(1), 3);
    EXPECT_EQ(Step(3), 3);
    EXPECT_TRUE(removeOffered());
    manager.ApplyOutputMenuResult(3, CableManager::kRemoveId);
    EXPECT_EQ(Step(1), kNone);
    EXPECT_EQ(Step(3), kNone);
    manager.ApplyOutputMenuResult(3, CableManager::kFirstTargetId + 7);
    EXPECT_EQ(Step(2), kNone) << "an input past the end is ignored";
}

TEST_F(CableManagerTest, RightClickOpensAMenuWithoutAModalLoop)
{
    CableManager& manager = BuildPanel("", kMenus);
    mRoot->addToDesktop(0);
    mRoot->setVisible(true);
    DeclarativeUI::SmartComponent& jack = Jack("Patch In 1");
    const juce::Point<int> centre = Centre(manager, jack);
    // Returns at once: the menu runs asynchronously.
    jack.mouseDown(At(manager, jack, centre, true));
    jack.mouseUp(At(manager, jack, centre, true));
    EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [] { return juce::PopupMenu::dismissAllActiveMenus(); }, 2000))
        << "an open menu to dismiss";
    // A manager destroyed while its menu is open is not called back.
    Jack("Patch Out 1")
        .mouseDown(At(manager, Jack("Patch Out 1"), Centre(manager, Jack("Patch Out 1")), true));
    Jack("Patch Out 1").mouseUp(At(manager, Jack("Patch Out 1"), Centre(manager, Jack("Patch Out 1")), true));
    mRoot->removeFromDesktop();
    mRoot = std::make_unique<DeclarativeUI::SmartComponent>("root");
    juce::PopupMenu::dismissAllActiveMenus();
    DeclarativeUI::Testing::PumpMessagesUntil([] { return false; }, 50);
}

TEST_F(CableManagerTest, MenuSlotsEnableItemsAndGroups)
{
    CableManager& manager = BuildPanel("", "<output-submenu title=\"Empty\" display-order=\"\"/>" + kMenus);
    auto call = [&](const char* name, int index, int on)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(manager.GetSlot(name, entry));
        boost::any_cast<std::function<void(int, int)>>(entry.mValue)(index, on);
    };
    // Item 0 skips the empty first group; item 2 is the second group's first.
    call("SetOutputMenuItemEnabled", 0, 0);
    call("SetOutputMenuItemEnabled", 2, 0);
    call("SetOutputMenuItemEnabled", 3, 0);
    call("SetOutputMenuItemEnabled", -1, 0);
    const auto& outputs = manager.GetOutputMenuGroups();
    EXPECT_FALSE(outputs[1].items[0].enabled);
    EXPECT_TRUE(outputs[1].items[1].enabled);
    EXPECT_FALSE(outputs[2].items[0].enabled);
    call("SetOutputMenuItemEnabled", 2, 7);
    EXPECT_TRUE(outputs[2].items[0].enabled) << "any non-zero value enables";
    call("SetOutputSubMenuEnabled", 1, 0);
    call("SetOutputSubMenuEnabled", 3, 0);
    call("SetInputSubMenuEnabled", 0, 0);
    call("SetInputMenuItemEnabled", 1, 0);
    EXPECT_FALSE(outputs[1].enabled);
    EXPECT_TRUE(outputs[2].enabled);
    EXPECT_FALSE(manager.GetInputMenuGroups()[0].enabled);
    EXPECT_FALSE(manager.GetInputMenuGroups()[0].items[1].enabled);
}

TEST_F(CableManagerTest, DisplayOrdersAreCheckedAndKeptInOrder)
{
    CableManager& manager = BuildPanel();
    manager.AddOutputSubMenu("a", "3_1__2");
    std::vector<int> order;
    for (const CableMenuItem& item : manager.GetOutputMenuGroups().back().items)
        order.push_back(item.index);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
    EXPECT_THROW(manager.AddOutputSubMenu("b", "1_x"), std::invalid_argument);
    auto message = [&](auto add)
    {
        try
        {
            add();
        }
        catch (const CException& error)
        {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_NE(message([&] { manager.AddOutputSubMenu("c", "6"); }).find("out of order for indexParam 6"),
              std::string::npos);
    EXPECT_NE(message([&] { manager.AddInputSubMenu("d", "-1"); }).find("out of order for indexParam -1"),
              std::string::npos);
    EXPECT_NE(message([&] { manager.AddOutputSubMenu("e", "0_1_2_0"); }).find("not well formed"),
              std::string::npos);
}

TEST_F(CableManagerTest, StackableJacksCountTheirCables)
{
    mRegistry.AddDoubleConstant("BASE", 2.0, false);
    mBuilder.BuildComponentsNode(
        Parse("<components><stackable_cableoutput title=\"o\" x=\"0\" y=\"0\" w=\"9\" h=\"9\" "
              "out-target=\"v2\" stack-max=\"BASE+1.7\"/>"
              "<stackable_cableinput title=\"i\" x=\"0\" y=\"0\" w=\"9\" h=\"9\" param=\"1\"/><cableoutput "
              "title=\"plain\" x=\"0\" y=\"0\" w=\"9\" h=\"9\" out-target=\"v3\"/>"
              "</components>"),
        *mRoot, 0);
    auto& output = dynamic_cast<StackableCableOutput&>(*mRoot->FindChild("o", false));
    auto& input = dynamic_cast<StackableCableInput&>(*mRoot->FindChild("i", false));
    EXPECT_EQ(output.GetStackMax(), 3);
    std::vector<int> positions;
    while (output.CanAddCable())
        positions.push_back(output.AddCable());
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2}));
    output.RemoveCable();
    EXPECT_TRUE(output.CanAddCable());
    EXPECT_EQ(input.AddCable(), 0);
    EXPECT_FALSE(input.CanAddCable());
    input.RemoveCable();
    EXPECT_EQ(input.GetCableCount(), 0);
    EXPECT_EQ(input.GetNoneIndex(), -1);
    EXPECT_EQ(input.GetBypassIndex(), -1);
    EXPECT_EQ(dynamic_cast<CableOutput&>(*mRoot->FindChild("plain", false)).GetCableColour().getARGB(), 0u)
        << "transparent cables without a colour";

    // The highlight slot reads a hexadecimal colour; any other text is the unset colour.
    struct SlotCase
    {
        const char* text;
        std::uint32_t argb;
    } cases[] = {{"0x80FF0000", 0x80FF0000u}, {"ff00ff00", 0xFF00FF00u}, {"not a colour", 0x00FFFFFFu}};
    for (const SlotCase& c : cases)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(input.GetSlotsPart()->GetSlot("SetHighlightColor", entry));
        boost::any_cast<std::function<void(const std::string&)>>(entry.mValue)(c.text);
        EXPECT_EQ(input.GetHighlight().colour.getARGB(), c.argb) << c.text;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
