// The controller screen tree: throttled displays, visibility and the walk of
// keyboard events through the tree, the browser's history of states and its
// road to "Hardware Display", buttons with toggles and long presses, tab
// groups, and the description builder with its errors. The tree is built
// from small descriptions through a real hardware output manager whose front
// end records every parameter change.
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/Controllers/SysexButton.h"
#include "wrapperlib/src/Midi/Controllers/SysexScreen.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"
#include "wrapperlib/src/Midi/Controllers/SysexTabGroup.h"
#include "wrapperlib/src/Midi/Controllers/SysexUIBuilder.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Browser.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Format.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3ParamControlScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Popup.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Screen2L.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3SysexButton.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3SysexButtonControlled.h"

#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"
#include "error/CException.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;

namespace
{

using Node = rapidxml::xml_node<>;

std::string Text(int value)
{
    return std::to_string(value);
}
std::string Text(const std::string& value)
{
    return value;
}

/// Records what a component sends and the named signals it emits.
struct Journal
{
    std::vector<std::string> mEntries;
    void Add(std::string entry) { mEntries.push_back(std::move(entry)); }
    std::vector<std::string> Take() { return std::exchange(mEntries, {}); }
};

/// A component whose content is its name and text, sent up the tree.
class TextComponent : public SysexComponent
{
public:
    TextComponent(std::string name, Journal& journal) : SysexComponent(std::move(name)), mJournal(journal) {}
    void SetOnRequest(bool on) { mDisplayOnRequest = on; }
    void Request() { mDisplayRequested = true; }
    bool HandleControllerEvent(const ControllerEvent& event) override
    {
        mJournal.Add(mName + " event " + std::to_string(static_cast<int>(event.mKind)));
        return mConsumes;
    }
    bool mConsumes = false;

protected:
    void DisplayImpl() override
    {
        mJournal.Add(mName + ":" + mText);
        SendToRoot(mName + ":" + mText);
    }
    Journal& mJournal;
};

/// A browser over six states that remembers the state and the refreshes asked of it.
class TestBrowser : public MidiControllerBrowser
{
public:
    TestBrowser(std::string name, OutputHWManager& manager, Journal& journal)
        : MidiControllerBrowser(std::move(name), manager), mJournal(journal)
    {
    }
    int64_t GetState() const override { return mState; }
    void SetState(int64_t state, bool fromHistory) override
    {
        const int64_t from = mState;
        mState = state;
        ChangeState(from, state, fromHistory);
    }
    int64_t GetStateCount() const override { return 6; }
    void RefreshController(bool force) override
    {
        mJournal.Add(std::string("refresh ") + (force ? "1" : "0"));
    }
    void OnStateEntered(int64_t to) override
    {
        if (mUpdateOnEnter)
            UpdateFromPreset(JuceQuenmarLib::PresetDataId());
        (void)to;
    }
    bool mUpdateOnEnter = false;

protected:
    void DisplayImpl() override { mJournal.Add("browser display"); }

private:
    int64_t mState = 0;
    Journal& mJournal;
};

/// A page that sends its text.
class TestPage : public SysexScreen
{
public:
    TestPage(std::string name, OutputHWManager& manager, Journal& journal)
        : SysexScreen(std::move(name), manager), mJournal(journal)
    {
    }
    void UpdateContent(bool display) override { mJournal.Add(mName + " update " + (display ? "1" : "0")); }
    bool HandleControllerEvent(const ControllerEvent& event) override
    {
        mJournal.Add(mName + " event " + std::to_string(static_cast<int>(event.mKind)));
        return false;
    }

protected:
    void DisplayImpl() override { SendToRoot(mText); }
    Journal& mJournal;
};

/// A button that shows its state.
class TestButton : public SysexButton
{
public:
    TestButton(std::string name, Journal& journal)
        : SysexButton(std::move(name), std::nullopt), mJournal(journal)
    {
    }

protected:
    void DisplayImpl() override { mJournal.Add(mName + (mToggled ? " lit" : " dark")); }
    Journal& mJournal;
};

class SysexScreensTest : public ::testing::Test
{
protected:
    SysexScreensTest()
    {
        HardwareFrontEnd frontEnd;
        frontEnd.mFindParam = [this](const std::string& name)
        {
            const auto found = mParamIds.find(name);
            return found != mParamIds.end() ? found->second : kNoParam;
        };
        frontEnd.mSetParam = [this](int32_t id, const ParamValue& value)
        {
            if (value.IsFloat())
            {
                mFloats.emplace_back(id, value.GetFloat());
                mValues[id] = value.GetFloat();
                return;
            }
            const uint8_t* bytes = nullptr;
            size_t length = 0;
            value.GetData(bytes, length);
            mDisplays.emplace_back(reinterpret_cast<const char*>(bytes), length);
        };
        frontEnd.mMaxDataLength = [this](int32_t) { return mDisplaySize; };
        frontEnd.mFindResource = [this](const std::string& relative)
        {
            const auto found = mResources.find(relative);
            return found != mResources.end() ? found->second : std::string();
        };
        frontEnd.mParamValue = [this](int32_t id) { return ParamValue(mValues[id]); };
        frontEnd.mPopupParam = [](int32_t id) -> std::optional<HardwareFrontEnd::PopupParam>
        {
            HardwareFrontEnd::PopupParam param;
            if (id == kModeParam)
                param.mValueTexts = {"Off", "On"};
            else if (id == kCutoffParam)
                param.mToDisplay = [](float v) { return v * 100.0f; }, param.mUnit = "%",
                param.mPrecision = 0;
            else
                return std::nullopt;
            return param;
        };
        frontEnd.mListenToParam = [this](int32_t id, IParamListener& listener)
        { mListeners[id] = &listener; };
        frontEnd.mDefaultValue = [](int32_t) { return 0.25f; };
        frontEnd.mApplyRelativeChange = [this](int32_t id, int32_t steps, float)
        { mValues[id] += 0.01f * static_cast<float>(steps); };
        mManager = std::make_unique<OutputHWManager>(std::move(frontEnd));
        mManager->SetCreatorRows([this](SysexShared& shared) { AddRows(shared); });
    }

    void AddRows(SysexShared& shared)
    {
        shared.AddCreator("text", [this](SysexShared&, const Node&, const std::string& title)
                          { return std::make_unique<TextComponent>(title, mJournal); });
        shared.AddCreator("browser", [this](SysexShared& builder, const Node&, const std::string& title)
                          { return std::make_unique<TestBrowser>(title, *builder.GetManager(), mJournal); });
        shared.AddCreator("page", [this](SysexShared& builder, const Node&, const std::string& title)
                          { return std::make_unique<TestPage>(title, *builder.GetManager(), mJournal); });
        shared.AddCreator("button",
                          [this](SysexShared& builder, const Node& element, const std::string& title)
                          {
                              auto button = std::make_unique<TestButton>(title, mJournal);
                              button->SetButtonAttributes(element, builder);
                              return button;
                          });
        shared.AddCreator("nothing", [](SysexShared&, const Node&, const std::string&)
                          { return std::unique_ptr<SysexComponent>(); });
    }

    /// Builds the description as the controller's file; the answer of BuildSysexBrowser.
    bool Build(const std::string& components, const std::string& actions = "",
               const std::string& constants = "", const std::string& controller = "Keys")
    {
        const std::string text =
            "<rootnode>" + constants + "<syxcomponents>" + components + "</syxcomponents>" +
            (actions.empty() ? "" : "<actions>" + actions + "</actions>") + "</rootnode>";
        mResources["controllers/browser/" + controller + "-generated.xml"] = Write(controller + ".xml", text);
        return mManager->BuildSysexBrowser(controller, true);
    }
    template <class T> T& Get(const std::string& name)
    {
        SysexShared* shared = mManager->GetSysexShared();
        EXPECT_NE(shared, nullptr);
        auto* component = dynamic_cast<T*>(shared->FindComponent(name));
        EXPECT_NE(component, nullptr) << name;
        return *component;
    }
    TestBrowser& Browser() { return *dynamic_cast<TestBrowser*>(mManager->GetControllerBrowser()); }
    /// Records a named signal of a built object.
    template <class... Args> void Listen(const std::string& object, const std::string& signal)
    {
        auto* signals = mManager->GetSysexShared()->GetSignalsOf(object);
        JuceQuenmarLib::DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(signals->GetSignal(signal, entry)) << signal;
        auto* typed = boost::any_cast<boost::signals2::signal<void(Args...)>*>(entry.mValue);
        mConnections.emplace_back(typed->connect(
            [this, object, signal](Args... value)
            {
                std::string entryText = object + "." + signal;
                ((entryText += " " + Text(value)), ...);
                mJournal.Add(entryText);
            }));
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = (mFolder.Path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    Testing::TempFolder mFolder;
    Journal mJournal;
    static constexpr int32_t kCutoffParam = 20;
    static constexpr int32_t kModeParam = 21;
    std::map<std::string, int32_t> mParamIds{{OutputHWManager::kDisplayParam, 7},
                                             {OutputHWManager::kSendSoftConnectParam, 8},
                                             {"Cutoff", kCutoffParam},
                                             {"Mode", kModeParam}};
    std::map<int32_t, float> mValues;
    std::map<int32_t, IParamListener*> mListeners;
    std::vector<std::string> mDisplays;
    std::vector<std::pair<int32_t, float>> mFloats;
    size_t mDisplaySize = 256;
    std::map<std::string, std::string> mResources;
    std::unique_ptr<OutputHWManager> mManager;
    std::vector<boost::signals2::scoped_connection> mConnections;
};

using Entries = std::vector<std::string>;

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

TEST_F(SysexScreensTest, KeyboardButtonsSendTheirFaceAsScreenMessages)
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

TEST_F(SysexScreensTest, AKeyboardButtonBeyondTheEighthIsRefusedWhenBuilt)
{
    // Index 8 would send messages of type 9, which the keyboard reads as another screen message.
    Testing::SingletonLogCapture log;
    EXPECT_FALSE(Build(R"(<browser title="B"><tsk3_button title="Ninth" index="8"/></browser>)"));
    EXPECT_EQ(
        log.LinesWith("[Tsk3SysexButton] Index assignment must be within 1..8 (inclusive) (title=Ninth)"), 1);
    EXPECT_TRUE(Build(R"(<browser title="B"><tsk3_button title="Eighth" index="7"/></browser>)"));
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

TEST_F(SysexScreensTest, TwoLinePagesSendTheirLinesAndIcons)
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

TEST_F(SysexScreensTest, PopupsShowTheirEventWhenItComesAndOnlyThen)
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
    EXPECT_EQ(Tsk3Format::NoteName(0), "C-2");
    EXPECT_EQ(Tsk3Format::NoteName(13), "C#-1");
    EXPECT_EQ(Tsk3Format::NoteName(127), "G8");
    EXPECT_EQ(Tsk3Format::NoteName(128), "");
}

TEST_F(SysexScreensTest, ParameterPagesShowTheChosenParameterOrTheirTitle)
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

TEST_F(SysexScreensTest, ParameterButtonsShowAndDriveTheirParameter)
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
