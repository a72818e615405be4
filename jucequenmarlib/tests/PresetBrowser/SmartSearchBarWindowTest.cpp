// The plain search bar in a real window: keys typed through the window's
// peer, its signals heard through connected slots and its two hooks seen by
// a bar that records them, all in one log so their order shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "BrowserWindowFixture.h"
#include "DeclarativeCore/SignalConnector.h"
#include "PresetBrowser/Views/SmartSearchBar.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Log = std::vector<std::string>;

/// Hears the bar's three signals.
class SignalLog : public DeclarativeUI::Slots
{
public:
    explicit SignalLog(Log& log) : mLog(log)
    {
        RegisterSlot<>("OnSearchChanged", std::function<void()>([this] { mLog.push_back("SearchChanged"); }));
        RegisterSlot<const std::string&>("OnSearchChangedString",
                                         std::function<void(const std::string&)>(
                                             [this](const std::string& text)
                                             { mLog.push_back("SearchChangedString(" + text + ")"); }));
        RegisterSlot<int>("OnIsEmpty", std::function<void(int)>(
                                           [this](int empty)
                                           { mLog.push_back("IsEmpty(" + std::to_string(empty) + ")"); }));
    }
    ~SignalLog() override { EndConnections(); }

private:
    Log& mLog;
};

/// Sends "ClearSearchBar" as a GUI description's connection does.
class Clearer : public DeclarativeUI::Signals
{
public:
    Clearer() { RegisterSignal("Clear", &mClear); }
    ~Clearer() override { UnregisterSignal("Clear", &mClear); }
    boost::signals2::signal<void()> mClear;
};

/// Records the hooks, and the editor's text when each key reaches the bar.
class RecordingBar : public SmartSearchBar
{
public:
    RecordingBar(const std::string& name, const TextBoxSettings& settings, Log& log)
        : SmartSearchBar(name, settings), mLog(log)
    {
    }
    bool keyPressed(const juce::KeyPress& key) override
    {
        mTextAtKeys.push_back(GetEditor().getText().toStdString());
        return SmartSearchBar::keyPressed(key);
    }
    std::vector<std::string> mTextAtKeys;

protected:
    void OnSearchSettled() override { mLog.push_back("settled"); }
    void OnSearchValidated() override { mLog.push_back("validated"); }

private:
    Log& mLog;
};

constexpr int kWindowWidth = 360;
constexpr int kWindowHeight = 140;
/// Long enough that three keys typed in a row come well within it.
constexpr int kRefreshDelayMs = 300;
/// A pause between keys well within the refresh delay, yet long enough that
/// a delay counted from the first key would run out before one counted from the last.
constexpr int kKeyGapMs = 60;
/// JUCE's timer thread counts from its own last wake-up, so a timer may
/// fire a little before its interval has passed since it was started.
constexpr int kTimerSlackMs = 30;
/// Times a case is typed before a stalled machine's slow typing is judged.
constexpr int kTypingAttempts = 3;

std::string Description()
{
    return R"(<components>
  <smartsearchbar title="plain" x="10" y="10" w="300" h="26" editable="1" data-type="filename"
      bg-color="0xFF202830" text-color="0xFFE6E6E6" border-color="0xFF606070"/>
  <smartsearchbar title="quick" x="10" y="44" w="300" h="26" editable="1" refresh-delay="60"/>
  <smartsearchbar title="longest" x="10" y="78" w="300" h="26" editable="1" refresh-delay="2147483647"/>
  <smartsearchbar title="styled" x="320" y="10" w="36" h="26" editable="0" predefined-style="slow bar"/>
</components>)";
}

class SmartSearchBarWindowTest : public BrowserWindowFixture
{
protected:
    SmartSearchBarWindowTest()
    {
        // A style's delay is not the bar's: the bar reads its own element only.
        mRegistry.GetStyles()["slow bar"] = &Parse(R"(<style refresh-delay="77"/>)");
        ShowWindow(Description(), kWindowWidth, kWindowHeight);
    }

    ~SmartSearchBarWindowTest() override
    {
        if (mBar != nullptr)
            mWindow->DeleteSmartChild(mBar);
    }

    /// A recording bar beside the built ones, editing as soon as it is clicked.
    RecordingBar& AddRecordingBar(bool immediateTextUpdate)
    {
        TextBoxSettings settings;
        settings.editable = true;
        settings.immediateTextUpdate = immediateTextUpdate;
        auto bar = std::make_unique<RecordingBar>("recording", settings, mLog);
        bar->SetRefreshDelay(kRefreshDelayMs);
        bar->SetBackgroundColour(juce::Colour(0xFF303848u));
        bar->setBounds(10, 112, 300, 24);
        mWindow->addAndMakeVisible(bar.get());
        mBar = static_cast<RecordingBar*>(mWindow->AddSmartChild(std::move(bar)));
        mBar->UpdateAfterChildrenLoading();
        mBar->LayoutChildren();
        for (const char* signal : {"SearchChanged", "SearchChangedString", "IsEmpty"})
            EXPECT_TRUE(
                DeclarativeUI::SignalConnector(*mBar, mSignals).Connect(signal, std::string("On") + signal));
        EXPECT_TRUE(DeclarativeUI::SignalConnector(mClearer, *mBar).Connect("Clear", "ClearSearchBar"));
        Click(*mBar);
        return *mBar;
    }

    /// One key typed into the window that has the keyboard focus.
    void Press(int keyCode, juce::juce_wchar character)
    {
        juce::ComponentPeer* peer = mDesktop.getPeer();
        ASSERT_NE(peer, nullptr);
        const juce::uint32 now = juce::Time::getMillisecondCounter();
        if (mLastPressAt != 0)
            mLongestKeyGapMs = std::max(mLongestKeyGapMs, static_cast<int>(now - mLastPressAt));
        mLastPressAt = now;
        peer->handleKeyPress(juce::KeyPress(keyCode, {}, character));
    }

    /// Types each letter once the bar has taken the one before, `gapMs` after it.
    void Type(const std::string& letters, int gapMs = 0)
    {
        for (const char letter : letters)
        {
            DeclarativeUI::Testing::PumpMessages(gapMs);
            const std::string before = mBar->GetEditor().getText().toStdString();
            Press(letter, static_cast<juce::juce_wchar>(letter));
            const std::string after = before + letter;
            // A bar that applies its text at once has also told its emptiness.
            EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
                [&]
                {
                    return mBar->GetEditor().getText().toStdString() == after &&
                           (!mBar->GetImmediateTextUpdate() || mBar->GetText() == after);
                }))
                << letter;
        }
    }

    void PressReturn() { Press(juce::KeyPress::returnKey, 0); }

    /// Waits for `count` entries, then long enough for any further one.
    void WaitFor(std::size_t count)
    {
        EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return mLog.size() >= count; }));
        DeclarativeUI::Testing::PumpMessages(kRefreshDelayMs + 100);
    }

    /// Types the text and lets the search settle, then forgets the log.
    void Settle(const std::string& text)
    {
        Type(text);
        WaitFor(text.size() + 3);
        mLog.clear();
    }

    /// When the last key was typed (0 before any), where the bar's delays start.
    juce::uint32 mLastPressAt = 0;
    /// The longest time between two keys of an action.
    int mLongestKeyGapMs = 0;
    Log mLog;
    SignalLog mSignals{mLog};
    Clearer mClearer;
    RecordingBar* mBar = nullptr;
};

TEST_F(SmartSearchBarWindowTest, TheSearchIsSignalledOnceThePauseInTypingHasLasted)
{
    struct Case
    {
        const char* mName;
        bool mImmediateTextUpdate;
        std::string mBefore;
        std::function<void()> mAction;
        Log mExpected;
        /// The shortest time from the action's last key, or from its start
        /// when it types none, to the last entry.
        int mAtLeastMs;
    };
    const Case cases[] = {
        {"three letters typed quickly",
         true,
         "",
         [this] { Type("abc", kKeyGapMs); },
         {"IsEmpty(0)", "IsEmpty(0)", "IsEmpty(0)", "settled", "SearchChanged", "SearchChangedString(abc)"},
         kRefreshDelayMs},
        {"cleared with text",
         true,
         "ab",
         [this] { mClearer.mClear(); },
         {"IsEmpty(1)", "IsEmpty(1)", "settled", "SearchChanged", "SearchChangedString()"},
         kRefreshDelayMs},
        {"cleared when empty",
         true,
         "",
         [this] { mClearer.mClear(); },
         {"IsEmpty(1)", "settled", "SearchChanged", "SearchChangedString()"},
         kRefreshDelayMs},
        {"Return on a text already searched",
         true,
         "ab",
         [this] { PressReturn(); },
         {"validated"},
         kRefreshDelayMs + SmartSearchBar::kReturnExtraDelayMs},
        {"Return applying a new text",
         false,
         "",
         [this]
         {
             Type("ab");
             PressReturn();
         },
         {"IsEmpty(0)", "settled", "SearchChanged", "SearchChangedString(ab)", "validated"},
         kRefreshDelayMs + SmartSearchBar::kReturnExtraDelayMs},
        // As when the timer thread has shortened the Return delay more than the search delay.
        {"Return delay ending before the search delay",
         false,
         "",
         [this]
         {
             Type("ab");
             PressReturn();
             EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([this] { return !mLog.empty(); }));
             mBar->startTimer(SmartSearchBar::kSearchTimer, kRefreshDelayMs * 3);
         },
         {"IsEmpty(0)", "settled", "SearchChanged", "SearchChangedString(ab)", "validated"},
         kRefreshDelayMs},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        RecordingBar* made = nullptr;
        juce::uint32 start = 0;
        // A machine that stalls between two keys for as long as the delay has
        // typed slowly, whatever the action meant: the case is typed again.
        for (int attempt = 0; attempt < kTypingAttempts; ++attempt)
        {
            made = &AddRecordingBar(each.mImmediateTextUpdate);
            if (!each.mBefore.empty())
                Settle(each.mBefore);
            // Timed from the key, not from the action's end: the action waits for
            // the bar to take each key, and that wait is part of the delay.
            mLastPressAt = 0;
            mLongestKeyGapMs = 0;
            const juce::uint32 actionStart = juce::Time::getMillisecondCounter();
            each.mAction();
            start = mLastPressAt != 0 ? mLastPressAt : actionStart;
            if (mLongestKeyGapMs + kTimerSlackMs < kRefreshDelayMs || attempt + 1 == kTypingAttempts)
                break;
            DeclarativeUI::Testing::PumpMessages(kRefreshDelayMs + 100);
            mLog.clear();
            mWindow->DeleteSmartChild(mBar);
            mBar = nullptr;
        }
        RecordingBar& bar = *made;
        const std::size_t immediate = mLog.size();
        EXPECT_TRUE(
            DeclarativeUI::Testing::PumpMessagesUntil([&] { return mLog.size() >= each.mExpected.size(); }));
        const juce::uint32 last = juce::Time::getMillisecondCounter();
        DeclarativeUI::Testing::PumpMessages(kRefreshDelayMs + 100);
        EXPECT_EQ(mLog, each.mExpected);
        // Nothing but the emptiness is told before the delay has run out.
        for (std::size_t i = 0; i < immediate; ++i)
            EXPECT_EQ(mLog[i].rfind("IsEmpty", 0), 0u) << mLog[i];
        EXPECT_GE(static_cast<int>(last - start) + kTimerSlackMs, each.mAtLeastMs);
        if (std::string(each.mName) == "three letters typed quickly")
        {
            // Each key reached the bar before the editor took it.
            EXPECT_EQ(bar.mTextAtKeys, (std::vector<std::string>{"", "a", "ab"}));
            Snapshot("smart_search_bar.png");
        }
        mLog.clear();
        mWindow->DeleteSmartChild(mBar);
        mBar = nullptr;
    }
}

// JUCE's timer thread counts from its own last wake-up: a timer may fire
// well before its delay, the more so on a busy machine. Such a call, made
// here at once, must neither run the search nor validate it.
TEST_F(SmartSearchBarWindowTest, ATimerFiringEarlyWaitsForTheRestOfItsDelay)
{
    struct Case
    {
        const char* mName;
        std::function<void()> mAction;
        int mTimer;
        Log mExpected;
        int mDelayMs;
    };
    const Case cases[] = {
        {"search",
         [this] { Type("ab"); },
         SmartSearchBar::kSearchTimer,
         {"settled", "SearchChanged", "SearchChangedString(ab)"},
         kRefreshDelayMs},
        {"Return",
         [this]
         {
             Settle("ab");
             PressReturn();
         },
         SmartSearchBar::kReturnTimer,
         {"validated"},
         kRefreshDelayMs + SmartSearchBar::kReturnExtraDelayMs},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        RecordingBar& bar = AddRecordingBar(true);
        each.mAction();
        const juce::uint32 start = mLastPressAt;
        // The editor tells the bar of Return with its next messages.
        ASSERT_TRUE(
            DeclarativeUI::Testing::PumpMessagesUntil([&] { return bar.isTimerRunning(each.mTimer); }));
        const Log before = mLog;
        bar.timerCallback(each.mTimer);
        EXPECT_EQ(mLog, before) << "nothing before the delay";
        EXPECT_TRUE(bar.isTimerRunning(each.mTimer));
        EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
            [&] { return mLog.size() >= before.size() + each.mExpected.size(); }));
        const juce::uint32 last = juce::Time::getMillisecondCounter();
        EXPECT_EQ(Log(mLog.begin() + static_cast<std::ptrdiff_t>(before.size()), mLog.end()), each.mExpected);
        EXPECT_GE(static_cast<int>(last - start) + kTimerSlackMs, each.mDelayMs);
        mLog.clear();
        mWindow->DeleteSmartChild(mBar);
        mBar = nullptr;
    }
}

TEST_F(SmartSearchBarWindowTest, TypingKeepsToThirtyTwoCharactersOfTheNameAlphabet)
{
    auto& bar = Find<SmartSearchBar>("plain");
    juce::TextEditor& editor = bar.GetEditor();
    struct Case
    {
        const char* mTyped;
        const char* mKept;
    };
    const Case cases[] = {
        {"it's [A]&(b){c}_-.9", "it's [A]&(b){c}_-.9"},
        // The file-name data type would let these through.
        {"a/b#c\xc3\xa9", "abc"},
        {"0123456789012345678901234567890123", "01234567890123456789012345678901"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mTyped);
        editor.clear();
        editor.insertTextAtCaret(juce::String::fromUTF8(each.mTyped));
        EXPECT_EQ(editor.getText().toStdString(), each.mKept);
    }
    // The bar built from its tag shows what it kept.
    editor.clear();
    editor.insertTextAtCaret(juce::String::fromUTF8(cases[0].mTyped));
    DeclarativeUI::Testing::PumpMessages(50);
    Snapshot("smart_search_bar_typed.png");
}

TEST_F(SmartSearchBarWindowTest, TheDelaysComeFromTheDescription)
{
    constexpr int kLargest = std::numeric_limits<int>::max();
    struct Case
    {
        const char* mName;
        int mRefreshDelay;
        int mReturnDelay;
    };
    const Case cases[] = {
        {"plain", SmartSearchBar::kDefaultRefreshDelayMs, SmartSearchBar::kDefaultRefreshDelayMs + 5},
        {"quick", 60, 65},
        // The Return delay stays the largest instead of wrapping round.
        {"longest", kLargest, kLargest},
        {"styled", SmartSearchBar::kDefaultRefreshDelayMs, SmartSearchBar::kDefaultRefreshDelayMs + 5},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        auto& bar = Find<SmartSearchBar>(each.mName);
        EXPECT_EQ(bar.GetRefreshDelay(), each.mRefreshDelay);
        bar.textEditorReturnKeyPressed(bar.GetEditor());
        EXPECT_EQ(bar.getTimerInterval(SmartSearchBar::kReturnTimer), each.mReturnDelay);
        EXPECT_FALSE(bar.GetClickOnReturnKey());
        EXPECT_TRUE(bar.IsEditable()) << "a search bar is always typed in";
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
