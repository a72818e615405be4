// A GUI description with the MIDI assignment list, its header, the MIDI
// configuration toolbar, the assign button, the message pop-up and the save
// pop-up, built by the real node builder into a window under Xvfb and driven
// with synthetic mouse and key events; the model follows, and screenshots
// are saved.

#include <filesystem>

#include <gtest/gtest.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "Editor/Tags/ComposedTags.h"
#include "MidiViewsTestSupport.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "DeclarativeCore/SShared.h"
#include "widgets/midi/MidiAssignmentResultList.h"
#include "widgets/midi/QuenmarToolbarMidiConfig.h"
#include "graphics/AFont.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/textbox/TextBox.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::Testing::PumpMessages;
using DeclarativeUI::Testing::PumpMessagesUntil;

constexpr const char* kListStyle =
    R"( title-color="0xFFFFFFFF" header-color="0xFFB0B0C0" bar-color="0xFF6080FF" bg-hover-color="0xFF303848"
        bg-active-color="0xFF3050A0" text-hover-color="0xFFFFFFFF" text-active-color="0xFFFFFFFF"
        text-color-grey="0xFFA0A0A0" font="DejaVuSans.ttf" fontsize-title="14" fontsize="13" scrollbar-width="8"
        row-height="26" text-color="0xFFE0E0E0" )";

std::string Description()
{
    return std::string(R"(<components>
  <toolbar_midiconfig title="MidiToolbar" x="10" y="10" w="300" h="30" extension="prefmidi" bg-color="0xFF283038">
    <button title="Toolbar_MidiConfig_MidiMenu" x="4" y="4" w="60" h="22" text="MIDI" bg-color="0xFF506080" text-color="0xFFFFFFFF"/>
    <smartcomponent title="Toolbar_MidiConfig_ConfigName" x="70" y="4" w="220" h="22" text-color="0xFFFFFFFF"/>
  </toolbar_midiconfig>
  <button title="Midi Assign From List" x="320" y="10" w="140" h="30" text="Assign" bg-color="0xFF506080" text-color="0xFFFFFFFF"/>
  <midiassignmentresultlistheader title="MidiHeader" x="10" y="50" w="460" h="26" bg-color="0xFF181C20")") +
           kListStyle + R"(/>
  <midiassignmentresultlist title="MidiList" x="10" y="76" w="460" h="200" bg-color="0xFF20242A")" +
           kListStyle +
           R"( slider-margin="4" slider-empty-color="0xFF000000" slider-fill-color="0xFF4060A0"
      slider-border-color="0xFF000000" slider-border-thickness="1" slider-text-color="0xFFFFFFFF"
      slider-background-transparency="0.5"/>
  <smartcomponent title="MidiSavePopup" x="40" y="90" w="300" h="120" bg-color="0xFF404048">
    <smartcomponent title="MidiConfig_Save Title" x="10" y="5" w="280" h="24" text="Save MIDI config" text-color="0xFFFFFFFF"/>
    <smartcomponent title="Save MidiConfig Name Label" x="10" y="30" w="280" h="20" text="Name" text-color="0xFFE0E0E0"/>
    <textbox title="Save MidiConfig Name Editor" x="10" y="52" w="280" h="26" editable="1" bg-color="0xFF202020" text-color="0xFFFFFFFF"/>
    <button title="MidiConfig Save Buttons Ok" x="20" y="86" w="80" h="26" text="Ok" bg-color="0xFF6060A0" text-color="0xFFFFFFFF"/>
    <button title="MidiConfig Save Buttons Cancel" x="110" y="86" w="80" h="26" text="Cancel" bg-color="0xFF6060A0" text-color="0xFFFFFFFF"/>
    <button title="MidiConfig Save Buttons Discard" x="200" y="86" w="80" h="26" text="Discard" bg-color="0xFF6060A0" text-color="0xFFFFFFFF"/>
  </smartcomponent>
  <message-popup title="MessagePopup" x="60" y="60" w="300" h="160" bg-color="0xFF404048">
    <smartcomponent title="MessagePopup Title" x="10" y="5" w="280" h="24" text-color="0xFFFFFFFF"/>
    <smartcomponent title="MessagePopup Message" x="10" y="34" w="280" h="30" text-color="0xFFE0E0E0"/>
    <button title="MessagePopup Buttons 1" x="20" y="120" w="80" h="26" bg-color="0xFF6060A0" text-color="0xFFFFFFFF"/>
    <button title="MessagePopup Buttons 2" x="110" y="120" w="80" h="26" bg-color="0xFF6060A0" text-color="0xFFFFFFFF"/>
    <button title="MessagePopup Buttons 3" x="200" y="120" w="80" h="26" bg-color="0xFF6060A0" text-color="0xFFFFFFFF"/>
  </message-popup>
</components>)";
}

class MidiViewsGui : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    static constexpr int kScreenX = 60;
    static constexpr int kScreenY = 50;

    MidiViewsGui()
    {
        mManager.SetConfigFiles(MidiConfigFiles::InFolders("", mFolder.Path().string()));
        mManager.UseAssignments("Live", {{5, 7, 0}, {6, 12, 0}, {8, 1, 3}});
        mGenerator.mParameters[5].name = "Cutoff";
        mGenerator.mParameters[6].name = "Resonance";
        mGenerator.mParameters[8].name = "Drive";
        mGenerator.mParameters[11].name = "Attack";
        mPresets.mIds = {5, 6, 8, 11};
        mRegistry.SetParamControllerGenerator(&mGenerator);
        mRegistry.SetMidiAssignmentManager(&mManager);
        mRegistry.SetPresetManager(&mPresets);
        const std::string text = Description();
        mText.assign(text.begin(), text.end());
        mText.push_back('\0');
        mDocument.parse<0>(mText.data());
    }
    ~MidiViewsGui() override
    {
        mBuilder.reset();
        mRoot.reset();
        AFont::Destroy();
    }

    void Build()
    {
        mRoot = mBuilder->BuildComponentTree(*mDocument.first_node(), "root", 480, 300);
        mRoot->SetBackgroundColour(juce::Colour(0xFF101214));
        for (const auto& entry : mRegistry.GetComponents())
            if (auto* component = dynamic_cast<SmartComponent*>(entry.second))
                component->InitAfterAllGUILoaded();
        Find<SmartComponent>("MidiSavePopup").setVisible(false);
        Find<SmartComponent>("MessagePopup").setVisible(false);
        mRoot->setTopLeftPosition(kScreenX, kScreenY);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        // Pop-up menus stay open only while the editor's window has the focus, as a host's would.
        auto& list = Find<MidiAssignmentResultList>("MidiList");
        list.grabKeyboardFocus();
        ASSERT_TRUE(PumpMessagesUntil([&] { return list.hasKeyboardFocus(false); }));
        PumpMessages(200);
    }

    template <class T> T& Find(const std::string& name)
    {
        return dynamic_cast<T&>(*mRoot->FindChild(name, true));
    }

    static void Click(juce::Component& component, juce::Point<int> at,
                      juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
        source.setScreenPosition(component.localPointToGlobal(at).toFloat());
        // Buttons take a release as a click only while the pointer is over them.
        const bool over = PumpMessagesUntil([&] { return component.isMouseOver(true); }, 1000);
        auto* smart = dynamic_cast<SmartComponent*>(&component);
        if (smart != nullptr && !over)
            smart->SetSimulatedHover(true);
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent down(source, at.toFloat(), button, juce::MouseInputSource::defaultPressure, 0,
                                    0, 0, 0, &component, &component, now, at.toFloat(), now, 1, false);
        component.mouseDown(down);
        const juce::MouseEvent up(source, at.toFloat(), button, juce::MouseInputSource::defaultPressure, 0, 0,
                                  0, 0, &component, &component, now, at.toFloat(), now, 1, false);
        component.mouseUp(up);
        if (smart != nullptr && !over)
            smart->SetSimulatedHover(false);
    }

    static juce::Component* MenuWindow() { return juce::Component::getCurrentlyModalComponent(); }
    /// The pointer away from every menu, so that the keys alone pick the item.
    static void ParkPointer()
    {
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition({1250.0f, 780.0f});
        PumpMessages(50);
    }
    static void Press(juce::Component& target, int key) { target.keyPressed(juce::KeyPress(key)); }
    /// Return in a text editor: the editor tells its listeners through a message of its own.
    static void PressReturn(juce::TextEditor& editor)
    {
        Press(editor, juce::KeyPress::returnKey);
        PumpMessages(100);
    }
    /// Picks the menu's n-th item (counting from 1) with the keyboard.
    static void Choose(int n)
    {
        ASSERT_TRUE(PumpMessagesUntil([] { return MenuWindow() != nullptr; }));
        ParkPointer();
        for (int i = 0; i < n; ++i)
            Press(*MenuWindow(), juce::KeyPress::downKey);
        Press(*MenuWindow(), juce::KeyPress::returnKey);
        ASSERT_TRUE(PumpMessagesUntil([] { return MenuWindow() == nullptr; }));
        // The menu's result is delivered by a message of its own.
        PumpMessages(100);
    }
    void Screenshot(const std::string& name)
    {
        const std::filesystem::path screen = PictureFolder() / name;
        std::filesystem::remove(screen);
        EXPECT_EQ(std::system(("import -window root " + screen.string()).c_str()), 0);
    }

    MidiTest::TempFolder mFolder;
    ViewAssignmentManager mManager;
    ViewGenerator mGenerator;
    ViewPresetManager mPresets;
    DeclarativeUI::SShared mRegistry;
    std::unique_ptr<DeclarativeUI::NodeBuilder> mBuilder =
        std::make_unique<DeclarativeUI::NodeBuilder>(mRegistry, DeclarativeUI::ComposedTagTable());
    std::vector<char> mText;
    rapidxml::xml_document<> mDocument;
    std::unique_ptr<SmartComponent> mRoot;
};

TEST_F(MidiViewsGui, TheListIsEditedWithTheMouseAndTheToolbarSavesUnderANewName)
{
    Build();
    auto& list = Find<MidiAssignmentResultList>("MidiList");
    auto& toolbar = Find<QuenmarToolbarMidiConfig>("MidiToolbar");
    // The toolbar announced the assignments: the list filled.
    ASSERT_EQ(list.GetRowRecords().size(), 3u);
    EXPECT_EQ(Find<SmartComponent>("Toolbar_MidiConfig_ConfigName").GetText(), "Live");
    const int h = list.GetRowHeight();
    PumpMessages(100);
    const juce::Image image = mRoot->createComponentSnapshot(mRoot->getLocalBounds());
    SavePng(image, "midi_views_gui.png");
    EXPECT_EQ(image.getPixelAt(5, 5), juce::Colour(0xFF101214));
    EXPECT_EQ(image.getPixelAt(12, 300 - 30), juce::Colour(0xFF20242A));
    // The controller cell of row 0 is a light wash over the list, not a black box.
    const juce::Colour cell = image.getPixelAt(60, 79);
    EXPECT_GT(cell.getBrightness(), juce::Colour(0xFF20242A).getBrightness());

    // A left click selects row 1; a right click on it opens its menu: "Relative".
    Click(list, {200, h + h / 2});
    EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{1});
    Click(list, {200, h + h / 2}, juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE(PumpMessagesUntil([] { return MenuWindow() != nullptr; }));
    PumpMessages(150);
    Screenshot("midi_views_context_menu_screen.png");
    ParkPointer();
    ASSERT_NE(MenuWindow(), nullptr);
    Press(*MenuWindow(), juce::KeyPress::downKey);
    Press(*MenuWindow(), juce::KeyPress::downKey);
    Press(*MenuWindow(), juce::KeyPress::returnKey);
    ASSERT_TRUE(PumpMessagesUntil([] { return MenuWindow() == nullptr; }));
    PumpMessages(100);
    EXPECT_TRUE(mManager.GetCurrentMIDIConfig(false).IsRelative(12, 0));
    EXPECT_FALSE(mManager.GetCurrentMIDIConfig(false).IsRelative(7, 0));

    // The channel cell of row 0 moves Cutoff to channel 3.
    Click(*list.GetRowRecords()[0].mChannelCell, {5, 5});
    Choose(3);
    EXPECT_EQ(mManager.GetCurrentMIDIConfig(false).GetParamId(7, 2), 5);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !list.HasPendingRebuild(); }));

    // Typing 300 and Return in a controller cell moves the assignment to 127.
    MidiAssignementCC& cc = *list.GetRowRecords()[0].mCCCell;
    Click(cc, {5, 5});
    cc.GetEditor().selectAll();
    cc.GetEditor().insertTextAtCaret("3a00");
    EXPECT_EQ(cc.GetEditor().getText(), "300");
    PressReturn(cc.GetEditor());
    ASSERT_TRUE(PumpMessagesUntil([&] { return !list.HasPendingRebuild(); }));
    EXPECT_EQ(mManager.GetCurrentMIDIConfig(false).GetParamId(127, 2), 5);
    EXPECT_EQ(mManager.GetCurrentMIDIConfig(false).GetParamId(7, 2), -1);

    // The assign button's chooser makes Attack the parameter waiting for learn: a placeholder row.
    Click(Find<Button>("Midi Assign From List"), {10, 10});
    Choose(4);
    EXPECT_EQ(mManager.GetMidiLearnParamId(), 11);
    EXPECT_EQ(MidiAssignmentCellText(list.GetRowRecords().back(), 2), "Attack");

    // The toolbar's menu: "Save Current Config As... " opens the pop-up; a new name and Return save.
    Click(Find<Button>("Toolbar_MidiConfig_MidiMenu"), {10, 10});
    ASSERT_TRUE(PumpMessagesUntil([] { return MenuWindow() != nullptr; }));
    PumpMessages(150);
    Screenshot("midi_views_config_menu_screen.png");
    ParkPointer();
    Press(*MenuWindow(), juce::KeyPress::downKey);
    Press(*MenuWindow(), juce::KeyPress::returnKey);
    ASSERT_TRUE(PumpMessagesUntil([] { return MenuWindow() == nullptr; }));
    PumpMessages(100);
    auto& popup = Find<SmartComponent>("MidiSavePopup");
    ASSERT_TRUE(popup.isVisible());
    auto& editor = Find<TextBox>("Save MidiConfig Name Editor");
    EXPECT_EQ(editor.GetEditor().getText(), "Live");
    EXPECT_FALSE(Find<Button>("MidiConfig Save Buttons Discard").isVisible());
    // An existing name asks first; "Cancel" goes back to the name.
    PressReturn(editor.GetEditor());
    auto& prompt = Find<MessagePopup>("MessagePopup");
    ASSERT_TRUE(prompt.isVisible());
    EXPECT_EQ(prompt.GetMessagePart()->GetText(), "This config name is already in use. Overwrite ?");
    PumpMessages(100);
    Screenshot("midi_views_overwrite_prompt_screen.png");
    Click(Find<Button>("MessagePopup Buttons 2"), {10, 10});
    EXPECT_FALSE(prompt.isVisible());
    editor.GetEditor().setText("Stage", false);
    PressReturn(editor.GetEditor());
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(mManager.GetCurrentMIDIConfigName(), "Stage");
    EXPECT_TRUE(mManager.HasMIDIConfig({"Stage", false}));
    EXPECT_EQ(Find<SmartComponent>("Toolbar_MidiConfig_ConfigName").GetText(), "Stage");
    PumpMessages(100);
    SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "midi_views_gui_after.png");
    (void)toolbar;
}

TEST_F(MidiViewsGui, ClosingTheEditorWhileARowMenuIsOpenIsSafe)
{
    Build();
    auto& list = Find<MidiAssignmentResultList>("MidiList");
    const int h = list.GetRowHeight();
    Click(list, {200, h / 2}, juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE(PumpMessagesUntil([] { return MenuWindow() != nullptr; }));
    mBuilder.reset();
    mRoot.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    PumpMessages(200);
    EXPECT_EQ(mManager.GetCurrentMIDIConfig(false).GetParamId(7, 0), 5);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
