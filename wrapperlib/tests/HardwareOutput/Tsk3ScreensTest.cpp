// The third-generation keyboard's screens built from descriptions: its
// browser's states and global colour, two-line, parameter and popup pages,
// and its buttons, each checked as the exact screen messages they send.
#include "wrapperlib/tests/HardwareOutput/SysexScreensFixture.h"

namespace
{

class Tsk3ScreensTest : public SysexScreensTest
{
};

TEST_F(Tsk3ScreensTest, KeyboardButtonsSendTheirFaceAsScreenMessages)
{
    ASSERT_TRUE(Build(R"(<browser title="B">
        <tsk3_button title="Up" index="0" icon="arrow-top" color="#ff00ff00"/>
        <tsk3_button title="Label" index="1" text="Hello world!" text-active="On" style="active"/>
        <tsk3_button title="Lit" index="2" style="on"/>
        <tsk3_back_button title="Back"/></browser>)"));
    auto bytes = [](std::initializer_list<int> values)
    {
        std::string text;
        for (int value : values)
            text.push_back(static_cast<char>(value));
        return text;
    };
    auto show = [this](const char* name, bool toggled)
    {
        auto& button = Get<Tsk3SysexButton>(name);
        button.SetToggle(toggled, false);
        button.timerCallback(SysexComponent::kRefreshTimer);
        mDisplays.clear();
        button.Display(false);
        button.timerCallback(SysexComponent::kRefreshTimer);
        return mDisplays;
    };
    struct Case
    {
        const char* mName;
        bool mToggled;
        std::string mBytes;
    };
    const Case cases[] = {
        // Icon form: kind 10, then 12 when toggled; the colour read after the button attributes is
        // not the active one.
        {"Up", false, bytes({1, 0, 10, 0, 2, 1, 0, 3, 1, 0, 4, 1, 127, 1, 0})},
        {"Up", true, bytes({1, 0, 12, 0, 2, 0, 0, 3, 1, 0})},
        // Text form: the label cut to ten bytes, the active text while on.
        {"Label", false,
         bytes({2, 0, 2, 0, 1, 1, 0, 2, 0, 0, 5, 'H', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 0, 6, 0})},
        {"Label", true, bytes({2, 0, 3, 0, 1, 1, 0, 2, 0, 0, 5, 'O', 'n', 0, 6, 0})},
        {"Lit", false, bytes({3, 0, 3, 0, 1, 0, 0, 2, 0, 0, 5, 0, 6, 0})},
        {"Lit", true, bytes({3, 0, 3, 0, 1, 0, 0, 2, 0, 0, 5, 0, 6, 0})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(c.mName, c.mToggled), Entries({c.mBytes})) << c.mName << " " << c.mToggled;

    // A hidden button clears its keyboard button.
    mDisplays.clear();
    Get<Tsk3SysexButton>("Up").SetVisible(false);
    EXPECT_EQ(mDisplays, Entries({bytes({1, 0, 0, 0})}));
    // The back button follows the back-button events.
    Listen<int>("Back", "ToggleStatus");
    mJournal.Take();
    EXPECT_TRUE(mManager->DispatchControllerEvent(ControllerEvent::BackButton(1)));
    EXPECT_TRUE(mManager->DispatchControllerEvent(ControllerEvent::BackButton(0)));
    EXPECT_EQ(mJournal.Take(), Entries({"Back.ToggleStatus 1", "Back.ToggleStatus 0"}));
}

TEST_F(Tsk3ScreensTest, AKeyboardButtonBeyondTheEighthIsReportedAndTheOthersStillWork)
{
    // Index 8 would send messages of type 9, and index 11 those of the two-line page: such a
    // button sends no face at all, but one wrong index leaves the rest of the keyboard working.
    Testing::SingletonLogCapture log;
    ASSERT_TRUE(Build(R"(<browser title="B">
        <tsk3_button title="Ninth" index="8" text="NINE"/>
        <tsk3_button title="Twelfth" index="11" icon="edit"/>
        <tsk3_button title="Eighth" index="7" text="EIGHT"/></browser>)"));
    // The report names the place of the check (its line number is the source's own).
    const auto reported = [&log](const std::string& name)
    {
        const std::string head = "Condition failed  => [Tsk3SysexButton] Index assignment must be within "
                                 "1..8 (inclusive)\nin file : Tsk3SysexButton.cpp:";
        const std::string tail = "\n(title=" + name + ")\n";
        int count = 0;
        for (const std::string& line : log.Lines())
            count += line.find(" | midi ") != std::string::npos &&
                     line.find(" | error ") != std::string::npos && line.find(head) != std::string::npos &&
                     line.size() > tail.size() &&
                     line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
        return count;
    };
    EXPECT_EQ(reported("Ninth"), 1);
    EXPECT_EQ(reported("Twelfth"), 1);
    EXPECT_EQ(log.LinesWith("(title=Eighth)"), 0);

    auto sent = [this](const char* name, bool toggled)
    {
        auto& button = Get<Tsk3SysexButton>(name);
        button.timerCallback(SysexComponent::kRefreshTimer);
        mDisplays.clear();
        button.SetToggle(toggled, true);
        button.Display(false);
        button.timerCallback(SysexComponent::kRefreshTimer);
        button.SetVisible(false);
        button.SetVisible(true);
        return mDisplays;
    };
    Listen<int>("Ninth", "ToggleStatus");
    mJournal.Take();
    EXPECT_EQ(sent("Ninth", true), Entries{});
    EXPECT_EQ(mJournal.Take(), Entries({"Ninth.ToggleStatus 1"})) << "the button itself still works";
    EXPECT_EQ(sent("Twelfth", false), Entries{});
    const std::vector<std::string> eighth = sent("Eighth", false);
    ASSERT_FALSE(eighth.empty());
    EXPECT_EQ(eighth.front().front(), '\x08');
}

// ---- The third-generation keyboard's browser -------------------------------------------------

class Tsk3BrowserTest : public SysexScreensTest
{
protected:
    Tsk3BrowserTest()
    {
        EXPECT_TRUE(Build(R"(<tsk3_browser title="K"><button title="Below" index="0"/></tsk3_browser>)"));
    }
    Tsk3Browser& Keyboard() { return *dynamic_cast<Tsk3Browser*>(mManager->GetControllerBrowser()); }
    void Call(const std::string& name, int value)
    {
        JuceQuenmarLib::DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(Keyboard().GetSlot(name, slot)) << name;
        boost::any_cast<std::function<void(int)>&>(slot.mValue)(value);
    }
    /// The global colour messages sent, as ARGB texts.
    static std::string Colour(uint32_t argb)
    {
        const auto bytes = Tsk3Format::Message(0).Set(0, Tsk3Format::Colour{argb}).Serialize();
        return std::string(bytes.begin(), bytes.end());
    }
    std::vector<std::string> TakeDisplays() { return std::exchange(mDisplays, {}); }
};

TEST_F(Tsk3BrowserTest, TheGlobalColourFollowsTheStateAndIsSentOnlyWhenItChanges)
{
    const std::string white = Colour(Tsk3Browser::kNoColour);
    const std::string neutral = Colour(Tsk3Browser::kNeutralColour);
    EXPECT_EQ(Colour(Tsk3Browser::kPart1Colour), std::string("\x00\x00\x7f\x3c\x18\x00", 6));

    // Home shows the slot colour (none yet): sent once however often it is asked for.
    Call("SetKeyboardSettingsSlot", 1);
    Call("SetKeyboardSettingsSlot", 1);
    EXPECT_EQ(TakeDisplays(), Entries({white}));
    // A one-part preset: the keyboard settings in the neutral colour.
    Keyboard().SetState(Tsk3Browser::kKeyboardSettings, false);
    Keyboard().SetState(Tsk3Browser::kKeyboardSettings, false);
    EXPECT_EQ(TakeDisplays(), Entries({neutral}));
    Keyboard().SetState(Tsk3Browser::kBrowsingPresets, false);
    std::vector<std::string> home = TakeDisplays();
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(home.front(), white);

    // A preset of two parts: the second part's colour after choosing it.
    JuceQuenmarLib::PresetData multi;
    multi.mId.mMode = 1;
    multi.mId.mInstrumentId = 60;
    multi.mId.mInstrumentPart1 = 3;
    multi.mId.mInstrumentPart2 = 4;
    mManager->ShowPreset(multi, false, true);
    Call("SetKeyboardSettingsSlot", 1);
    TakeDisplays();
    Keyboard().SetState(Tsk3Browser::kKeyboardSettings, false);
    EXPECT_EQ(TakeDisplays(), Entries({Colour(Tsk3Browser::kPart2Colour)}));
    Call("SetEditPresetControl", 0);
    Keyboard().SetState(Tsk3Browser::kEditPreset, false);
    EXPECT_EQ(TakeDisplays(), Entries({Colour(Tsk3Browser::kPart1Colour)}));
}

TEST_F(Tsk3BrowserTest, RemovingPartTwoTakesAReleasedClickAndSoftConnectClearsTheButtons)
{
    auto click = [](bool pressed)
    {
        ControllerEvent event;
        event.mKind = ControllerEvent::Kind::EncoderClick;
        event.mFlag = pressed;
        return event;
    };
    ControllerEvent turn;
    turn.mKind = ControllerEvent::Kind::EncoderTurn;
    turn.mValue = 1;
    Keyboard().SetState(Tsk3Browser::kRemovingPart2, false);
    EXPECT_TRUE(mManager->DispatchControllerEvent(turn));
    EXPECT_TRUE(mManager->DispatchControllerEvent(click(true)));
    EXPECT_EQ(Keyboard().GetState(), Tsk3Browser::kRemovingPart2);
    EXPECT_TRUE(mManager->DispatchControllerEvent(click(false)));
    EXPECT_EQ(Keyboard().GetState(), Tsk3Browser::kBrowsingPresets);
    EXPECT_FALSE(mManager->DispatchControllerEvent(click(false))) << "at home a click is the pages' business";

    Keyboard().timerCallback(SysexComponent::kRefreshTimer);
    TakeDisplays();
    mManager->OnSoftConnect();
    std::vector<std::string> cleared;
    for (int type = 1; type <= 8; ++type)
        cleared.push_back(std::string{static_cast<char>(type), 0, 0, 0});
    EXPECT_EQ(TakeDisplays(), cleared);
}

TEST_F(Tsk3BrowserTest, PresetsGoToTheBrowsersPagesNotToThePlainTextScreen)
{
    Listen<int>("K", "LikeChanged");
    Listen<const std::string&>("K", "LoadedPresetName");
    mJournal.Take();
    Keyboard().SetState(Tsk3Browser::kKeyboardSettings, false);
    TakeDisplays();
    JuceQuenmarLib::PresetData liked;
    liked.mId.mName = "Warm Pad";
    liked.mId.mIsFavorite = true;
    mManager->ShowPreset(liked, false, true);
    EXPECT_EQ(mJournal.Take(), Entries({"K.LikeChanged 1", "K.LoadedPresetName ", "Below dark"}))
        << "the signals, then the pages drawn again";
    EXPECT_EQ(Keyboard().GetState(), Tsk3Browser::kKeyboardSettings);
    for (const std::string& message : TakeDisplays())
        EXPECT_NE(message.substr(0, 1), std::string(1, '\x01')) << "no plain-text preset screen";
    // A refresh brings the keyboard home.
    mManager->ShowPreset(liked, true, true);
    EXPECT_EQ(Keyboard().GetState(), Tsk3Browser::kBrowsingPresets);
}

TEST_F(Tsk3BrowserTest, ALikeIsShownOnTheBrowsersPagesNotAsText)
{
    Listen<int>("K", "LikeChanged");
    mJournal.Take();
    TakeDisplays();
    EXPECT_TRUE(mManager->ShowLiked(true, "Warm Pad"));
    EXPECT_TRUE(mManager->ShowLiked(false, "Warm Pad"));
    EXPECT_EQ(mJournal.Take(), Entries({"K.LikeChanged 1", "K.LikeChanged 0"}));
    EXPECT_TRUE(TakeDisplays().empty()) << "no liked text screen";
    EXPECT_FALSE(mManager->isTimerRunning(OutputHWManager::kLikedEnd));
}

TEST_F(Tsk3BrowserTest, TheSplitShortcutHoldsTheSplitPointModeWhileItIsPressed)
{
    mJournal.Take();
    Call("SplitShortcutPressed", 1);
    Call("SplitShortcutPressed", 0);
    Call("SplitShortcutPressed", -1);
    EXPECT_EQ(mJournal.Take(),
              Entries({"split point shortcut 1", "split point shortcut 0", "split point shortcut 0"}));
}

TEST_F(Tsk3BrowserTest, RefusedStatesCategoriesAndTheSlotColourText)
{
    Testing::SingletonLogCapture log;
    Listen<int>("K", "StateChanged");
    Listen<const std::string&>("K", "ControlledSlotColorChanged");
    Listen<int>("K", "ControlledSlotChanged");
    mJournal.Take();
    Keyboard().SetState(6, false);
    Keyboard().SetState(-1, false);
    Call("SetCurrentFilterCategory", 6);
    Call("SetCurrentFilterCategory", 5);
    EXPECT_EQ(log.LinesWith("[Tsk3Browser] Trying to set a state that does not exists. 6"), 1);
    EXPECT_EQ(log.LinesWith("[Tsk3Browser] Trying to set a state that does not exists. -1"), 1);
    EXPECT_EQ(log.LinesWith("[Tsk3Browser] Trying to set a filter category that does not exists. 6"), 1);
    EXPECT_EQ(Keyboard().GetFilterCategory(), 5);
    EXPECT_EQ(Keyboard().GetState(), Tsk3Browser::kBrowsingPresets);
    Keyboard().OnControlledSlotChanged(1);
    EXPECT_EQ(mJournal.Take(),
              Entries({"K.ControlledSlotChanged 1", "K.ControlledSlotColorChanged ff00bcfa"}))
        << "a one-part preset shows the neutral colour";
    EXPECT_EQ(Keyboard().GetColor(1), Tsk3Browser::kPart1Colour);
    EXPECT_EQ(Keyboard().GetColor(7), Tsk3Browser::kNeutralColour);
}

TEST_F(Tsk3ScreensTest, TwoLinePagesSendTheirLinesAndIcons)
{
    ASSERT_TRUE(Build(R"(<tsk3_browser title="K">
        <tsk3_screen2l title="Plain" text-l1="First&#10;hidden" text-l2="Second" color-l2="#ff000000"/>
        <tsk3_screen2l title="Left" text-l1="A" icon-left="edit" icon-right="unknown"/>
        <tsk3_screen2l title="Both" icon-left="delete" icon-right="settings"/>
        <tsk3_screen2l title="RightOnly" icon-right="settings"/></tsk3_browser>)"));
    auto sent = [this](const char* name)
    {
        mDisplays.clear();
        auto& page = Get<Tsk3Screen2L>(name);
        page.timerCallback(SysexComponent::kRefreshTimer);
        page.Display(false);
        page.timerCallback(SysexComponent::kRefreshTimer);
        return mDisplays.empty() ? std::string() : mDisplays.back();
    };
    auto text = [](std::initializer_list<int> values)
    {
        std::string bytes;
        for (int value : values)
            bytes.push_back(static_cast<char>(value));
        return bytes;
    };
    // The first line stops at its line feed; the second carries its colour.
    EXPECT_EQ(sent("Plain"), text({12,  0,   'F', 'i', 'r', 's', 't', 0, 1, 0, 0, 3, 'S', 'e',
                                   'c', 'o', 'n', 'd', 0,   4,   1,   0, 5, 1, 1, 1, 0}));
    EXPECT_EQ(sent("Left"), text({16, 0, 'A', 0, 1, 0, 0, 3, 0, 4, 0, 0, 6, 77, 0}));
    EXPECT_EQ(sent("Both"), text({17, 0, 0, 1, 0, 0, 3, 0, 4, 0, 0, 6, 70, 0, 7, 66, 0, 8, 0, 0}));
    EXPECT_EQ(sent("RightOnly"), text({12, 0, 0, 1, 0, 0, 3, 0, 4, 0, 0}))
        << "a right icon alone is not shown";

    // Texts from the description's connections; a third line is refused.
    Testing::SingletonLogCapture log;
    auto& plain = Get<Tsk3Screen2L>("Plain");
    JuceQuenmarLib::DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(plain.GetSlot("SetLineText", slot));
    boost::any_cast<std::function<void(const std::string&, int)>&>(slot.mValue)("New", 2);
    EXPECT_EQ(log.LinesWith("Cannot change line text at index=2 on Tsk3Screen2L Plain"), 1);
    EXPECT_EQ(plain.GetLine(0).mText, "First");
    EXPECT_EQ(plain.GetLine(5).mText, "");
    EXPECT_EQ(log.LinesWith("GetLine with wrong index 5 on Tsk3Screen2L Plain"), 1);

    // The split prompt outlasts its key by a quarter of a second.
    plain.DisplaySplitShortcut(1);
    EXPECT_TRUE(plain.IsSplitShortcutShown());
    plain.DisplaySplitShortcut(0);
    EXPECT_FALSE(plain.IsSplitShortcutShown());
    EXPECT_TRUE(plain.isTimerRunning(Tsk3Screen2L::kSplitShortcutTimer));
    EXPECT_EQ(plain.getTimerInterval(Tsk3Screen2L::kSplitShortcutTimer), Tsk3Screen2L::kSplitShortcutHoldMs);
    plain.timerCallback(Tsk3Screen2L::kSplitShortcutTimer);
    EXPECT_FALSE(plain.isTimerRunning(Tsk3Screen2L::kSplitShortcutTimer));
}

TEST_F(Tsk3ScreensTest, PopupsShowTheirEventWhenItComesAndOnlyThen)
{
    ASSERT_TRUE(Build(R"(<tsk3_browser title="K">
        <tsk3_popup title="Value" event-type="param-value"/>
        <tsk3_popup title="Split" event-type="split-point" text-l1="SPLIT"/>
        <tsk3_popup title="Offset" event-type="transpose-event"/></tsk3_browser>)"));
    auto line = [](std::string text, std::optional<uint32_t> colour, uint8_t field)
    {
        Tsk3Format::Message message(0);
        Tsk3Format::SetLineFields(message, field, {text, colour.value_or(0), colour.has_value()});
        const auto bytes = message.Serialize();
        return std::string(bytes.begin() + 1, bytes.end());
    };
    auto colour = [](uint32_t argb)
    {
        return std::string{static_cast<char>(Tsk3Format::ColourComponent(static_cast<uint8_t>(argb >> 16))),
                           static_cast<char>(Tsk3Format::ColourComponent(static_cast<uint8_t>(argb >> 8))),
                           static_cast<char>(Tsk3Format::ColourComponent(static_cast<uint8_t>(argb))), 0};
    };
    // Asked without an event of its kind, a popup sends nothing.
    Get<Tsk3Popup>("Value").Display(true);
    EXPECT_TRUE(mDisplays.empty());

    ControllerEvent value;
    value.mKind = ControllerEvent::Kind::ParameterPopup;
    value.mTitle = "Cutoff\nmore";
    value.mText = "440 Hz";
    value.mByte = 64;
    EXPECT_TRUE(mManager->DispatchControllerEvent(value));
    EXPECT_EQ(mDisplays, Entries({std::string("\x1c\x00"
                                              "440 Hz\x00\x01"
                                              "Cutoff\x00\x02\x40\x00\x03\x01\x00\x04",
                                              24) +
                                  colour(Tsk3Browser::kNeutralColour)}));

    mDisplays.clear();
    ControllerEvent split;
    split.mKind = ControllerEvent::Kind::SplitPoint;
    split.mByte = 60;
    split.mFlag = false;
    EXPECT_TRUE(mManager->DispatchControllerEvent(split));
    EXPECT_EQ(mDisplays,
              Entries({"\x18" + line("SPLIT C3", std::nullopt, 0) + line("OFF", std::nullopt, 3)}));

    mDisplays.clear();
    ControllerEvent offset;
    offset.mKind = ControllerEvent::Kind::PartOffset;
    offset.mIndex = 2;
    offset.mText = "-1";
    offset.mFlag = true;
    offset.mValue = -1;
    EXPECT_TRUE(mManager->DispatchControllerEvent(offset));
    EXPECT_EQ(mDisplays,
              Entries({"\x1b" + line("Part 2 - Transp", std::nullopt, 0) +
                       line("-1", Tsk3Browser::kPart2Colour, 3) + std::string("\x06\x51\x00", 3)}));
    // The manager's part offset reaches the same popup.
    mDisplays.clear();
    mManager->ShowPartTranspose(2, "-1", true, -1);
    EXPECT_EQ(mDisplays,
              Entries({"\x1b" + line("Part 2 - Transp", std::nullopt, 0) +
                       line("-1", Tsk3Browser::kPart2Colour, 3) + std::string("\x06\x51\x00", 3)}));
    // The value colour is a hexadecimal ARGB text; any other text gives the unset colour and the
    // slot does not throw into the signal that reached it.
    auto setValueColour = [this](const std::string& text)
    {
        JuceQuenmarLib::DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(Get<Tsk3Popup>("Value").GetSlot("SetParamValueColor", slot));
        boost::any_cast<std::function<void(const std::string&)>&>(slot.mValue)(text);
    };
    const std::string valueBytes = std::string("\x1c\x00"
                                               "440 Hz\x00\x01"
                                               "Cutoff\x00\x02\x40\x00\x03\x01\x00\x04",
                                               24);
    for (const auto& [text, argb] : {std::pair<std::string, uint32_t>{"FF102030", 0xFF102030u},
                                     {"red", 0x00FFFFFFu},
                                     {"#FF102030", 0x00FFFFFFu}})
    {
        EXPECT_NO_THROW(setValueColour(text)) << text;
        mDisplays.clear();
        EXPECT_TRUE(mManager->DispatchControllerEvent(value));
        EXPECT_EQ(mDisplays, Entries({valueBytes + colour(argb)})) << text;
    }
    EXPECT_EQ(Tsk3Format::NoteName(0), "C-2");
    EXPECT_EQ(Tsk3Format::NoteName(13), "C#-1");
    EXPECT_EQ(Tsk3Format::NoteName(127), "G8");
    EXPECT_EQ(Tsk3Format::NoteName(128), "");
}

TEST_F(Tsk3ScreensTest, ParameterPagesShowTheChosenParameterOrTheirTitle)
{
    ASSERT_TRUE(Build(R"(<tsk3_browser title="K">
        <tsk3_edit_preset title="Edit" color-l1="#ff0000ff" color-l2="#ffff0000"/>
        <tsk3_keyboard_settings title="Settings"/></tsk3_browser>)"));
    auto& edit = Get<Tsk3EditPresetScreen>("Edit");
    auto& settings = Get<Tsk3KeyboardSettingsScreen>("Settings");
    auto call = [](SysexComponent& page, const std::string& name, auto... args)
    {
        JuceQuenmarLib::DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(page.GetSlot(name, slot)) << name;
        boost::any_cast<std::function<void(decltype(args)...)>&>(slot.mValue)(args...);
    };
    auto setValue = [](SysexComponent& page, const std::string& text, int control, int param)
    {
        JuceQuenmarLib::DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(page.GetSlot("SetParamValue", slot));
        boost::any_cast<std::function<void(const std::string&, int, int)>&>(slot.mValue)(text, control,
                                                                                         param);
    };
    auto lines = [](const Tsk3Screen2L& page)
    {
        std::string text = page.GetLine(0).mText + " | " + page.GetLine(1).mText;
        if (page.GetLine(1).mHasColour)
            text += " (coloured)";
        return text;
    };

    call(edit, "SetActiveControl", 2);
    EXPECT_EQ(lines(edit), "EDIT PRESET | EDITING MASTER");
    EXPECT_EQ(mDisplays.back().substr(0, 1), std::string(1, 16)) << "the title page has its icon";
    call(edit, "SetControlActiveParam", 2, 3);
    setValue(edit, "+3 dB", 2, 2);
    edit.timerCallback(SysexComponent::kRefreshTimer);
    EXPECT_EQ(lines(edit), "+3 dB | TREBLE (coloured)") << "the name in the page's own colour";
    EXPECT_EQ(mDisplays.back().substr(0, 1), std::string(1, 14)) << "a parameter page";
    // The value of a parameter that is not the chosen one changes nothing.
    setValue(edit, "-1 dB", 2, 0);
    EXPECT_EQ(edit.GetValueText(2), "+3 dB");
    // Refused values are logged and change nothing; a part has no fourth parameter name.
    Testing::SingletonLogCapture log;
    call(edit, "SetControlActiveParam", 0, 5);
    call(edit, "SetActiveControl", 3);
    EXPECT_EQ(log.LinesWith(
                  "[SYXML] Tsk3 Param Control Screen Edit - Trying to set an active parameter that does not "
                  "exists 5 for control 0"),
              1);
    EXPECT_EQ(log.LinesWith(
                  "[SYXML] Tsk3 Param Control Screen Edit - Trying to update the active control with a non "
                  "existing value 3"),
              1);
    call(edit, "SetControlActiveParam", 0, 4);
    call(edit, "SetActiveControl", 0);
    EXPECT_EQ(lines(edit), " |  (coloured)");

    // While no parameter is chosen the encoder does nothing; the back button goes home from the
    // edit page only.
    ControllerEvent turn;
    turn.mKind = ControllerEvent::Kind::EncoderTurn;
    settings.timerCallback(SysexComponent::kRefreshTimer);
    EXPECT_TRUE(settings.HandleControllerEvent(turn));
    EXPECT_FALSE(settings.HandleControllerEvent(ControllerEvent::BackButton(1)));
    MidiControllerBrowser& keyboard = *mManager->GetControllerBrowser();
    keyboard.SetState(4, false);
    EXPECT_TRUE(edit.HandleControllerEvent(ControllerEvent::BackButton(1)));
    EXPECT_EQ(keyboard.GetState(), 0);
    EXPECT_FALSE(edit.HandleControllerEvent(ControllerEvent::BackButton(0)));

    settings.UpdateContent(false);
    EXPECT_EQ(lines(settings), "KEYBOARD SETTINGS | EDITING PRESET");
    settings.DisplaySplitShortcut(1);
    EXPECT_EQ(lines(settings), "KEYBOARD SETTINGS | PRESS A KEY TO SET SPLIT POINT");
    settings.DisplaySplitShortcut(0);
    settings.timerCallback(Tsk3Screen2L::kSplitShortcutTimer);
    EXPECT_EQ(lines(settings), "KEYBOARD SETTINGS | EDITING PRESET");
    EXPECT_EQ(settings.GetParamName(1, 3), "TRANSPOSE");
    EXPECT_EQ(edit.GetActiveParam(7), Tsk3ParamControlScreen::kParamCount);
}

TEST_F(Tsk3ScreensTest, ParameterButtonsShowAndDriveTheirParameter)
{
    mValues[kCutoffParam] = 0.5f;
    ASSERT_TRUE(Build(R"(<tsk3_browser title="K">
        <tsk3_buttoncontrolled title="Cut" index="0" param="Cutoff" text="CUT" unit="1"/>
        <tsk3_buttoncontrolled title="Switch" index="1" param="Mode" param-control-state="1" text="MODE"/>
        </tsk3_browser>)"));
    auto& cut = Get<Tsk3SysexButtonControlled>("Cut");
    auto& mode = Get<Tsk3SysexButtonControlled>("Switch");
    EXPECT_EQ(cut.GetValueText(), "50 %");
    ASSERT_EQ(mListeners.count(kCutoffParam), 1u);
    Listen<const std::string&, int>("Cut", "SendParamValueAndIndex");
    Listen<>("Cut", "ResetControl");
    mJournal.Take();

    // A change of the parameter: the new text is announced and drawn beside the label.
    mDisplays.clear();
    mListeners[kCutoffParam]->ParamChangedNotification(kCutoffParam, ParamValue(0.75f), 0);
    EXPECT_EQ(cut.GetValueText(), "75 %");
    EXPECT_EQ(mJournal.Take(), Entries({"Cut.SendParamValueAndIndex 75 % 0"}));
    ASSERT_EQ(mDisplays.size(), 1u);
    EXPECT_NE(mDisplays[0].find(std::string("CUT\0\x06"
                                            "75 %",
                                            9)),
              std::string::npos);

    // On and showing, the encoder moves the parameter and a click asks for a reset.
    mManager->DispatchControllerEvent(ControllerEvent::ScreenButton(0, false));
    EXPECT_TRUE(cut.IsToggled());
    ControllerEvent turn;
    turn.mKind = ControllerEvent::Kind::EncoderTurn;
    turn.mValue = 5;
    EXPECT_TRUE(mManager->DispatchControllerEvent(turn));
    EXPECT_FLOAT_EQ(mValues[kCutoffParam], 0.55f);
    ControllerEvent click;
    click.mKind = ControllerEvent::Kind::EncoderClick;
    EXPECT_TRUE(mManager->DispatchControllerEvent(click));
    EXPECT_EQ(mJournal.Take(), Entries({"Cut.SendParamValueAndIndex 75 % 0", "Cut.ResetControl"}));
    // A long press sets the default.
    cut.timerCallback(SysexButton::kLongPressTimer);
    EXPECT_FLOAT_EQ(mValues[kCutoffParam], 0.25f);

    // A button that mirrors its parameter: toggling writes it, the parameter toggles it back.
    mManager->DispatchControllerEvent(ControllerEvent::ScreenButton(1, false));
    EXPECT_TRUE(mode.IsToggled());
    EXPECT_FLOAT_EQ(mValues[kModeParam], 1.0f);
    mListeners[kModeParam]->ParamChangedNotification(kModeParam, ParamValue(0.4f), 0);
    EXPECT_FALSE(mode.IsToggled());
    EXPECT_EQ(mode.GetText(false), "") << "no second text";

    // An unknown parameter ends the build.
    Testing::SingletonLogCapture log;
    EXPECT_FALSE(Build(
        R"(<tsk3_browser title="K"><tsk3_buttoncontrolled title="X" index="2" param="Nope"/></tsk3_browser>)"));
    EXPECT_EQ(log.LinesWith("Tsk3SysexButtonControlled - Unknown parameter for comp X"), 1);
}

TEST_F(Tsk3ScreensTest, AButtonThatMirrorsItsParameterShowsItsStateWhenBuilt)
{
    // The parameter's value when the screens are built, and the button's state then.
    const std::pair<float, bool> cases[] = {{1.0f, true}, {0.6f, true}, {0.5f, false}, {0.0f, false}};
    for (const auto& [value, on] : cases)
    {
        mValues[kModeParam] = value;
        ASSERT_TRUE(Build(R"(<tsk3_browser title="K">
            <tsk3_buttoncontrolled title="Switch" index="1" param="Mode" param-control-state="1" text="MODE"/>
            </tsk3_browser>)"));
        auto& mode = Get<Tsk3SysexButtonControlled>("Switch");
        EXPECT_EQ(mode.IsToggled(), on) << value;
        EXPECT_FLOAT_EQ(mValues[kModeParam], value) << "building writes nothing";
        // The first press turns the parameter over: no press is lost.
        mManager->DispatchControllerEvent(ControllerEvent::ScreenButton(1, false));
        EXPECT_EQ(mode.IsToggled(), !on) << value;
        EXPECT_FLOAT_EQ(mValues[kModeParam], on ? 0.0f : 1.0f) << value;
    }
}

} // namespace

TEST_F(Tsk3ScreensTest, PresetPagesShowNameInstrumentIconsAndCategory)
{
    mPresets = std::make_unique<JuceQuenmarLib::PresetManager>();
    JuceQuenmarLib::PresetDataId& loaded = mPresets->GetCurrentPreset().mId;
    loaded.mName = "Loaded";
    loaded.mInstrumentId = 5;
    loaded.mSubtype = "Soft";
    ASSERT_TRUE(Build(R"(<tsk3_browser title="K">
        <tsk3_browse_presets title="Presets"/>
        <tsk3_browse_presets title="Swap" is-hotswap-slot="1"/></tsk3_browser>)"));
    auto sent = [this](const char* name)
    {
        auto& page = Get<Tsk3BrowsePresetsScreen>(name);
        page.UpdateContent(false);
        page.timerCallback(SysexComponent::kRefreshTimer);
        mDisplays.clear();
        page.Display(false);
        page.timerCallback(SysexComponent::kRefreshTimer);
        return mDisplays.empty() ? std::string() : mDisplays.back();
    };
    auto text = [](std::initializer_list<int> values, const std::string& line1, const std::string& line2,
                   std::initializer_list<int> icons)
    {
        std::string bytes;
        for (int value : values)
            bytes.push_back(static_cast<char>(value));
        bytes += line1 + std::string("\0\x01\0\0\x03", 5) + line2 + std::string("\0\x04\0\0", 4);
        for (int value : icons)
            bytes.push_back(static_cast<char>(value));
        return bytes;
    };
    EXPECT_TRUE(Get<Tsk3BrowsePresetsScreen>("Swap").IsHotswapSlot());
    EXPECT_FALSE(Get<Tsk3BrowsePresetsScreen>("Presets").IsHotswapSlot());

    // The loaded preset, edited: "*" after its name; an instrument without a picture has icon 59.
    mManager->ShowPreset(mPresets->GetCurrentPreset(), false, true);
    mManager->SetPresetModified(true);
    EXPECT_EQ(sent("Presets"), text({16, 0}, "Loaded*", "Soft", {6, 59, 0}));

    // A browsed multi preset: its two parts' icons, its type as the category line.
    JuceQuenmarLib::PresetData multi;
    multi.mId.mName = "Warm Pad";
    multi.mId.mType = "Pad";
    multi.mId.mInstrumentId = 60;
    multi.mId.mInstrumentPart1 = 2;
    multi.mId.mInstrumentPart2 = 96;
    mManager->ShowPreset(multi, false, false);
    ASSERT_TRUE(mManager->IsBrowsing());
    EXPECT_EQ(sent("Presets"), text({17, 0}, "Warm Pad", "Pad", {6, 42, 0, 7, 87, 0, 8, 0, 0}));

    // The part-swap page shows one part's preset twice and keeps its own second line.
    JuceQuenmarLib::PresetData single;
    single.mId.mName = "Solo";
    single.mId.mType = "Lead";
    single.mId.mInstrumentId = 97;
    mManager->ShowPreset(single, false, false);
    EXPECT_EQ(sent("Swap"), text({17, 0}, "Solo", "", {6, 88, 0, 7, 88, 0, 8, 0, 0}));

    // The selected icon: 0 to 2, anything else 0.
    auto& page = Get<Tsk3BrowsePresetsScreen>("Swap");
    JuceQuenmarLib::DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(page.GetSlot("SetSelectedIcon", slot));
    boost::any_cast<std::function<void(int)>&>(slot.mValue)(2);
    EXPECT_EQ(sent("Swap"), text({17, 0}, "Solo", "", {6, 88, 0, 7, 88, 0, 8, 2, 0}));
    boost::any_cast<std::function<void(int)>&>(slot.mValue)(-1);
    EXPECT_EQ(sent("Swap"), text({17, 0}, "Solo", "", {6, 88, 0, 7, 88, 0, 8, 0, 0}));

    // The split prompt takes the second line of the preset page while its key is held.
    auto& presets = Get<Tsk3BrowsePresetsScreen>("Presets");
    presets.DisplaySplitShortcut(1);
    EXPECT_EQ(sent("Presets"), text({16, 0}, "Solo", Tsk3BrowsePresetsScreen::kSplitPrompt, {6, 88, 0}));

    // The encoder browses; a click is taken on its release (the press is taken too, doing nothing).
    ControllerEvent turn;
    turn.mKind = ControllerEvent::Kind::EncoderTurn;
    turn.mValue = 1;
    ControllerEvent click;
    click.mKind = ControllerEvent::Kind::EncoderClick;
    EXPECT_TRUE(presets.HandleControllerEvent(turn));
    EXPECT_TRUE(presets.HandleControllerEvent(click));
    click.mFlag = true;
    EXPECT_TRUE(page.HandleControllerEvent(click));
    EXPECT_FALSE(presets.HandleControllerEvent(ControllerEvent::ScreenButton(0, true)));
}

TEST(Tsk3InstrumentIcons, EachInstrumentHasItsPictureOrTheOtherInstrumentsOne)
{
    struct Case
    {
        int32_t mInstrument;
        std::optional<uint8_t> mIcon;
    };
    const Case cases[] = {{0, std::nullopt}, {1, 18},  {60, 18}, {2, 42}, {96, 87},
                          {97, 88},          {98, 59}, {5, 59},  {-3, 59}};
    for (const Case& c : cases)
        EXPECT_EQ(Tsk3Format::InstrumentIcon(c.mInstrument), c.mIcon) << c.mInstrument;
}

namespace
{

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

/// A list line as the keyboard takes it: its text, not marked, with the selection when carried.
std::string Line(const std::string& text, int selected)
{
    return Bytes({21, 0}) + text + Bytes({0, 2, 0, 0, 3, 0, selected, 0});
}

class Tsk3ListPagesTest : public SysexScreensTest
{
protected:
    Entries Shown(SysexComponent& page)
    {
        page.timerCallback(SysexComponent::kRefreshTimer);
        mDisplays.clear();
        page.Display(false);
        page.timerCallback(SysexComponent::kRefreshTimer);
        return std::exchange(mDisplays, {});
    }
    ControllerEvent Turn(int32_t steps)
    {
        ControllerEvent event;
        event.mKind = ControllerEvent::Kind::EncoderTurn;
        event.mValue = steps;
        return event;
    }
    ControllerEvent Click(bool pressed)
    {
        ControllerEvent event;
        event.mKind = ControllerEvent::Kind::EncoderClick;
        event.mFlag = pressed;
        return event;
    }
    static std::vector<std::string> Texts(const Tsk3MoreMenu& menu)
    {
        std::vector<std::string> texts;
        for (const auto& item : menu.GetList().mItems)
            texts.push_back(item.mText);
        return texts;
    }
};

} // namespace

TEST_F(Tsk3ListPagesTest, TheMenuListsThePresetsActionsUnderItsNameInCapitals)
{
    mPresets = std::make_unique<JuceQuenmarLib::PresetManager>();
    mPresets->GetCurrentPreset().mId.mName = "Warm Pad";
    ASSERT_TRUE(Build(R"(<tsk3_browser title="K"><tsk3_more_menu title="Menu"/></tsk3_browser>)"));
    auto& menu = Get<Tsk3MoreMenu>("Menu");
    EXPECT_EQ(Shown(menu),
              Entries({Bytes({20, 0}) + "WARM PAD" + Bytes({0, 2, 0, 3, 0}), Line("EDIT PRESET", 0),
                       Line("ADD PART 2", 0), Line("KEYBOARD SETTINGS", 0)}));

    JuceQuenmarLib::PresetDataId& loaded = mPresets->GetCurrentPreset().mId;
    loaded.mMode = 1;
    loaded.mInstrumentId = 60;
    loaded.mInstrumentPart1 = 2;
    loaded.mInstrumentPart2 = 3;
    menu.SetVisible(false);
    menu.SetVisible(true);
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{"EDIT PRESET", "REPLACE PARTS", "REMOVE PART 2",
                                                     "KEYBOARD SETTINGS"}))
        << "shown again for a two-part preset";

    // The encoder walks the list and stops at its ends without a message.
    mDisplays.clear();
    EXPECT_TRUE(menu.HandleControllerEvent(Turn(1)));
    EXPECT_EQ(mDisplays, Entries({Bytes({21, 3, 0, 1, 0})})) << "a move within the view sends the selection";
    mDisplays.clear();
    EXPECT_TRUE(menu.HandleControllerEvent(Turn(5)));
    EXPECT_EQ(menu.GetList().mSelected, 3u) << "past the end: the last item";
    EXPECT_EQ(mDisplays, Entries({Bytes({21, 3, 0, 3, 0})}));
    mDisplays.clear();
    EXPECT_TRUE(menu.HandleControllerEvent(Turn(3)));
    EXPECT_TRUE(mDisplays.empty()) << "already at the last item: nothing";
    EXPECT_TRUE(menu.HandleControllerEvent(Turn(-9)));
    EXPECT_EQ(menu.GetList().mSelected, 0u);
    EXPECT_FALSE(menu.HandleControllerEvent(ControllerEvent::ScreenButton(0, true)));

    // Choosing "REMOVE PART 2" on the release of the click asks for the removal prompt.
    auto& keyboard = *dynamic_cast<Tsk3Browser*>(mManager->GetControllerBrowser());
    menu.HandleControllerEvent(Turn(2));
    EXPECT_TRUE(menu.HandleControllerEvent(Click(true)));
    EXPECT_EQ(keyboard.GetState(), Tsk3Browser::kBrowsingPresets) << "a press chooses nothing";
    EXPECT_TRUE(menu.HandleControllerEvent(Click(false)));
    EXPECT_EQ(keyboard.GetState(), Tsk3Browser::kRemovingPart2);
}

TEST_F(Tsk3ListPagesTest, AddingAPartAsksTheBrowserToSwapPartTwo)
{
    mPresets = std::make_unique<JuceQuenmarLib::PresetManager>();
    ASSERT_TRUE(Build(R"(<tsk3_browser title="K"><tsk3_more_menu title="Menu"/></tsk3_browser>)"));
    auto& menu = Get<Tsk3MoreMenu>("Menu");
    ASSERT_EQ(Texts(menu)[1], "ADD PART 2");
    EXPECT_TRUE(menu.SelectElement(1));
    EXPECT_EQ(dynamic_cast<Tsk3Browser*>(mManager->GetControllerBrowser())->GetState(),
              Tsk3Browser::kSwappingPart);
    EXPECT_FALSE(menu.SelectElement(4)) << "no such item";
}

TEST_F(Tsk3ListPagesTest, WithoutThePresetSideTheMenuHasNoTitleAndThePlaylistsNoItems)
{
    Testing::SingletonLogCapture log;
    ASSERT_TRUE(Build(R"(<tsk3_browser title="K"><tsk3_more_menu title="Menu"/>
        <tsk3_playlist_view title="Playlists"/></tsk3_browser>)"));
    auto& menu = Get<Tsk3MoreMenu>("Menu");
    EXPECT_EQ(Shown(menu).front(), Bytes({20, 0, 0, 2, 0, 3, 0}));
    auto& playlists = Get<Tsk3PlaylistView>("Playlists");
    EXPECT_TRUE(playlists.GetList().mItems.empty());
    EXPECT_EQ(playlists.GetList().mTitle, "Playlists");
    EXPECT_TRUE(playlists.HandleControllerEvent(Turn(1)))
        << "an empty list takes the turn and selects nothing";
    EXPECT_TRUE(playlists.HandleControllerEvent(Click(false)));
    EXPECT_EQ(log.LinesWith("TODO: setting active playlist not implemented"), 1);
}

TEST_F(Tsk3ListPagesTest, TheFilterPageListsTheFiltersValuesAndSwitchesToATypesSubtypes)
{
    Testing::SingletonLogCapture log;
    mPresets = std::make_unique<JuceQuenmarLib::PresetManager>();
    auto browser = std::make_shared<JuceQuenmarLib::PresetBrowserController>(
        (mFolder.Path() / "db.db3").string(), mPresets.get(), std::vector<std::string>{"Tarvex3"});
    mPresets->SetPresetBrowserController(browser);
    browser->GetTypesFilter().AddName("Keys");
    browser->GetTypesFilter().AddName("Bass");
    ASSERT_TRUE(Build(R"(<tsk3_browser title="K"><tsk3_browse_filters title="Filters"/></tsk3_browser>)"));
    auto& page = Get<Tsk3BrowseFiltersScreen>("Filters");
    page.UpdateContent(false);
    ASSERT_TRUE(page.HasEntries());
    EXPECT_EQ(Shown(page), Entries({Bytes({40, 0}) + "TYPES" + Bytes({0, 2, 0, 2, 0}),
                                    Bytes({21, 0}) + "Keys" + Bytes({0, 1, 5, 0, 2, 0, 0, 3, 0, 0, 0}),
                                    Bytes({21, 0}) + "Bass" + Bytes({0, 1, 1, 0, 2, 0, 0, 3, 0, 0, 0})}))
        << "the types with their icons: the title says the lines carry icons";

    page.SetSelected("Bass");
    EXPECT_EQ(mDisplays, Entries({Bytes({21, 3, 0, 1, 0})}));
    page.UpdateContent(false);
    EXPECT_EQ(page.GetList().mSelected, 1u) << "a rebuild that finds the selected text again keeps it";
    page.SetSelected("Organ");
    EXPECT_EQ(log.LinesWith("Filter Organ not found in list view"), 1);

    page.SetFilteringModeFromString("Nope");
    EXPECT_EQ(log.LinesWith("Cannot set filtering mode to Nope: unknown type"), 1);
    page.SetFilteringModeFromString("Keys");
    EXPECT_EQ(page.GetFilterMode(), Tsk3BrowseFiltersScreen::kSubtypes);
    EXPECT_EQ(page.GetList().mTitle, "Keys");
    EXPECT_EQ(page.GetList().mSideIcon, std::optional<uint16_t>(5));
    EXPECT_EQ(page.GetList().TitleMsg().GetType(), Tsk3Format::kListTitleWithIcons);
    EXPECT_TRUE(mManager->IsFilterRestoreRequested());
    mManager->SetFilterRestoreRequested(false);
    page.SetFilteringModeFromString("Bass");
    EXPECT_EQ(page.GetFilterMode(), Tsk3BrowseFiltersScreen::kSubtypes)
        << "in the subtypes a name changes nothing";
    page.SetFilteringModeFromString("Types");
    EXPECT_EQ(page.GetFilterMode(), Tsk3BrowseFiltersScreen::kTypes);
    EXPECT_FALSE(mManager->IsFilterRestoreRequested()) << "back from the subtypes restores nothing";

    struct Case
    {
        const char* mName;
        int mMode;
        const char* mTitle;
    };
    const Case cases[] = {{"Genres", 3, "GENRES"},     {"Characteristics", 3, "GENRES"},
                          {"Sound Banks", 4, "BANKS"}, {"Instruments", 2, "INSTRUMENTS"},
                          {"", 2, "INSTRUMENTS"},      {"Types", 0, "TYPES"}};
    for (const Case& c : cases)
    {
        page.SetFilteringModeFromString(c.mName);
        EXPECT_EQ(page.GetFilterMode(), c.mMode) << c.mName;
        EXPECT_EQ(page.GetList().mTitle, c.mTitle) << c.mName;
    }
    page.SetFilteringModeFromString("Genres");
    page.SetFilteringModeFromString("Keys");
    EXPECT_EQ(log.LinesWith("Cannot set filtering mode to Keys: unknown mode"), 1);
}

TEST_F(Tsk3ListPagesTest, AnEmptyFilterPageOffersToClearAndTheBackButtonGoesHome)
{
    ASSERT_TRUE(Build(R"(<tsk3_browser title="K"><tsk3_browse_filters title="Filters"/></tsk3_browser>)"));
    auto& page = Get<Tsk3BrowseFiltersScreen>("Filters");
    auto& keyboard = *dynamic_cast<Tsk3Browser*>(mManager->GetControllerBrowser());
    page.UpdateContent(false);
    EXPECT_FALSE(page.HasEntries());
    EXPECT_EQ(Shown(page), Entries({Bytes({13, 0}) + Tsk3BrowseFiltersScreen::kNoPresets +
                                    Bytes({0, 1, 1, 0, 2, 1, 1, 1, 0, 3}) +
                                    Tsk3BrowseFiltersScreen::kClearFilters + Bytes({0, 4, 0, 0})}))
        << "the first line in opaque black, the second without a colour";

    mJournal.Take();
    EXPECT_TRUE(page.HandleControllerEvent(Turn(2)));
    EXPECT_TRUE(page.HandleControllerEvent(Click(true)));
    EXPECT_EQ(mJournal.Take(), Entries({"browse filter 2 relative", "validate filter 1"}));

    keyboard.SetState(Tsk3Browser::kBrowsingFilters, false);
    EXPECT_FALSE(page.HandleControllerEvent(ControllerEvent::BackButton(0))) << "a release is left to others";
    EXPECT_TRUE(page.HandleControllerEvent(ControllerEvent::BackButton(1)));
    EXPECT_EQ(keyboard.GetState(), Tsk3Browser::kBrowsingPresets);

    // The filter walk's item reaches the page through the manager; a raised restore request brings
    // back the value last chosen in that category.
    mManager->ShowFilterItem({"Pop", "Genres", "", false});
    EXPECT_EQ(page.GetFilterMode(), Tsk3BrowseFiltersScreen::kGenres);
    EXPECT_FALSE(mManager->IsFilterRestoreRequested()) << "the page consumed its own request";
    mManager->RememberFilter(0, "Old");
    mManager->SetFilterRestoreRequested(true);
    mJournal.Take();
    mManager->ShowFilterItem({"New", "Genres", "", false});
    EXPECT_EQ(mJournal.Take(), Entries({"browse filter 0"})) << "the walk goes to the remembered value";
    EXPECT_FALSE(mManager->IsFilterRestoreRequested());
    EXPECT_EQ(mManager->GetRememberedFilter(5), "") << "category 5 remembers nothing";
}

TEST_F(Tsk3BrowserTest, TheFilterStateSwitchesTheManagersFilterBrowsing)
{
    Keyboard().SetState(Tsk3Browser::kBrowsingFilters, false);
    EXPECT_TRUE(mManager->IsFilterBrowsing());
    EXPECT_FALSE(mManager->IsFilterRestoreRequested()) << "the request lasts only while the category is set";
    Keyboard().SetState(Tsk3Browser::kKeyboardSettings, false);
    EXPECT_FALSE(mManager->IsFilterBrowsing());
    EXPECT_EQ(Keyboard().GetState(), Tsk3Browser::kKeyboardSettings)
        << "leaving the filters for another page does not send the keyboard home";
}

namespace
{

/// A preset manager whose save of the current preset gives a fixed path (or fails).
class KeepingPresets : public JuceQuenmarLib::PresetManager
{
public:
    bool SaveCurrentPresetToTmp(std::string& outPath) override
    {
        ++mSaves;
        if (!mSaveWorks)
            return false;
        outPath = kKeptPath;
        return true;
    }
    static constexpr const char* kKeptPath = "/kept/before-swap.tpreset";
    bool mSaveWorks = true;
    int mSaves = 0;
};

/// A preset browser that records the loads by path and the page hooks.
class HookedBrowser : public JuceQuenmarLib::PresetBrowserController
{
public:
    HookedBrowser(const std::string& database, JuceQuenmarLib::IPresetManager* manager)
        : PresetBrowserController(database, manager, {"Tarvex3"})
    {
    }
    bool LoadPresetFromPath(int asynchronous, int origin, const std::string& path, int options,
                            bool notify) override
    {
        mCalls.push_back("load " + std::to_string(asynchronous) + " " + std::to_string(origin) + " " + path +
                         " " + std::to_string(options) + (notify ? " notify" : ""));
        return true;
    }
    void OnHardwareKeyboardSettings(bool entering) override
    {
        mCalls.push_back(std::string("keyboard settings ") + (entering ? "in" : "out"));
    }
    void OnHardwareEditPreset(bool entering) override
    {
        mCalls.push_back(std::string("edit preset ") + (entering ? "in" : "out"));
    }
    std::vector<std::string> mCalls;
};

class Tsk3PartSwapTest : public Tsk3BrowserTest
{
protected:
    Tsk3PartSwapTest()
    {
        auto presets = std::make_unique<KeepingPresets>();
        mKeeping = presets.get();
        mPresets = std::move(presets);
        mHooked = std::make_shared<HookedBrowser>((mFolder.Path() / "db.db3").string(), mPresets.get());
        mPresets->SetPresetBrowserController(mHooked);
    }
    KeepingPresets* mKeeping = nullptr;
    std::shared_ptr<HookedBrowser> mHooked;
};

} // namespace

TEST_F(Tsk3PartSwapTest, UndoingAPartSwapReloadsThePresetKeptWhenItStarted)
{
    const std::string reload = std::string("load 1 0 ") + KeepingPresets::kKeptPath + " 3 notify";
    struct Case
    {
        const char* mName;
        unsigned mPart;
        bool mSaveWorks;
        int64_t mLeaveTo;
        bool mFromHistory;
        int mSaves;
        std::vector<std::string> mCalls;
        bool mStillPending;
    };
    const std::vector<Case> cases = {
        {"undone", 2, true, Tsk3Browser::kBrowsingPresets, true, 1, {reload}, false},
        {"left for home, not undone", 2, true, Tsk3Browser::kBrowsingPresets, false, 1, {}, true},
        {"to the filters", 2, true, Tsk3Browser::kBrowsingFilters, true, 1, {}, true},
        {"to the removal prompt", 2, true, Tsk3Browser::kRemovingPart2, true, 1, {}, true},
        // The earlier cases left a kept preset behind: it is not this swap's to reload.
        {"no part being loaded", 0, true, Tsk3Browser::kBrowsingPresets, true, 0, {}, false},
        {"the save failed", 1, false, Tsk3Browser::kBrowsingPresets, true, 1, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Keyboard().SetState(Tsk3Browser::kBrowsingPresets, false);
        mHooked->mCalls.clear();
        mKeeping->mSaves = 0;
        mKeeping->mSaveWorks = c.mSaveWorks;
        mManager->SetPartMode(c.mPart);
        Testing::SingletonLogCapture log;
        Keyboard().SetState(Tsk3Browser::kSwappingPart, false);
        EXPECT_EQ(mKeeping->mSaves, c.mSaves);
        EXPECT_EQ(log.LinesWith("could not be kept before the part swap"), c.mSaveWorks ? 0 : 1);
        Keyboard().SetState(c.mLeaveTo, c.mFromHistory);
        EXPECT_EQ(mHooked->mCalls, c.mCalls);
        EXPECT_EQ(Keyboard().GetPendingPresetPath(), c.mStillPending ? KeepingPresets::kKeptPath : "");
    }
}

// Back from the removal prompt returns to the part swap it interrupted, through another page and
// back as well; a prompt opened from home goes home, whatever swap came before it.
TEST_F(Tsk3PartSwapTest, BackFromTheRemovalPromptReturnsOnlyToTheSwapItInterrupted)
{
    // A page entered, with the part being loaded while it shows (2 during a swap of part 2).
    using Step = std::pair<int64_t, unsigned>;
    const Step swap{Tsk3Browser::kSwappingPart, 2u};
    const Step promptInSwap{Tsk3Browser::kRemovingPart2, 2u};
    const Step home{Tsk3Browser::kBrowsingPresets, 0u};
    const Step promptFromHome{Tsk3Browser::kRemovingPart2, 0u};
    const Step settings{Tsk3Browser::kKeyboardSettings, 2u};
    struct Case
    {
        const char* mName;
        std::vector<Step> mPath;
        std::vector<int64_t> mBackTo;
    };
    const std::vector<Case> cases = {
        {"from a swap", {swap, promptInSwap}, {Tsk3Browser::kSwappingPart}},
        {"from a swap, through another page",
         {swap, promptInSwap, settings},
         {Tsk3Browser::kRemovingPart2, Tsk3Browser::kSwappingPart}},
        {"from home after a prompt in a swap",
         {swap, promptInSwap, home, promptFromHome},
         {Tsk3Browser::kBrowsingPresets}},
        {"from home after a swap", {swap, home, promptFromHome}, {Tsk3Browser::kBrowsingPresets}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mManager->SetPartMode(0u);
        Keyboard().SetState(Tsk3Browser::kBrowsingPresets, false);
        for (const auto& [state, part] : c.mPath)
        {
            mManager->SetPartMode(part);
            Keyboard().SetState(state, false);
        }
        for (const int64_t state : c.mBackTo)
        {
            ASSERT_TRUE(Keyboard().GoBack());
            EXPECT_EQ(Keyboard().GetState(), state);
        }
    }
}

// A refresh of the keyboard (a rebuilt GUI, a new controller) takes it home only when no part is
// being loaded: while one is, it stays on the page that chooses the part's preset.
TEST_F(Tsk3PartSwapTest, ARefreshGoesHomeOnlyWhenNoPartIsBeingLoaded)
{
    for (const unsigned part : {2u, 1u, 0u})
    {
        SCOPED_TRACE(part);
        mManager->SetPartMode(part);
        Keyboard().SetState(Tsk3Browser::kSwappingPart, false);
        mManager->RefreshHardware(true);
        EXPECT_EQ(Keyboard().GetState(),
                  part == 0 ? Tsk3Browser::kBrowsingPresets : Tsk3Browser::kSwappingPart);
    }
}

// While a part is being loaded the keyboard lights in that part's colour: on the filter page and
// whatever slot the controls drive; with no part loading, the filters are neutral.
TEST_F(Tsk3PartSwapTest, ThePartBeingLoadedColoursTheFiltersAndTheSlot)
{
    const auto sent = [this](uint32_t colour)
    {
        const std::vector<std::string> displays = TakeDisplays();
        return std::count(displays.begin(), displays.end(), Colour(colour));
    };
    for (const auto& [part, colour] :
         std::vector<std::pair<unsigned, uint32_t>>{{2u, Tsk3Browser::kPart2Colour},
                                                    {1u, Tsk3Browser::kPart1Colour},
                                                    {0u, Tsk3Browser::kNeutralColour}})
    {
        SCOPED_TRACE(part);
        Keyboard().SetState(Tsk3Browser::kBrowsingPresets, false);
        mManager->SetPartMode(part);
        TakeDisplays();
        Keyboard().SetState(Tsk3Browser::kBrowsingFilters, false);
        EXPECT_EQ(Keyboard().GetLastSentColour(), colour);
    }

    Keyboard().SetState(Tsk3Browser::kBrowsingPresets, false);
    mManager->SetPartMode(2);
    Listen<int>("K", "ControlledSlotChanged");
    TakeDisplays();
    mJournal.Take();
    Keyboard().OnControlledSlotChanged(0);
    EXPECT_EQ(sent(Tsk3Browser::kPart2Colour), 1) << "a one-part preset, slot 0: still the loading part's";
    EXPECT_EQ(mJournal.Take(), Entries({"K.ControlledSlotChanged 0"}));
}

// The browser refuses preset updates only while its state-change hooks run: what listens to
// "StateChanged" finds the new state entered and updates accepted again.
TEST_F(Tsk3BrowserTest, PresetUpdatesAreHeldOnlyWhileTheStateHooksRun)
{
    std::vector<bool> accepted;
    JuceQuenmarLib::DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(Keyboard().GetSignal("StateChanged", entry));
    auto* changed = boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue);
    const boost::signals2::scoped_connection connection =
        changed->connect([this, &accepted](int) { accepted.push_back(Keyboard().AcceptsPresetUpdate()); });
    Keyboard().SetState(Tsk3Browser::kKeyboardSettings, false);
    EXPECT_EQ(accepted, std::vector<bool>{true});
}

TEST_F(Tsk3PartSwapTest, ThePresetBrowserIsToldOfTheSettingsAndEditPages)
{
    Keyboard().SetState(Tsk3Browser::kKeyboardSettings, false);
    Keyboard().SetState(Tsk3Browser::kEditPreset, false);
    Keyboard().SetState(Tsk3Browser::kBrowsingPresets, true);
    EXPECT_EQ(mHooked->mCalls, (std::vector<std::string>{"keyboard settings in", "keyboard settings out",
                                                         "edit preset in", "edit preset out"}));
}

// The preset browser tells the keyboard's browser when its liked-presets list is entered or left,
// and when the filter names it shows must be read again.
TEST_F(Tsk3PartSwapTest, TheLikedListAndNewFilterNamesReachTheKeyboardsBrowser)
{
    mHooked->SetBrowserHardware(mManager.get());
    mHooked->ActivateList();
    Listen<int>("K", "LikedModeChanged");
    Listen<>("K", "RefreshFilters");
    mJournal.Take();
    mHooked->SetBrowserMode(JuceQuenmarLib::ePresetListFavorites, false);
    mHooked->SetBrowserMode(JuceQuenmarLib::ePresetListAll, false);
    static_cast<JuceQuenmarLib::IBrowserHardware&>(*mManager).OnBrowserNamesChanged();
    std::vector<std::string> signals;
    for (const std::string& entry : mJournal.Take())
        if (entry.rfind("K.", 0) == 0)
            signals.push_back(entry);
    EXPECT_EQ(signals,
              (std::vector<std::string>{"K.LikedModeChanged 1", "K.LikedModeChanged 0", "K.RefreshFilters"}));
    mHooked->SetBrowserHardware(nullptr);
}
