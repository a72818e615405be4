// The voice groups and the click-and-drag selector, driven by mouse events
// on built buttons, combo boxes and faders.

#include <gmock/gmock.h>

#include "ActionTestSupport.h"
#include "actions/ClickAndDragSelector.h"
#include "actions/GroupVoiceManager.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/combobox/Combobox.h"
#include "widgets/sliders/ISlider.h"
#include "widgets/sliders/Slider.h"

namespace juce
{
// JUCE's own message pump step (no header declares it).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

void PumpMessages()
{
    for (int round = 0; round < 50 && juce::dispatchNextMessageOnSystemQueue(true); ++round)
    {
    }
}

class IntRecorder : public Slots
{
public:
    IntRecorder()
    {
        RegisterSlot<int>("Record", std::function<void(int)>([this](int v) { mValues.push_back(v); }));
    }
    ~IntRecorder() override { EndConnections(); }
    std::vector<int> mValues;
};

constexpr int kVoices = 4;
constexpr int kFirstGroupParam = 11;
constexpr int kEditedParam = 20;

class GroupVoiceManagerTest : public ActionTest
{
protected:
    GroupVoiceManagerTest()
    {
        for (int voice = 0; voice < kVoices; ++voice)
            mModel.Add(kFirstGroupParam + voice, "Group" + std::to_string(voice)).names = {"1", "2", "3",
                                                                                           "4"};
        mModel.Add(kEditedParam, "Edited").names = {"1", "2", "3", "4"};
        std::string components = "<components>";
        for (int voice = 0; voice < kVoices; ++voice)
        {
            const std::string v = std::to_string(voice);
            components += "<combobox title=\"group" + v + "\" param=\"" +
                          std::to_string(kFirstGroupParam + voice) + "\" x=\"" + std::to_string(voice * 60) +
                          "\" y=\"0\" w=\"50\" h=\"20\"/>";
            components += "<button title=\"edit" + v + "\" x=\"" + std::to_string(voice * 60) +
                          "\" y=\"30\" w=\"50\" h=\"20\" istrigonmousedown=\"1\"/>";
        }
        BuildComponents(components + "</components>");
        mBuilder.SetGroupSettingsCopier([this](int source, int destination)
                                        { mCopies.emplace_back(source, destination); });
    }

    GroupVoiceManager& Build(const std::string& extra = "", int children = kVoices)
    {
        std::string action =
            R"(<actions><groupvoicemanager title="voices" nb-voices="4" param="20" )" + extra + ">";
        for (int voice = 0; voice < children; ++voice)
        {
            const std::string v = std::to_string(voice % kVoices);
            action += "<children group_component=\"group" + v + "\" edit_component=\"edit" + v + "\"/>";
        }
        BuildActions(action + "</groupvoicemanager></actions>");
        return ActionNamed<GroupVoiceManager>("voices");
    }

    void SetGroup(int voice, int group) { mModel.SetFromHost(kFirstGroupParam + voice, group / 3.0f); }
    bool EditOn(int voice)
    {
        return dynamic_cast<ButtonBase*>(Component("edit" + std::to_string(voice)))->GetToggleState();
    }

    std::vector<std::pair<int, int>> mCopies;
};

TEST_F(GroupVoiceManagerTest, EditButtonChoosesTheEditedGroupAndAnnouncesIt)
{
    GroupVoiceManager& manager = Build();
    EXPECT_EQ(manager.GetListenerName(), "voices_Listener");
    EXPECT_EQ(manager.GetEditedGroup(), -1);
    IntRecorder recorder;
    ASSERT_TRUE(SignalConnector(manager, recorder).Connect(GroupVoiceManager::kEditedGroupSignal, "Record"));
    SetGroup(1, 3);
    SetGroup(2, 3);

    mBuilder.NotifyActionsAllGuiLoaded();
    EXPECT_EQ(manager.GetEditedGroup(), 0);
    EXPECT_TRUE(EditOn(0));
    EXPECT_FALSE(EditOn(2));

    // A real click on voice 2's edit button.
    SmartComponent& edit = *Component("edit2");
    edit.mouseDown(EventOn(edit, {5, 5}, {5, 5}));
    edit.mouseUp(EventOn(edit, {5, 5}, {5, 5}));
    EXPECT_EQ(manager.GetEditedGroup(), 3);
    EXPECT_FALSE(EditOn(0));
    EXPECT_TRUE(EditOn(1));
    EXPECT_TRUE(EditOn(2));
    EXPECT_FALSE(EditOn(3));

    // The bound parameter: the same group changes nothing, another refreshes.
    mModel.SetFromHost(kEditedParam, 0.8f); // index 3
    mModel.SetFromHost(kEditedParam, 0.6f); // index 2
    EXPECT_THAT(recorder.mValues, ElementsAre(0, 3, 2));
    EXPECT_TRUE(Logged("GroupVoiceManager : GroupChanged "));
}

TEST_F(GroupVoiceManagerTest, AssignMenuOffersGroupsInUseAndANewGroupCopiedFromTheEditedOne)
{
    GroupVoiceManager& manager = Build(R"(group-prefix="Grp")");
    mBuilder.NotifyActionsAllGuiLoaded();

    std::vector<std::string> texts;
    const juce::PopupMenu first = manager.BuildAssignMenu();
    for (juce::PopupMenu::MenuItemIterator item(first); item.next();)
        texts.push_back(item.getItem().isSeparator ? "-"
                                                   : item.getItem().text.toStdString() + ":" +
                                                         std::to_string(item.getItem().itemID));
    EXPECT_THAT(texts, ElementsAre("Assign To:0", "Grp1:1", "-", "Create New group:5"));

    manager.HandleAssignResult(2, kVoices + 1);
    EXPECT_THAT(mCopies, ElementsAre(std::make_pair(0, 1)));
    EXPECT_EQ(dynamic_cast<Combobox*>(Component("group2"))->GetParamIdxDisplayed(), 1);
    EXPECT_EQ(manager.GetEditedGroup(), 1);
    EXPECT_TRUE(Logged("Assign Voice 2 to NEW group 1"));

    SetGroup(0, 0);
    SetGroup(1, 1);
    SetGroup(3, 3);
    SetGroup(2, 2);
    texts.clear();
    const juce::PopupMenu full = manager.BuildAssignMenu();
    for (juce::PopupMenu::MenuItemIterator item(full); item.next();)
        texts.push_back(item.getItem().text.toStdString());
    EXPECT_THAT(texts, ElementsAre("Assign To", "Grp1", "Grp2", "Grp3", "Grp4"));
}

TEST_F(GroupVoiceManagerTest, ClickOnAComboBoxOpensTheMenuWithoutBlockingAndADismissChangesNothing)
{
    GroupVoiceManager& manager = Build();
    mBuilder.NotifyActionsAllGuiLoaded();
    auto window = std::make_unique<juce::Component>();
    window->setSize(kRootWidth, kRootHeight);
    window->addAndMakeVisible(*mRoot);
    window->addToDesktop(0);
    window->setVisible(true);

    SmartComponent& box = *Component("group1");
    box.mouseDown(EventOn(box, {5, 5}, {5, 5}));
    // The handler returned: the menu is open, no nested loop ran.
    EXPECT_TRUE(manager.IsMenuOpen());
    juce::PopupMenu::dismissAllActiveMenus();
    PumpMessages();
    EXPECT_FALSE(manager.IsMenuOpen());
    EXPECT_TRUE(Logged("Assign Voice 1 to group -1"));
    EXPECT_EQ(manager.GetEditedGroup(), 0);
    EXPECT_TRUE(mCopies.empty());
    window->removeChildComponent(mRoot.get());
}

TEST_F(GroupVoiceManagerTest, InvalidGroupValuesReadAsGroupZeroAndAreLogged)
{
    BuildActions(R"(<actions><groupvoicemanager title="two" nb-voices="2" param="20">
        <children group_component="group0" edit_component="edit0"/></groupvoicemanager></actions>)");
    auto& manager = ActionNamed<GroupVoiceManager>("two");
    SetGroup(0, 3);
    EXPECT_EQ(manager.GetVoiceGroupIdx(0), 0);
    EXPECT_TRUE(Logged("GroupVoiceManager : Invalid Value for GroupID recorded for combobox group0 : 3"));
    EXPECT_EQ(manager.GetVoiceGroupIdx(5), 0);
    EXPECT_TRUE(Logged("GroupVoiceManager : Invalid Voice Idx : 5"));
}

TEST_F(GroupVoiceManagerTest, DescriptionErrorsNameTheirFault)
{
    // The component look-ups say they come from the creator's voice reader;
    // the other errors name a source file.
    const std::string reader = "(Quenmar::JuceQuenmarLib::GroupVoiceManager::Create::ReadVoice:";
    constexpr bool kReader = true;
    constexpr bool kSource = false;
    struct Case
    {
        const char* children;
        const char* message;
        bool fromReader;
    };
    const Case cases[] = {
        {R"(<children edit_component="edit0"/>)", "Attribute (group_component) required not defined",
         kSource},
        {R"(<children group_component="nope" edit_component="edit0"/>)",
         "Child component nope not found for GroupVoiceManager gvm", kReader},
        {R"(<children group_component="edit0" edit_component="edit0"/>)",
         "Child component edit0 should be a combobox for GroupVoiceManager gvm", kReader},
        {R"(<children group_component="group0"/>)", "Attribute (edit_component) required not defined",
         kSource},
        {R"(<children group_component="group0" edit_component="nope"/>)",
         "Child component nope not found for GroupVoiceManager gvm", kReader},
        {R"(<children group_component="group0" edit_component="group1"/>)",
         "Child component group1 should be a button for GroupVoiceManager gvm", kReader},
        {R"(<children group_component="group0" edit_component="edit0"/><children group_component="group1" edit_component="edit1"/>)",
         "Too many children [2] for component gvm_Listener[Max=1]", kSource},
    };
    for (const Case& c : cases)
    {
        const std::string error = ErrorOf(
            [&]
            {
                BuildActions(
                    std::string(R"(<actions><groupvoicemanager title="gvm" nb-voices="1" param="20">)") +
                    c.children + "</groupvoicemanager></actions>");
            });
        EXPECT_THAT(error, HasSubstr(c.message)) << c.children;
        EXPECT_EQ(error.find(reader) != std::string::npos, c.fromReader) << error;
    }
}

class ClickAndDragSelectorTest : public ActionTest
{
protected:
    ClickAndDragSelectorTest()
    {
        for (int id = 1; id <= 6; ++id)
            mModel.Add(id, "Level" + std::to_string(id)).value = 0.5f;
        BuildComponents(R"(<components>
            <component title="row" x="0" y="0" w="400" h="200">
              <button title="b0" bg-color="0xFF303030" x="0" y="0" w="40" h="20" istrigonmousedown="1"/>
              <button title="b1" bg-color="0xFF303030" x="50" y="0" w="40" h="20" istrigonmousedown="1"/>
              <component title="group" x="100" y="0" w="100" h="20">
                <button title="b2" bg-color="0xFF303030" x="0" y="0" w="40" h="20" istrigonmousedown="1"/>
              </component>
              <button title="plain" bg-color="0xFF303030" x="250" y="0" w="40" h="20"/>
              <fader title="f1" param="1" style="kVerticalBar" x="0" y="50" w="40" h="100"/>
              <fader title="f2" param="2" style="kVerticalBar" x="50" y="50" w="40" h="100"/>
              <fader title="f3" param="3" style="kVerticalBar" x="100" y="50" w="40" h="100"/>
              <softbar title="s1" param="4" fader-size="10" x="200" y="50" w="40" h="100"/>
              <softbar title="s2" param="5" fader-size="10" x="250" y="50" w="40" h="100"/>
              <softbar title="s3" param="6" fader-size="10" x="300" y="50" w="40" h="100"/>
            </component>
            <button title="outside" bg-color="0xFF303030" x="0" y="250" w="40" h="20" istrigonmousedown="1"/>
          </components>)");
    }

    /// Made by its creator, as the action factory makes it.
    ClickAndDragSelector& Build(const std::string& children)
    {
        Node& element = Parse(R"(<click_and_drag_selector title="sel" parent-name="row">)" + children +
                              "</click_and_drag_selector>");
        mSelector = ClickAndDragSelector::Create(element, "sel", mRegistry);
        return *mSelector;
    }
    bool On(const std::string& name) { return dynamic_cast<ButtonBase*>(Component(name))->GetToggleState(); }

    std::unique_ptr<ClickAndDragSelector> mSelector;
};

constexpr const char* kButtonRow =
    R"(<children component="b0"/><children component="b1"/><children component="b2"/>)";

TEST_F(ClickAndDragSelectorTest, DraggingFromAButtonGivesEveryButtonPassedItsNewState)
{
    ClickAndDragSelector& selector = Build(kButtonRow);
    SmartComponent& b0 = *Component("b0");
    // b0 is off: the press turns it on, and the drag turns on what it passes.
    b0.mouseDown(EventOn(b0, {5, 5}, {5, 5}));
    EXPECT_EQ(selector.GetDragValue(), 1.0f);
    EXPECT_TRUE(Logged("Click on button b0 on the ClickAndDragSelector : 1"));
    b0.mouseDrag(EventOn(b0, {60, 5}, {5, 5}));
    b0.mouseDrag(EventOn(b0, {110, 5}, {5, 5}));
    b0.mouseDrag(EventOn(b0, {260, 5}, {5, 5}));
    EXPECT_TRUE(On("b1"));
    EXPECT_TRUE(On("b2")) << "a grandchild of the parent takes part";
    EXPECT_TRUE(On("plain")) << "any button under the pointer follows";
    EXPECT_TRUE(Logged("Drag on button b0->b1 on the ClickAndDragSelector : 1"));

    // Pressing b1 (on) turns it off, and the drag turns the others off.
    SmartComponent& b1 = *Component("b1");
    b1.mouseDown(EventOn(b1, {5, 5}, {5, 5}));
    EXPECT_TRUE(Logged("Click on button b1 on the ClickAndDragSelector : 0"));
    b1.mouseDrag(EventOn(b1, {-45, 5}, {5, 5}));
    EXPECT_FALSE(On("b0"));
    EXPECT_TRUE(On("b2"));
    // Back over b2 (on) again: a button that has the state is left alone.
    const std::size_t lines = mLog.Messages().size();
    b1.mouseDrag(EventOn(b1, {-45, 5}, {5, 5}));
    EXPECT_EQ(mLog.Messages().size(), lines);
}

TEST_F(ClickAndDragSelectorTest, DraggingAlongARowOfFadersDrivesTheFaderUnderThePointer)
{
    ClickAndDragSelector& selector =
        Build(R"(<children component="f1"/><children component="f2"/><children component="f3"/>)");
    auto& f1 = *dynamic_cast<Slider*>(Component("f1"));
    EXPECT_FALSE(f1.mSettings.mUnboundedDrag);
    const juce::Point<float> down(20, 75);
    f1.mouseDown(EventOn(f1, down, down));
    // Into f2 at the same height, a quarter from its bottom: f2 jumps there, f1 stays.
    f1.mouseDrag(EventOn(f1, {70, 75}, down));
    EXPECT_FLOAT_EQ(mModel.Get(1).value, 0.5f);
    EXPECT_NEAR(mModel.Get(2).value, 0.25f, 0.01f);
    // Far below the row, in f3's column: the search looks at the height where the drag began.
    f1.mouseDrag(EventOn(f1, {120, 400}, down));
    EXPECT_NEAR(mModel.Get(3).value, 0.0f, 0.01f);
    EXPECT_NEAR(mModel.Get(2).value, 0.25f, 0.01f);
    // Shift keeps driving the last fader reached wherever the pointer is.
    f1.mouseDrag(EventOn(f1, {70, 10}, down, juce::ModifierKeys::shiftModifier));
    EXPECT_NEAR(mModel.Get(3).value, 0.9f, 0.01f);
    EXPECT_NEAR(mModel.Get(2).value, 0.25f, 0.01f);

    // The pressed fader left behind may lose its value tooltip until the release;
    // a fader reached leaves its value to the drag.
    EXPECT_FALSE(f1.IsTooltipEnabled());
    EXPECT_TRUE(dynamic_cast<Slider*>(Component("f3"))->mOwnDragSuspended);

    f1.mouseUp(EventOn(f1, {70, 10}, down));
    for (int id = 1; id <= 3; ++id)
        EXPECT_EQ(mModel.Get(id).openGestures, 0) << "every fader reached got its release, once: " << id;
    EXPECT_FLOAT_EQ(mModel.Get(1).value, 0.5f);
    EXPECT_EQ(selector.GetDragValue(), -1.0f);
    EXPECT_FALSE(selector.IsCrossed());
    EXPECT_TRUE(f1.IsTooltipEnabled());
}

TEST_F(ClickAndDragSelectorTest, DraggingAlongARowOfISlidersKeepsTheirTooltipsUntilTheRelease)
{
    Build(R"(<children component="s1"/><children component="s2"/><children component="s3"/>)");
    auto& s1 = *dynamic_cast<ISlider*>(Component("s1"));
    auto& s2 = *dynamic_cast<ISlider*>(Component("s2"));
    const juce::Point<float> down(20, 75);
    s1.mouseDown(EventOn(s1, down, down));
    // Into s2 at the same height, a quarter from its bottom: s2 jumps there.
    s1.mouseDrag(EventOn(s1, {70, 75}, down));
    EXPECT_FLOAT_EQ(mModel.Get(4).value, 0.5f);
    EXPECT_NEAR(mModel.Get(5).value, 0.25f, 0.01f);
    EXPECT_TRUE(s1.mOwnDragSuspended);
    EXPECT_FALSE(s2.mOwnDragSuspended) << "a slider reached keeps its own drag handling";
    EXPECT_FALSE(s1.IsTooltipEnabled());
    EXPECT_FALSE(s2.IsTooltipEnabled());

    s1.mouseUp(EventOn(s1, {70, 75}, down));
    EXPECT_EQ(mModel.Get(5).openGestures, 0);
    EXPECT_TRUE(s1.IsTooltipEnabled());
    EXPECT_TRUE(s2.IsTooltipEnabled());
}

TEST_F(ClickAndDragSelectorTest, DescriptionErrorsNameTheirFault)
{
    struct Case
    {
        const char* element;
        const char* message;
    };
    const Case cases[] = {
        {R"(<click_and_drag_selector title="sel"/>)", "Attribute (parent-name) required not defined"},
        {R"(<click_and_drag_selector title="sel" parent-name="nowhere"/>)",
         "Parentcomponent nowhere not found for ClickAndDragSelector "
         "sel(Quenmar::JuceQuenmarLib::ClickAndDragSelector::Create:"},
        {R"(<click_and_drag_selector title="sel" parent-name="row"><children/></click_and_drag_selector>)",
         "Attribute (component) required not defined"},
        {R"(<click_and_drag_selector title="sel" parent-name="row"><children component="outside"/></click_and_drag_selector>)",
         "Child component outside not found for ClickAndDragSelector "
         "sel(Quenmar::JuceQuenmarLib::ClickAndDragSelector::Create::"},
        {R"(<click_and_drag_selector title="sel" parent-name="row"><children component="plain"/></click_and_drag_selector>)",
         "Button plain should be istrigonmousedown=\"1\" to be used on "
         "ClickAndDragSelector(Quenmar::JuceQuenmarLib::ClickAndDragSelector::AddChild:"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(ErrorOf([&] { BuildActions(std::string("<actions>") + c.element + "</actions>"); }),
                    HasSubstr(c.message))
            << c.element;
    // The tag builds the real selector: no stand-in is logged.
    BuildActions(
        R"(<actions><click_and_drag_selector title="ok" parent-name="row"><children component="b0"/></click_and_drag_selector></actions>)");
    EXPECT_FALSE(Logged("not available"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
