// The controller screen tree: throttled displays, visibility and the walk of
// keyboard events through the tree, the browser's history of states and its
// road to "Hardware Display", buttons with toggles and long presses, tab
// groups, and the description builder with its errors. The tree is built
// from small descriptions through a real hardware output manager whose front
// end records every parameter change.
#include "wrapperlib/tests/HardwareOutput/SysexScreensFixture.h"

#include "jucequenmarlib/tests/SmartComponent/MessagePump.h"

namespace
{

// ---- Components ---------------------------------------------------------------------------------

TEST_F(SysexScreensTest, DisplaysInABurstLeaveOnceAtOnceAndOnceWhenThePeriodEnds)
{
    ASSERT_TRUE(Build(R"(<browser title="B"><text title="T" text="one"/></browser>)"));
    auto& text = Get<TextComponent>("T");
    mJournal.Take();
    text.SetText("a");
    text.SetText("b");
    text.SetText("c");
    EXPECT_EQ(mJournal.Take(), Entries({"T:a"}));
    EXPECT_TRUE(text.isTimerRunning(SysexComponent::kRefreshTimer));
    text.timerCallback(SysexComponent::kRefreshTimer);
    EXPECT_EQ(mJournal.Take(), Entries({"T:c"}));
    EXPECT_FALSE(text.isTimerRunning(SysexComponent::kRefreshTimer));
    // Nothing pending: the period ends quietly, and the next display leaves at once again.
    text.startTimer(SysexComponent::kRefreshTimer, SysexComponent::kRefreshPeriodMs);
    text.timerCallback(SysexComponent::kRefreshTimer);
    EXPECT_TRUE(mJournal.Take().empty());
    text.SetText("d");
    EXPECT_EQ(mJournal.Take(), Entries({"T:d"}));
    // The page's message went to the keyboard's display through the browser.
    EXPECT_EQ(mDisplays, Entries({"T:a", "T:c", "T:d"}));
}

TEST_F(SysexScreensTest, DisplaysThatKeepComingStillLeaveOncePerPeriod)
{
    // A knob turned on the keyboard sets a text every few milliseconds; the
    // screen must follow it once a period, not wait for the turn to stop.
    ASSERT_TRUE(Build(R"(<browser title="B"><text title="T" text="one"/></browser>)"));
    auto& text = Get<TextComponent>("T");
    mJournal.Take();
    constexpr int kStepMs = 10;
    constexpr int kTurnMs = 600;
    const juce::uint32 end = juce::Time::getMillisecondCounter() + kTurnMs;
    int step = 0;
    while (juce::Time::getMillisecondCounter() < end)
    {
        text.SetText("v" + std::to_string(step++));
        Quenmar::JuceQuenmarLib::DeclarativeUI::Testing::PumpMessages(kStepMs);
    }
    // Displays every 10 ms, each inside the period of the one before: one at
    // once and then one at each period's end. A timer restarted by every
    // display would never end its period while the turn goes on.
    EXPECT_GE(mJournal.Take().size(), 3U);
}

TEST_F(SysexScreensTest, VisibilityIsAnnouncedOnceAndFollowedByTheWholeSubtree)
{
    ASSERT_TRUE(Build(R"(<browser title="B"><text title="P"><text title="C" text="c"/></text></browser>)"));
    auto& parent = Get<TextComponent>("P");
    auto& child = Get<TextComponent>("C");
    Listen<int>("P", "VisibilityChanged");
    Listen<>("P", "Hidden");
    Listen<>("P", "Shown");
    Listen<int>("C", "VisibilityChanged");
    Listen<>("C", "Hidden");
    mJournal.Take();
    child.SetText("x");
    EXPECT_TRUE(parent.isTimerRunning(SysexComponent::kRefreshTimer) ||
                child.isTimerRunning(SysexComponent::kRefreshTimer));

    parent.SetVisible(false);
    EXPECT_EQ(mJournal.Take(),
              Entries({"C:x", "P.VisibilityChanged 0", "P.Hidden", "C.VisibilityChanged 0", "C.Hidden"}));
    EXPECT_FALSE(child.isTimerRunning(SysexComponent::kRefreshTimer));
    EXPECT_FALSE(child.IsShowing());
    // A hidden parent: the child stays silent although the parent's display reaches it.
    child.SetText("y");
    parent.Display(true);
    EXPECT_TRUE(mJournal.Take().empty());
    // The current state again announces nothing.
    parent.SetVisible(false);
    EXPECT_TRUE(mJournal.Take().empty());
    parent.SetVisible(true);
    EXPECT_EQ(mJournal.Take(),
              Entries({"P.VisibilityChanged 1", "P.Shown", "C.VisibilityChanged 1", "C:y", "P:"}));
}

TEST_F(SysexScreensTest, ColoursTextsAndTheirSlots)
{
    ASSERT_TRUE(Build(
        R"(<browser title="B"><text title="T" color="RED" text="LABEL"/></browser>)", "",
        R"(<constants><color name="RED" value="#ffff0000"/><string name="LABEL" value="Hello"/></constants>)"));
    auto& text = Get<TextComponent>("T");
    EXPECT_EQ(text.GetText(), "Hello");
    ASSERT_TRUE(text.HasColour());
    EXPECT_EQ(text.GetColour(), 0xffff0000u);
    text.timerCallback(SysexComponent::kRefreshTimer);
    mJournal.Take();

    JuceQuenmarLib::DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(text.GetSlot("SetColor", slot));
    auto& setColour = boost::any_cast<std::function<void(const std::string&)>&>(slot.mValue);
    setColour("blue");
    EXPECT_EQ(text.GetColour(), 0xff0000ffu);
    EXPECT_EQ(mJournal.Take(), Entries({"T:Hello"}));
    try
    {
        setColour("not a colour");
        ADD_FAILURE() << "a malformed colour was taken";
    }
    catch (const CException& error)
    {
        EXPECT_NE(std::string(error.what()).find("Attribute color malformed not a colour"),
                  std::string::npos);
    }
    EXPECT_EQ(text.GetColour(), 0xff0000ffu);
    // An empty colour clears it without a display; so does ResetColor.
    text.timerCallback(SysexComponent::kRefreshTimer);
    setColour("");
    EXPECT_FALSE(text.HasColour());
    EXPECT_TRUE(mJournal.Take().empty());
}

TEST_F(SysexScreensTest, EventsWalkTheShownTreeAndInactiveComponentsOnlyPassThemOn)
{
    ASSERT_TRUE(
        Build(R"(<browser title="B"><text title="A"><text title="A1"/></text><text title="Z"/></browser>)"));
    auto& a = Get<TextComponent>("A");
    auto& a1 = Get<TextComponent>("A1");
    mJournal.Take();
    a1.mConsumes = true;
    EXPECT_TRUE(mManager->DispatchControllerEvent(ControllerEvent::BackButton(1)));
    EXPECT_EQ(mJournal.Take(), Entries({"A event 4", "A1 event 4"}));

    // A component not yet active passes the event to its children without handling it.
    SysexComponent loose("loose");
    auto* inner =
        static_cast<TextComponent*>(loose.AddChild(std::make_unique<TextComponent>("inner", mJournal)));
    inner->Activate();
    EXPECT_FALSE(loose.DispatchControllerEvent(ControllerEvent::BackButton(0)));
    EXPECT_EQ(mJournal.Take(), Entries({"inner event 4"}));

    // A hidden component passes nothing on.
    a.SetVisible(false);
    mJournal.Take();
    EXPECT_FALSE(mManager->DispatchControllerEvent(ControllerEvent::BackButton(1)));
    EXPECT_EQ(mJournal.Take(), Entries({"Z event 4"}));
}

TEST_F(SysexScreensTest, DisplayOnRequestSendsOnlyWhenAskedAndSkipsItsChildren)
{
    SysexComponent root("root");
    auto* popup =
        static_cast<TextComponent*>(root.AddChild(std::make_unique<TextComponent>("popup", mJournal)));
    auto* below = popup->AddChild(std::make_unique<TextComponent>("below", mJournal));
    popup->SetOnRequest(true);
    popup->Activate();
    below->Activate();
    popup->Display(true);
    EXPECT_TRUE(mJournal.Take().empty());
    popup->Request();
    popup->Display(true);
    EXPECT_EQ(mJournal.Take(), Entries({"popup:", "below:"}));
    EXPECT_FALSE(popup->isTimerRunning(SysexComponent::kRefreshTimer));
    popup->Display(true);
    EXPECT_TRUE(mJournal.Take().empty());
}

// ---- The browser --------------------------------------------------------------------------------

TEST_F(SysexScreensTest, TheBackButtonWalksTheHistoryAndThenGoesToTheManager)
{
    ASSERT_TRUE(Build(R"(<browser title="B"/>)"));
    TestBrowser& browser = Browser();
    Listen<int>("B", "StateChanged");
    for (int state : {3, 4, 2})
        browser.SetState(state, false);
    mJournal.Take();
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(browser.GoBack());
    EXPECT_EQ(mJournal.Take(), Entries({"B.StateChanged 4", "B.StateChanged 3", "B.StateChanged 0"}));
    EXPECT_EQ(browser.GetState(), 0);
    // Home, with the loaded preset shown: the keyboard is let go.
    mFloats.clear();
    EXPECT_TRUE(browser.GoBack());
    EXPECT_EQ(mFloats, (std::vector<std::pair<int32_t, float>>{{8, 0.0f}}));

    // Entering home directly forgets the way there; equal states announce nothing.
    browser.SetState(3, false);
    browser.SetState(4, false);
    browser.SetState(0, false);
    browser.SetState(0, false);
    EXPECT_TRUE(browser.GetHistory().empty());
    EXPECT_EQ(mJournal.Take(), Entries({"B.StateChanged 3", "B.StateChanged 4", "B.StateChanged 0"}));
    browser.SetState(5, false);
    browser.SetState(0, false);
    browser.SetState(2, false);
    EXPECT_TRUE(browser.GoBack());
    EXPECT_EQ(browser.GetState(), 0);
}

TEST_F(SysexScreensTest, SoftConnectRefreshesTheWholeBrowserAndStopsThere)
{
    ASSERT_TRUE(Build(R"(<browser title="B"><page title="P" text="page"/></browser>)"));
    Browser().timerCallback(SysexComponent::kRefreshTimer);
    Get<TestPage>("P").timerCallback(SysexComponent::kRefreshTimer);
    mJournal.Take();
    mDisplays.clear();
    mManager->OnSoftConnect();
    EXPECT_EQ(mJournal.Take(), Entries({"refresh 1", "browser display"}));
    EXPECT_EQ(mDisplays, Entries({"page"}));
    EXPECT_EQ(mFloats.back(), (std::pair<int32_t, float>(8, 1.0f)));
}

TEST_F(SysexScreensTest, AMessageIsCutToTheDisplayParameterAndDroppedWithoutIt)
{
    ASSERT_TRUE(Build(R"(<browser title="B"/>)"));
    mDisplays.clear();
    Browser().SendToRoot(std::string(300, 'x'));
    ASSERT_EQ(mDisplays.size(), 1u);
    EXPECT_EQ(mDisplays[0], std::string(256, 'x'));
    mParamIds.erase(OutputHWManager::kDisplayParam);
    Browser().SendToRoot("lost");
    EXPECT_EQ(mDisplays.size(), 1u);
    // A tree without a browser at its root drops it too.
    SysexComponent lonely("lonely");
    lonely.SendToRoot("nowhere");
    EXPECT_EQ(mDisplays.size(), 1u);
}

// A page's message goes up to the browser, whose message signal carries it to the writer; a
// listener of that signal sees what the keyboard is sent.
TEST_F(SysexScreensTest, APagesMessageLeavesThroughTheBrowsersMessageSignal)
{
    ASSERT_TRUE(Build(R"(<browser title="B"><page title="P" text="page"/></browser>)"));
    std::vector<std::string> carried;
    Browser().mMessageSignal.connect([&carried](const std::string& message) { carried.push_back(message); });
    mDisplays.clear();
    Get<TestPage>("P").SendToRoot("hello");
    EXPECT_EQ(carried, std::vector<std::string>{"hello"});
    EXPECT_EQ(mDisplays, Entries({"hello"}));
}

TEST_F(SysexScreensTest, APresetUpdateDuringAStateChangeSignalsButDoesNotDisplay)
{
    ASSERT_TRUE(Build(R"(<browser title="B"/>)"));
    TestBrowser& browser = Browser();
    Listen<int>("B", "LikeChanged");
    Listen<const std::string&>("B", "LoadedPresetName");
    Listen<int>("B", "PresetMultiChanged");
    browser.timerCallback(SysexComponent::kRefreshTimer);
    mJournal.Take();
    browser.mUpdateOnEnter = true;
    browser.SetState(2, false);
    EXPECT_EQ(mJournal.Take(), Entries({"B.LikeChanged 0", "B.LoadedPresetName ", "B.PresetMultiChanged 0"}));

    JuceQuenmarLib::PresetDataId multi;
    multi.mIsFavorite = true;
    multi.mMode = 1;
    multi.mInstrumentId = 60;
    multi.mInstrumentPart1 = 3;
    multi.mInstrumentPart2 = 4;
    browser.UpdateFromPreset(multi);
    EXPECT_EQ(mJournal.Take(), Entries({"B.LikeChanged 1", "B.LoadedPresetName ", "B.PresetMultiChanged 1",
                                        "browser display"}));
}

/// A browser panel that records the pages it is asked to open.
class PagesPanel : public JuceQuenmarLib::IPresetBrowserPanel
{
public:
    JuceQuenmarLib::ISmartFilledView* FindFilterView(const std::string&) override { return nullptr; }
    int GetSelectedRowCount() const override { return 0; }
    void SelectRow(int, bool) override {}
    void ScrollResultListToRow(int) override {}
    void OnResultSelectionChanged() override {}
    void ClearSearchAndActiveFilters() override {}
    void ResetResultListHeader() override {}
    void ShowBanksPanel(bool) override {}
    void CloseFilterPanelsAfterChoice() override {}
    void ShowHideResultButton(bool) override {}
    void OpenGuiPage(const std::string& signal) override { mCalls.push_back(signal); }
    bool RefreshToggledPanelShowing() override
    {
        mCalls.push_back("liked panel state");
        return false;
    }
    std::vector<std::string> mCalls;
};

TEST_F(SysexScreensTest, TheAddPartTextAndTheLikedFilterNeedThePresetBrowser)
{
    mPresets = std::make_unique<JuceQuenmarLib::PresetManager>();
    ASSERT_TRUE(Build(R"(<browser title="B"/>)"));
    TestBrowser& browser = Browser();
    Listen<const std::string&>("B", "SetTextAddPartButton");
    // The add-part texts the browser told since the last look.
    const auto addPartTexts = [this]
    {
        std::vector<std::string> texts;
        for (const std::string& entry : mJournal.Take())
            if (entry.rfind("B.SetTextAddPartButton", 0) == 0)
                texts.push_back(entry);
        return texts;
    };
    JuceQuenmarLib::DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(browser.GetSlot("SetLikedFilter", slot));
    const auto setLikedFilter = boost::any_cast<std::function<void(int)>>(slot.mValue);
    mManager->SetPartMode(2);
    browser.UpdateFromPreset({});
    setLikedFilter(1);
    EXPECT_TRUE(addPartTexts().empty()) << "without a preset browser no part is being loaded";

    auto controller = std::make_shared<JuceQuenmarLib::PresetBrowserController>(
        (mFolder.Path() / "db.db3").string(), mPresets.get(), std::vector<std::string>{"Tarvex3"});
    mPresets->SetPresetBrowserController(controller);
    setLikedFilter(1);
    PagesPanel panel;
    // The panel has no filter lists: the binding reports it and keeps the panel.
    EXPECT_ANY_THROW(controller->setBrowserComponent(&panel));
    ASSERT_EQ(controller->GetBrowserPanel(), &panel);
    setLikedFilter(1);
    setLikedFilter(0);
    EXPECT_EQ(panel.mCalls,
              (std::vector<std::string>{"OpenGuiPageLiked", "liked panel state", "OpenGuiPageExplore"}));

    JuceQuenmarLib::PresetDataId& loaded = mPresets->GetCurrentPreset().mId;
    const struct
    {
        unsigned int mPartMode;
        int32_t mInstrument;
        int32_t mSecondPart;
        std::vector<std::string> mShown;
    } cases[] = {{0, 60, 4, {}},
                 {2, 60, 4, {"B.SetTextAddPartButton PART 2"}},
                 {1, 60, 0, {"B.SetTextAddPartButton ADD P2"}},
                 {2, 1, 4, {"B.SetTextAddPartButton ADD P2"}}};
    for (const auto& c : cases)
    {
        mManager->SetPartMode(c.mPartMode);
        loaded.mInstrumentId = c.mInstrument;
        loaded.mInstrumentPart2 = c.mSecondPart;
        browser.UpdateFromPreset({});
        EXPECT_EQ(addPartTexts(), c.mShown) << c.mPartMode << " " << c.mInstrument << " " << c.mSecondPart;
    }
    mManager->SetPartMode(2);
    loaded.mInstrumentId = 60;
    loaded.mInstrumentPart2 = 4;
    mManager->SetAddOrReplacePart(2);
    EXPECT_EQ(addPartTexts(), std::vector<std::string>{"B.SetTextAddPartButton PART 2"})
        << "choosing the part to load into tells the button too";
    controller->ClearBrowserComponent();
}

// While the keyboard shows a browsed preset, "LikeHighlightedPreset" likes it the plug-in
// controller's way (which shows the new mark on the keyboard), with or without a preset browser.
TEST_F(SysexScreensTest, LikingTheHighlightedPresetGoesThroughThePlugInController)
{
    mPresets = std::make_unique<JuceQuenmarLib::PresetManager>();
    mPresets->GetCurrentPreset().mId.mName = "Loaded";
    ASSERT_TRUE(Build(R"(<browser title="B"/>)"));
    JuceQuenmarLib::PresetData browsed;
    browsed.mId.mName = "Browsed";
    mManager->ShowPreset(browsed, false, false);
    ASSERT_TRUE(mManager->IsBrowsing());
    JuceQuenmarLib::DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(Browser().GetSlot("LikeHighlightedPreset", slot));
    mJournal.Take();
    boost::any_cast<std::function<void()>>(slot.mValue)();
    EXPECT_EQ(mJournal.Take(), Entries({"toggle like"}));
}

TEST_F(SysexScreensTest, APageNeedsItsBrowserBuiltFirst)
{
    Testing::SingletonLogCapture log;
    EXPECT_FALSE(Build(R"(<page title="P"/><browser title="B"/>)"));
    EXPECT_EQ(log.LinesWith("[SYXML] Controller browser not initialized "), 1);
    EXPECT_EQ(mManager->GetControllerBrowser(), nullptr);
    EXPECT_EQ(mManager->GetRootComponent(), nullptr);
}

// ---- Buttons --------------------------------------------------------------------------------------

TEST_F(SysexScreensTest, ButtonsToggleOrPulseAndNoticeALongPress)
{
    ASSERT_TRUE(Build(R"(<browser title="B">
        <button title="Toggle" index="0"/>
        <button title="Pulse" index="1" monostable="1"/>
        <button title="Hold" index="2" action-on-long-press="true"/>
        <button title="Deaf"/></browser>)"));
    for (const char* name : {"Toggle", "Pulse", "Hold"})
    {
        Listen<int>(name, "ToggleStatus");
        Listen<>(name, "ToggleOn");
        Listen<>(name, "ToggleOff");
        Listen<int>(name, "ButtonPressed");
        Listen<>(name, "ButtonLongPressed");
    }
    auto press = [this](int button, bool pressed)
    { return mManager->DispatchControllerEvent(ControllerEvent::ScreenButton(button, pressed)); };
    mJournal.Take();

    EXPECT_TRUE(press(1, true));
    EXPECT_TRUE(press(1, false));
    EXPECT_EQ(mJournal.Take(),
              Entries({"Pulse.ButtonPressed 1", "Pulse.ToggleStatus 1", "Pulse.ToggleOn", "Pulse lit",
                       "Pulse.ToggleStatus 0", "Pulse.ToggleOff", "Pulse.ButtonPressed 0"}));
    EXPECT_FALSE(Get<TestButton>("Pulse").IsToggled());

    // Held for the long-press time: the release does not toggle.
    auto& hold = Get<TestButton>("Hold");
    press(2, true);
    EXPECT_TRUE(hold.isTimerRunning(SysexButton::kLongPressTimer));
    hold.timerCallback(SysexButton::kLongPressTimer);
    press(2, false);
    EXPECT_EQ(mJournal.Take(),
              Entries({"Hold.ButtonPressed 1", "Hold.ButtonLongPressed", "Hold.ButtonPressed 0"}));
    EXPECT_FALSE(hold.IsToggled());
    // Released early: the timer stops and the release toggles.
    press(2, true);
    press(2, false);
    EXPECT_FALSE(hold.isTimerRunning(SysexButton::kLongPressTimer));
    EXPECT_TRUE(hold.IsToggled());
    mJournal.Take();

    // Without the attribute a long press still toggles on release.
    auto& toggle = Get<TestButton>("Toggle");
    press(0, true);
    toggle.timerCallback(SysexButton::kLongPressTimer);
    press(0, false);
    EXPECT_TRUE(toggle.IsToggled());
    EXPECT_EQ(mJournal.Take(),
              Entries({"Toggle.ButtonPressed 1", "Toggle.ButtonLongPressed", "Toggle.ToggleStatus 1",
                       "Toggle.ToggleOn", "Toggle lit", "Toggle.ButtonPressed 0"}));
    // Buttons without an index and unknown indices take nothing.
    EXPECT_FALSE(press(3, true));
}

TEST_F(SysexScreensTest, AButtonsActiveLookComesFromItsOwnAttributesAndSlots)
{
    // The button's own attributes are read before "text" and "color": without "text-active" or
    // "color-active" it has no active look of its own.
    ASSERT_TRUE(Build(R"(<browser title="B">
        <button title="Plain" index="N + 1" text="Label" color="RED"/>
        <button title="Styled" text-active="ON_TEXT" color-active="RED" text="Label"/></browser>)",
                      "",
                      R"(<constants><double name="N" value="2"/><color name="RED" value="#ffff0000"/>
                         <string name="ON_TEXT" value="Lit"/></constants>)"));
    struct Case
    {
        const char* mName;
        std::optional<int> mIndex;
        const char* mTextActive;
        bool mHasColourActive;
        bool mHasColour;
    };
    const Case cases[] = {{"Plain", 3, "", false, true}, {"Styled", std::nullopt, "Lit", true, false}};
    for (const Case& c : cases)
    {
        auto& button = Get<TestButton>(c.mName);
        EXPECT_EQ(button.GetIndex(), c.mIndex) << c.mName;
        EXPECT_EQ(button.GetText(), "Label") << c.mName;
        EXPECT_EQ(button.GetTextActive(), c.mTextActive) << c.mName;
        EXPECT_EQ(button.HasColourActive(), c.mHasColourActive) << c.mName;
        EXPECT_EQ(button.HasColour(), c.mHasColour) << c.mName;
    }
    EXPECT_EQ(Get<TestButton>("Styled").GetColourActive(), 0xffff0000u);

    auto& button = Get<TestButton>("Plain");
    button.timerCallback(SysexComponent::kRefreshTimer);
    mJournal.Take();
    auto slot = [&button](const char* name)
    {
        JuceQuenmarLib::DeclarativeUI::SignalSlotEntry entry;
        EXPECT_TRUE(button.GetSlot(name, entry)) << name;
        return boost::any_cast<std::function<void(const std::string&)>>(entry.mValue);
    };
    // A new active text is shown; a new active colour waits for the next display.
    slot("SetTextActive")("On");
    EXPECT_EQ(button.GetTextActive(), "On");
    EXPECT_EQ(mJournal.Take(), Entries({"Plain dark"}));
    button.timerCallback(SysexComponent::kRefreshTimer);
    slot("SetColorActive")("blue");
    EXPECT_TRUE(button.HasColourActive());
    EXPECT_EQ(button.GetColourActive(), 0xff0000ffu);
    EXPECT_THROW(slot("SetColorActive")("not a colour"), CException);
    EXPECT_EQ(button.GetColourActive(), 0xff0000ffu);
    slot("SetColorActive")("");
    EXPECT_FALSE(button.HasColourActive());
    EXPECT_TRUE(mJournal.Take().empty());
}

// ---- Tab groups -----------------------------------------------------------------------------------

class TabGroupTest : public SysexScreensTest
{
protected:
    bool BuildTabs(const std::string& extra = "")
    {
        return Build(R"(<browser title="B">
              <button title="One" index="0"/><button title="Two" index="1"/><button title="Three" index="2"/>
              <text title="OnlyOne"/><text title="Shared"/><text title="OnlyTwo"/></browser>)",
                     R"(<tab_group title="Tabs" )" + extra + R"(>
              <default index="1"/>
              <controller control="One" title="First tab"><component name="OnlyOne"/><component name="Shared"/></controller>
              <controller control="Two"><component name="OnlyTwo"/><component name="Shared"/></controller>
              <controller control="Three"/>
            </tab_group>)");
    }
    SysexTabGroup& Group()
    {
        auto* group = dynamic_cast<SysexTabGroup*>(mManager->GetSysexShared()->GetNamedActions().at("Tabs"));
        return *group;
    }
    void Call(const std::string& slotName)
    {
        JuceQuenmarLib::DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(Group().GetSlot(slotName, slot)) << slotName;
        boost::any_cast<std::function<void()>&>(slot.mValue)();
    }
    std::string Lit()
    {
        std::string lit;
        for (const char* name : {"One", "Two", "Three"})
            lit += Get<TestButton>(name).IsToggled() ? "1" : "0";
        return lit;
    }
    std::string Shown()
    {
        std::string shown;
        for (const char* name : {"OnlyOne", "Shared", "OnlyTwo"})
            shown += Get<TextComponent>(name).IsVisible() ? "1" : "0";
        return shown;
    }
};

TEST_F(TabGroupTest, AfterBuildingTheDefaultTabAloneIsLitAndShown)
{
    ASSERT_TRUE(BuildTabs());
    EXPECT_EQ(Group().GetCurrent(), 1);
    EXPECT_EQ(Lit(), "010");
    EXPECT_EQ(Shown(), "011");
}

TEST_F(TabGroupTest, AnotherButtonSwitchesTabsAndSharedComponentsStay)
{
    ASSERT_TRUE(BuildTabs());
    Listen<int>("Tabs", "Activated_0");
    Listen<int>("Tabs", "Activated_1");
    Listen<int>("Tabs", "StateChanged");
    Listen<int>("Shared", "VisibilityChanged");
    Listen<int>("OnlyTwo", "VisibilityChanged");
    Listen<int>("OnlyOne", "VisibilityChanged");
    mJournal.Take();
    mManager->DispatchControllerEvent(ControllerEvent::ScreenButton(0, false));
    EXPECT_EQ(Lit(), "100");
    EXPECT_EQ(Shown(), "110");
    std::vector<std::string> signals;
    for (const std::string& entry : mJournal.Take())
        if (entry.find('.') != std::string::npos)
            signals.push_back(entry);
    EXPECT_EQ(signals, Entries({"OnlyTwo.VisibilityChanged 0", "Tabs.Activated_1 0",
                                "OnlyOne.VisibilityChanged 1", "Tabs.Activated_0 1", "Tabs.StateChanged 0"}));

    // The slots named after the controls and titles; Prev and Next stop at the ends.
    Call("SetActive_Three");
    EXPECT_EQ(Lit(), "001");
    Call("Next");
    EXPECT_EQ(Group().GetCurrent(), 2);
    Call("SetActive_First tab");
    Call("Prev");
    EXPECT_EQ(Group().GetCurrent(), 0);
    Call("Reset");
    EXPECT_EQ(Group().GetCurrent(), 1);
}

TEST_F(TabGroupTest, TheActiveButtonLightsAgainOrGoesToTheAllOffTab)
{
    ASSERT_TRUE(BuildTabs());
    mManager->DispatchControllerEvent(ControllerEvent::ScreenButton(1, false));
    EXPECT_EQ(Group().GetCurrent(), 1);
    EXPECT_EQ(Lit(), "010");

    ASSERT_TRUE(BuildTabs(R"(all-off-idx="2")"));
    mManager->DispatchControllerEvent(ControllerEvent::ScreenButton(1, false));
    EXPECT_EQ(Group().GetCurrent(), 2);
    EXPECT_EQ(Lit(), "001");
    EXPECT_EQ(Shown(), "000");
}

TEST_F(TabGroupTest, AStateBeyondTheTabsIsLoggedAndChangesNothing)
{
    ASSERT_TRUE(BuildTabs());
    Testing::SingletonLogCapture log;
    Group().SetState(3, false, true);
    Group().SetState(-5, false, true);
    EXPECT_EQ(log.LinesWith("Tabs - Trying to set a state that doesn't exists : 3"), 1);
    EXPECT_EQ(log.LinesWith("Tabs - Trying to set a state that doesn't exists : 18446744073709551611"), 1);
    EXPECT_EQ(Group().GetCurrent(), 1);
    EXPECT_EQ(Lit(), "010");
}

TEST_F(SysexScreensTest, AGroupDestroyedBeforeItsButtonsIsNeverCalledBack)
{
    // The manager destroys the build context (with its tab groups) before the tree: a button's
    // toggle in between must not reach the group.
    SysexComponent root("root");
    auto shared = std::make_unique<SysexShared>(mManager.get(), root);
    AddRows(*shared);
    ASSERT_TRUE(SysexUIBuilder::BuildSysexBrowserFromXML(
        *shared,
        "<rootnode><syxcomponents><button title='K' index='0'/><button title='L' index='1'/></syxcomponents>"
        "<actions><tab_group title='G'><controller control='K'/><controller "
        "control='L'/></tab_group></actions>"
        "</rootnode>",
        "groups"));
    auto* k = dynamic_cast<TestButton*>(shared->FindComponent("K"));
    auto* l = dynamic_cast<TestButton*>(shared->FindComponent("L"));
    ASSERT_TRUE(k->IsToggled());
    shared.reset();
    k->SetToggle(false, true);
    l->SetToggle(true, true);
    EXPECT_FALSE(k->IsToggled());
    EXPECT_TRUE(l->IsToggled());
}

// ---- The builder ----------------------------------------------------------------------------------

TEST_F(SysexScreensTest, DescriptionErrorsEndTheBuildWithTheirMessage)
{
    struct Case
    {
        const char* mComponents;
        const char* mActions;
        const char* mConstants;
        const char* mMessage;
    };
    const Case cases[] = {
        {R"(<browser title="B"><unknown title="U"/></browser>)", "", "",
         "[SYXML] Cannot create component with tag unknown: tag not recognized"},
        {R"(<browser title="B"><text title="T"/><text title="T"/></browser>)", "", "",
         "[SYXML] Component T already found."},
        {R"(<browser title="B"><nothing title="N"/></browser>)", "", "",
         "[SYXML] Node does not exist nothing title = 'N' at level 1 "},
        {R"(<browser title="B"><text/></browser>)", "", "", "Attribute (title) required not defined"},
        {R"(<browser title="B"/>)", "", R"(<constants><xmlfile name="x"/></constants>)",
         "[SYXML] No support for xmlfile in constants node."},
        {R"(<browser title="B"/>)", R"(<connect src="Nobody" signal="Shown" dest="B" slot="DisplayScreen"/>)",
         "", "[SYXML] 'Nobody' not found in components and actions."},
        {R"(<browser title="B"/>)", R"(<connect src="B" signal="NoSignal" dest="B" slot="UndoState"/>)", "",
         "[SYXML] Cannot connect signal NoSignal from component  (B) to slot UndoState for component (B)"},
        {R"(<browser title="B"/>)", R"(<wire title="W"/>)", "", "[SYXML] Unsupported action wire title = W"},
        {R"(<browser title="B"/>)",
         R"(<multi_connect signal="Shown" slot="DisplayScreen"><src name="B"/></multi_connect>)", "",
         "[SYXML][multi_connect] Missing sources or destinations"},
        {R"(<browser title="B"/>)",
         R"(<multi_connect signal="Shown" slot="X"><other name="B"/></multi_connect>)", "",
         "[SYXML][multi_connect] Unknown node other, or missing name attribute"},
        {R"(<browser title="B"><text title="T"/></browser>)",
         R"(<tab_group title="G"><controller control="T"/></tab_group>)", "",
         "[SYXML] Cannot point non-button component 'T' to tab group 'G'"},
        {R"(<browser title="B"/>)", R"(<tab_group title="G"><controller control="Q"/></tab_group>)", "",
         "[SYXML] Cannot find reference to component named Q in XML"},
        {R"(<browser title="B"><button title="K"/></browser>)",
         R"(<tab_group title="G"><controller control="K"><component name="Z"/></controller></tab_group>)", "",
         "[SYXML] Cannot find component named Z in tab_group G"},
        {R"(<browser title="B"/>)", R"(<tab_group title="G"><default/></tab_group>)", "",
         "Attribute (index) required not defined"},
    };
    for (const Case& c : cases)
    {
        Testing::SingletonLogCapture log;
        EXPECT_FALSE(Build(c.mComponents, c.mActions, c.mConstants)) << c.mMessage;
        EXPECT_EQ(log.LinesWith(": [SYXML] Error on parse file "), 1) << c.mMessage;
        EXPECT_EQ(log.LinesWith(c.mMessage), 1) << c.mMessage;
        EXPECT_EQ(mManager->GetControllerBrowser(), nullptr);
    }
}

TEST_F(SysexScreensTest, AFileWithoutComponentsOrRootOrBrowserBuildsNothing)
{
    const std::string path = "controllers/browser/Keys-generated.xml";
    Testing::SingletonLogCapture log;
    mResources[path] = Write("a.xml", "<rootnode><constants/></rootnode>");
    EXPECT_FALSE(mManager->BuildSysexBrowser("Keys", false));
    EXPECT_EQ(log.LinesWith("Node (syxcomponents) required not defined "), 1);
    mResources[path] = Write("b.xml", "<other/>");
    EXPECT_FALSE(mManager->BuildSysexBrowser("Keys", false));
    EXPECT_EQ(log.LinesWith(" Error on opening XML document "), 1);
    mResources[path] =
        Write("c.xml", "<rootnode><syxcomponents><text title='T'/></syxcomponents></rootnode>");
    EXPECT_FALSE(mManager->BuildSysexBrowser("Keys", false));
    EXPECT_EQ(log.LinesWith(": Midi Controller Browser not created"), 1);
    mResources[path] = Write("d.xml", "<rootnode><syxcomponents>");
    EXPECT_FALSE(mManager->BuildSysexBrowser("Keys", false));
    EXPECT_EQ(log.LinesWith("Failed to parse file: "), 1);
    EXPECT_EQ(mManager->GetRootComponent(), nullptr);
    // No description at all: the display road serves, and that is a success.
    EXPECT_TRUE(mManager->BuildSysexBrowser("Other", false));
    EXPECT_EQ(mManager->GetRootComponent(), nullptr);
}

// A description that cannot be read says why, as the system tells it.
TEST_F(SysexScreensTest, AnUnreadableDescriptionFileLogsTheSystemsReason)
{
    ASSERT_TRUE(Build(R"(<browser title="B"/>)"));
    Testing::SingletonLogCapture log;
    EXPECT_FALSE(SysexUIBuilder::BuildSysexBrowserFromFile(*mManager->GetSysexShared(),
                                                           (mFolder.Path() / "missing.xml").string()));
    EXPECT_EQ(log.LinesWith(": [SYXML] File error: No such file or directory"), 1);
    EXPECT_FALSE(
        SysexUIBuilder::BuildSysexBrowserFromFile(*mManager->GetSysexShared(), mFolder.Path().string()));
    EXPECT_EQ(log.LinesWith(": [SYXML] File error: Is a directory"), 1);
}

TEST_F(SysexScreensTest, TheSameControllerIsBuiltOnceUnlessForced)
{
    ASSERT_TRUE(Build(R"(<browser title="B"/>)"));
    MidiControllerBrowser* first = mManager->GetControllerBrowser();
    EXPECT_TRUE(mManager->BuildSysexBrowser("Keys", false));
    EXPECT_EQ(mManager->GetControllerBrowser(), first);
    // Forced with an empty name: the current controller is rebuilt.
    EXPECT_TRUE(mManager->BuildSysexBrowser("", true));
    EXPECT_NE(mManager->GetControllerBrowser(), nullptr);
    EXPECT_EQ(mManager->GetRootComponent()->GetName(), "Keys");
}

TEST_F(SysexScreensTest, ConditionsAndLoopsChooseWhatIsBuilt)
{
    ASSERT_TRUE(Build(R"(<browser title="B">
            <if constant="IS_CORVANE"><text title="Never"/></if>
            <if constant="X"><text title="NotOne"/></if>
            <if constant="X" positive_or_negative="true"><text title="Positive"/></if>
            <if constant="X" positive_or_negative="false"><text title="NotOneEither"/></if>
            <for src="N" from="1" to="3"><text title="Item N"/></for></browser>)",
                      "", R"(<constants><double name="X" value="1 + 1"/></constants>)"));
    const auto& named = mManager->GetSysexShared()->GetNamedComponents();
    std::vector<std::string> names;
    for (const auto& [name, component] : named)
        names.push_back(name);
    EXPECT_EQ(names, Entries({"B", "Item 1", "Item 2", "Item 3", "Positive"}));
}

TEST_F(SysexScreensTest, AMultiConnectJoinsEverySourceToEveryOtherDestination)
{
    ASSERT_TRUE(Build(R"(<browser title="B"><text title="A"/><text title="Bx"/><text title="C"/></browser>)",
                      R"(<multi_connect signal="VisibilityChanged" slot="ShowComponent">
                           <src name="A"/><src name="Bx"/><dest name="Bx"/><dest name="C"/></multi_connect>)"));
    auto& a = Get<TextComponent>("A");
    auto& b = Get<TextComponent>("Bx");
    auto& c = Get<TextComponent>("C");
    a.SetVisible(false);
    EXPECT_FALSE(b.IsVisible());
    EXPECT_FALSE(c.IsVisible());
    a.SetVisible(true);
    EXPECT_TRUE(b.IsVisible());
    EXPECT_TRUE(c.IsVisible());
    // Bx reaches C but neither A nor itself.
    b.SetVisible(false);
    EXPECT_FALSE(c.IsVisible());
    EXPECT_TRUE(a.IsVisible());
}

} // namespace
