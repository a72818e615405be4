// The search bar's keyboard, signals and screen-reader texts in a window:
// keys go through the window's peer to the component that has the keyboard
// focus, as a user's do. Return and a chosen suggestion signal the
// validation and hand the keyboard to the result list; Tab leaves the text
// for the bar itself, where Delete is signalled; the arrows at the ends of
// the text walk the active filters and come back; Down enters the chips.

#include <gtest/gtest.h>

#include "PresetBrowser/Views/ActiveFiltersComponent.h"
#include "DeclarativeCore/SignalConnector.h"
#include "SearchSuggestionsFixture.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "encoding/Accessibility.h"

#include <boost/any.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

std::vector<std::string> gSpoken;
void Speak(const std::string& text)
{
    gSpoken.push_back(text);
}

/// Screen-reader announcements recorded while it lives, with the option on.
class SpokenAnnouncements
{
public:
    SpokenAnnouncements()
    {
        gSpoken.clear();
        SetAnnouncementHandler(&Speak);
        SetAccessibilityState(true);
    }
    ~SpokenAnnouncements()
    {
        SetAccessibilityState(false);
        SetAnnouncementHandler(nullptr);
    }
};

class SearchBarKeysTest : public SearchSuggestionsWindowTest
{
protected:
    SearchBarKeysTest()
    {
        mController->SetRequestSender(
            [this](const PresetLoadRequest& request)
            {
                mLoads.push_back(request.mPath);
                return true;
            });
        for (const char* name : {"FilterValidated", "FilterValidatedVoid", "DeleteKeyPressed"})
        {
            DeclarativeUI::SignalSlotEntry entry;
            if (!Bar().GetSignal(name, entry))
                throw std::runtime_error(std::string("no signal ") + name);
            if (std::string(name) == "FilterValidated")
                boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
                    ->connect([this](int value)
                              { mSignals.push_back("FilterValidated " + std::to_string(value)); });
            else
                boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
                    ->connect([this, name] { mSignals.push_back(name); });
        }
    }

    /// A key through the window, to the component with the keyboard focus.
    void Press(int code, juce::ModifierKeys mods = {})
    {
        juce::ComponentPeer* peer = mDesktop.getPeer();
        ASSERT_NE(peer, nullptr);
        peer->handleKeyPress(juce::KeyPress(code, mods, 0));
        // The editor tells of Return with its next messages; the bar validates after its delay.
        DeclarativeUI::Testing::PumpMessages(20);
        SettleBar();
    }

    /// The text field has the keyboard with the caret at `caret` of the text.
    void EditAt(const std::string& text, int caret)
    {
        Type(text);
        Bar().GetEditor().grabKeyboardFocus();
        Bar().GetEditor().setCaretPosition(caret);
        ASSERT_TRUE(Bar().GetEditor().hasKeyboardFocus(false));
    }

    ActiveFiltersComponent& Strip() { return Find<ActiveFiltersComponent>("Active Filters"); }
    PresetBrowserResultList& List() { return Find<PresetBrowserResultList>("PRL Body"); }
    static juce::Component* Focused() { return juce::Component::getCurrentlyFocusedComponent(); }
    bool ListHasFocus() { return List().hasKeyboardFocus(true); }

    std::vector<std::string> mSignals;
    std::vector<std::string> mLoads;
};

const std::vector<std::string> kValidated = {"FilterValidated 1", "FilterValidated 0", "FilterValidatedVoid"};

TEST_F(SearchBarKeysTest, ValidatingAndDeletingEmitTheirSignals)
{
    const struct
    {
        const char* mWhat;
        std::function<void()> mAct;
        std::vector<std::string> mSignals;
        bool mListFocused;
    } cases[] = {
        {"a clicked chip",
         [this]
         {
             Type("pad");
             Click(*Dialog().GetChips().front());
         },
         kValidated, true},
        {"Return on a chip chosen with Down",
         [this]
         {
             EditAt("pad", 3);
             Press(juce::KeyPress::downKey);
             Press(juce::KeyPress::returnKey);
         },
         kValidated, true},
        {"Return in the text",
         [this]
         {
             EditAt("bass", 4);
             Press(juce::KeyPress::returnKey);
         },
         kValidated, true},
        {"Delete after Tab",
         [this]
         {
             EditAt("bass", 4);
             Press(juce::KeyPress::tabKey);
             Press(juce::KeyPress::deleteKey);
         },
         {"DeleteKeyPressed"},
         false},
        {"Backspace after Tab",
         [this]
         {
             EditAt("bass", 4);
             Press(juce::KeyPress::tabKey);
             Press(juce::KeyPress::backspaceKey);
         },
         {"DeleteKeyPressed"},
         false},
        {"Backspace in the text",
         [this]
         {
             EditAt("bass", 4);
             Press(juce::KeyPress::backspaceKey);
         },
         {},
         false},
        {"no such chip",
         [this]
         {
             Type("pad");
             EXPECT_FALSE(Bar().ApplySuggestion(-1));
             EXPECT_FALSE(Bar().ApplySuggestion(9));
         },
         {},
         false},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mWhat);
        mController->ClearFilters(true);
        Bar().ClearSearch();
        mSignals.clear();
        each.mAct();
        EXPECT_EQ(mSignals, each.mSignals);
        EXPECT_EQ(ListHasFocus(), each.mListFocused)
            << "the result list takes the keyboard after a validation";
    }
}

TEST_F(SearchBarKeysTest, ReturnInTheTextLoadsTheFirstResultAndAChipHandsOverTheList)
{
    EditAt("bass", 4);
    Press(juce::KeyPress::returnKey);
    EXPECT_FALSE(Dialog().IsShown());
    ASSERT_FALSE(mController->GetModel().GetResultRows().empty());
    const std::string first = mController->GetModel().GetResultRows().front().mFilePath;
    ASSERT_FALSE(mLoads.empty());
    for (const std::string& path : mLoads)
        EXPECT_EQ(path, first) << "only the first result is loaded";
    EXPECT_EQ(mLoads.size(), 1u) << "and it is loaded once";
    EXPECT_EQ(List().GetSelectedRows(), std::vector<int>{0});
    EXPECT_TRUE(ListHasFocus());

    // A chip: the filter is in force, the text empty, the first row chosen and loaded.
    mLoads.clear();
    EditAt("lead", 4);
    Press(juce::KeyPress::downKey);
    ASSERT_TRUE(Dialog().GetHighlight().has_value());
    EXPECT_EQ(Focused(), Dialog().GetChips().front().get()) << "the chosen chip has the keyboard";
    Press(juce::KeyPress::returnKey);
    EXPECT_EQ(mController->GetTypesFilter().GetSelectedNames(), std::vector<std::string>{"Lead"});
    EXPECT_EQ(Bar().GetSearchText(), "");
    EXPECT_EQ(List().GetSelectedRows(), std::vector<int>{0});
    ASSERT_EQ(mController->GetModel().GetResultRows().size(), 1u);
    EXPECT_EQ(mLoads, std::vector<std::string>{mController->GetModel().GetResultRows().front().mFilePath});
    EXPECT_TRUE(ListHasFocus());
}

TEST_F(SearchBarKeysTest, UpFromTheChipsGivesTheTextBackAndTabThenReturnEditsAgain)
{
    EditAt("a", 1);
    Press(juce::KeyPress::downKey);
    Press(juce::KeyPress::rightKey);
    ASSERT_EQ(Dialog().GetHighlight(), std::optional<std::size_t>(1));
    EXPECT_EQ(Focused(), Dialog().GetChips()[1].get());
    EXPECT_EQ(Dialog().GetChips()[1]->GetBackgroundColour(), juce::Colour(0xFFC07020u)) << "drawn chosen";
    EXPECT_EQ(Dialog().GetChips()[0]->GetBackgroundColour(), juce::Colour(0xFF3A3A44u));
    Snapshot("search_suggestions_chosen_chip.png");
    Press(juce::KeyPress::upKey);
    EXPECT_FALSE(Dialog().GetHighlight().has_value());
    EXPECT_EQ(Focused(), &Bar().GetEditor());
    EXPECT_FALSE(Dialog().IsShown()) << "the focus left the suggestions: they close";
    Press(juce::KeyPress::downKey);
    EXPECT_FALSE(Dialog().GetHighlight().has_value()) << "closed, they offer no chip to Down";
    EXPECT_EQ(Focused(), &Bar().GetEditor());

    Press(juce::KeyPress::tabKey);
    EXPECT_EQ(Focused(), &Bar()) << "Tab: the bar itself has the keyboard";
    EXPECT_FALSE(Dialog().IsShown());
    Press(juce::KeyPress::returnKey);
    EXPECT_EQ(Focused(), &Bar().GetEditor());
    EXPECT_TRUE(Dialog().IsShown()) << "editing again shows the suggestions again";
    EXPECT_EQ(Bar().GetEditor().getHighlightedText(), "a") << "the text is selected";

    // Escape closes the suggestions and keeps the text field editing.
    Press(juce::KeyPress::escapeKey);
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(Focused(), &Bar().GetEditor());
    EXPECT_EQ(Bar().GetSearchText(), "a");
    Click(Bar().GetEditor());
    EXPECT_TRUE(Dialog().IsShown()) << "a click in a text shows its suggestions again";
}

/// Lit while the pointer is not over it. The test programs share one display
/// and its pointer, which another program may leave over this window.
bool LitByTheKeyboard(const DeclarativeUI::SmartComponent& item)
{
    return item.IsHighlighted() && !item.isMouseOver(false);
}

TEST_F(SearchBarKeysTest, TheArrowsAtTheEndsOfTheTextWalkTheActiveFilters)
{
    mController->GetTypesFilter().ToggleName("Pad", true, true);
    mController->GetTypesFilter().ToggleName("Bass", true, true);
    mController->GetActiveFiltersModel().Refresh();
    ASSERT_EQ(Strip().GetNames(), (std::vector<std::string>{"Pad", "Bass"})) << "in the order chosen";

    const struct
    {
        const char* mText;
        int mCaret;
        int mKey;
        int mFilter; // -2: the text keeps the keyboard
    } moves[] = {
        {"bas", 0, juce::KeyPress::rightKey, -2}, // inside the text: the caret moves
        {"bas", 1, juce::KeyPress::leftKey, -2},
        {"bas", 2, juce::KeyPress::rightKey, 0}, // one before the end already leaves
        {"bas", 3, juce::KeyPress::rightKey, 0},
        {"", 0, juce::KeyPress::rightKey, 0},
        {"bas", 0, juce::KeyPress::leftKey, 1}, // Left enters at the last filter
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE(std::string(move.mText) + " " + std::to_string(move.mCaret));
        EditAt(move.mText, move.mCaret);
        Press(move.mKey);
        if (move.mFilter == -2)
        {
            EXPECT_EQ(Focused(), &Bar().GetEditor());
            continue;
        }
        EXPECT_EQ(Focused(), Strip().GetItem(move.mFilter)) << "the filter itself has the keyboard";
        EXPECT_TRUE(Strip().GetItem(move.mFilter)->IsHighlighted()) << "and shows as under the pointer";
        EXPECT_FALSE(LitByTheKeyboard(*Strip().GetItem(1 - move.mFilter)));
    }

    // Inside the strip: step, read, leave at the ends, remove with Return.
    EditAt("", 0);
    Press(juce::KeyPress::rightKey);
    Press(juce::KeyPress::rightKey);
    EXPECT_EQ(Focused(), Strip().GetItem(1));
    EXPECT_FALSE(LitByTheKeyboard(*Strip().GetItem(0))) << "the filter left behind shows plain again";
    EXPECT_EQ(Strip().GetItem(1)->getTitle().toStdString(),
              std::string("Bass") + ActiveFiltersComponent::kAccessibilityEnd);
    Snapshot("search_bar_active_filter_cursor.png");
    Press(juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(Focused(), Strip().GetItem(1)) << "Shift+Right on the last filter is the walk's: it stays";
    Press(juce::KeyPress::rightKey);
    EXPECT_EQ(Focused(), &Bar().GetEditor()) << "Right on the last filter edits the text";
    EXPECT_FALSE(LitByTheKeyboard(*Strip().GetItem(1))) << "the highlight goes with the keyboard";
    Press(juce::KeyPress::leftKey);
    EXPECT_EQ(Focused(), Strip().GetItem(1));
    Press(juce::KeyPress::leftKey);
    EXPECT_EQ(Focused(), Strip().GetItem(0)) << "the walk steps back";
    Press(juce::KeyPress::leftKey);
    EXPECT_EQ(Focused(), &Bar().GetEditor()) << "Left on the first filter edits the text";
    Press(juce::KeyPress::leftKey);
    Press(juce::KeyPress::tabKey);
    EXPECT_EQ(Focused(), &Bar()) << "Tab from the strip: the bar itself";
    Press(juce::KeyPress::leftKey);
    EXPECT_EQ(Focused(), Strip().GetItem(1)) << "Left from the bar itself enters the strip";
    Press(juce::KeyPress::returnKey);
    EXPECT_EQ(mController->GetTypesFilter().GetSelectedNames(), std::vector<std::string>{"Pad"});
    EXPECT_EQ(Strip().GetNames(), std::vector<std::string>{"Pad"});
    EXPECT_EQ(Focused(), &Strip()) << "the strip keeps the keyboard when its focused filter goes";
    Press(juce::KeyPress::leftKey);
    ASSERT_EQ(Focused(), Strip().GetItem(0)) << "the walk enters at the filter left";
    Press(juce::KeyPress::returnKey);
    EXPECT_TRUE(Strip().GetNames().empty());
    EXPECT_TRUE(mController->GetTypesFilter().GetSelectedNames().empty());
}

TEST_F(SearchBarKeysTest, AScreenReaderHearsWhatTheKeysFindNothingFor)
{
    const SpokenAnnouncements spoken;
    EditAt("", 0);
    Press(juce::KeyPress::leftKey);
    Press(juce::KeyPress::downKey);
    Press(juce::KeyPress::tabKey);
    Press(juce::KeyPress::rightKey);
    Press(juce::KeyPress::downKey); // the bar itself: nothing to say
    EXPECT_EQ(gSpoken, (std::vector<std::string>{SmartSearchBarPresetBrowser::kNoActiveFilterAnnouncement,
                                                 SmartSearchBarPresetBrowser::kNoFilterFoundAnnouncement,
                                                 SmartSearchBarPresetBrowser::kNoActiveFilterAnnouncement}));
}

TEST_F(SearchBarKeysTest, TheTextsAScreenReaderReads)
{
    const std::string emptyHint =
        " Type in to search presets then press Enter to apply filter, use arrow keys to "
        "select filters or tab to exit the editor. ";
    EXPECT_EQ(Bar().GetActiveFiltersText(), "Currently  no active filters.");
    EditAt("", 0);
    EXPECT_EQ(Bar().GetEditor().getTitle().toStdString(),
              "Search editor, Currently  no active filters." + emptyHint);

    mController->GetTypesFilter().ToggleName("Pad", true, true);
    mController->GetPacksFilter().ToggleName("My Bank", true, true);
    mController->GetActiveFiltersModel().Refresh();
    EditAt("lea", 3);
    EXPECT_EQ(
        Bar().GetEditor().getTitle().toStdString(),
        "Search editor, Currently 2 Active filters : My Bank, Pad,  Press Enter to filter by current name : "
        "lea, type in to change it, use arrow keys to select filters or tab to exit the editor. ");
    Press(juce::KeyPress::tabKey);
    EXPECT_EQ(Bar().getTitle().toStdString(),
              "Preset Searchbar : Currently 2 Active filters : My Bank, Pad, ");
    EXPECT_TRUE(Bar().getDescription().isEmpty());

    // Each chip reads its filter; the panel's own rows name theirs.
    Type("lead");
    ASSERT_EQ(Dialog().GetChips().size(), 2u);
    EXPECT_EQ(Dialog().GetChips()[0]->getTitle().toStdString(),
              "Filter by type : Lead. Press Enter to add this filter");
    EXPECT_EQ(Dialog().GetChips()[1]->getTitle().toStdString(),
              "Filter by sub-type : Mono Lead. Press Enter to add this filter");
    juce::AccessibilityHandler* handler = Dialog().GetChips()[0]->getAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::button);
    const struct
    {
        std::size_t mRow;
        const char* mTitle;
    } rows[] = {
        {0, "Filter by instrument : X. Press Enter to add this filter"},
        {3, "Filter by style : X. Press Enter to add this filter"},
        {4, "Filter by bank : X. Press Enter to add this filter"},
        {5, "Search in sound store : X. Press Enter to add this filter"},
        {6, "Filter by designer : X. Press Enter to add this filter"},
        {7, "Filter by artist : X. Press Enter to add this filter"},
        {8, "Filter by unknown category : X. Press Enter to add this filter"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SearchResultDialog::ChipAccessibilityTitle(row.mRow, "X"), row.mTitle);

    // A screen reader's press on a chip applies it.
    ASSERT_TRUE(handler->getActions().invoke(juce::AccessibilityActionType::press));
    std::vector<std::string> types = mController->GetTypesFilter().GetSelectedNames();
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<std::string>{"Lead", "Pad"}));
}

/// Hears a search field's own signals, in the log the validations go to.
class SearchSignalLog : public DeclarativeUI::Slots
{
public:
    explicit SearchSignalLog(std::vector<std::string>& log) : mLog(log)
    {
        RegisterSlot<>("OnSearchChanged", std::function<void()>([this] { mLog.push_back("SearchChanged"); }));
        RegisterSlot<const std::string&>(
            "OnSearchChangedString",
            std::function<void(const std::string&)>([this](const std::string& text)
                                                    { mLog.push_back("SearchChangedString " + text); }));
        RegisterSlot<int>("OnIsEmpty",
                          std::function<void(int)>([this](int empty)
                                                   { mLog.push_back("IsEmpty " + std::to_string(empty)); }));
    }
    ~SearchSignalLog() override { EndConnections(); }

private:
    std::vector<std::string>& mLog;
};

/// Sends "ClearSearchBar" as a GUI description's connection does.
class SearchClearer : public DeclarativeUI::Signals
{
public:
    SearchClearer() { RegisterSignal("Clear", &mClear); }
    ~SearchClearer() override { UnregisterSignal("Clear", &mClear); }
    boost::signals2::signal<void()> mClear;
};

TEST_F(SearchBarKeysTest, TheBarSignalsItsSearchesAsEverySearchFieldDoes)
{
    SearchSignalLog searches(mSignals);
    SearchClearer clearer;
    for (const char* signal : {"SearchChanged", "SearchChangedString", "IsEmpty"})
        ASSERT_TRUE(
            DeclarativeUI::SignalConnector(Bar(), searches).Connect(signal, std::string("On") + signal));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(clearer, Bar()).Connect("Clear", "ClearSearchBar"));
    const std::vector<std::string> kSearchedBass = {"IsEmpty 0", "SearchChanged", "SearchChangedString bass"};

    EditAt("bass", 4);
    EXPECT_EQ(mSignals, kSearchedBass) << "emptiness at once, the text once it has settled";

    // Return right after typing: the new text is searched before its first preset loads.
    EditAt("lead", 4);
    mSignals.clear();
    mLoads.clear();
    Bar().GetEditor().setText("bass", true);
    Press(juce::KeyPress::returnKey);
    std::vector<std::string> expected = kSearchedBass;
    expected.insert(expected.end(), kValidated.begin(), kValidated.end());
    EXPECT_EQ(mSignals, expected);
    ASSERT_FALSE(mController->GetModel().GetResultRows().empty());
    EXPECT_EQ(mLoads, std::vector<std::string>{mController->GetModel().GetResultRows().front().mFilePath});

    // A chosen suggestion: validated, then the emptied text is searched at once.
    Type("pad");
    mSignals.clear();
    ASSERT_TRUE(Bar().ApplySuggestion(0));
    // The emptied text tells it, and the clearing once more.
    const std::vector<std::string> kCleared = {"IsEmpty 1", "IsEmpty 1"};
    expected = kValidated;
    expected.insert(expected.end(), kCleared.begin(), kCleared.end());
    expected.insert(expected.end(), {"SearchChanged", "SearchChangedString "});
    EXPECT_EQ(mSignals, expected);

    // "ClearSearchBar": empty at once, the emptied search after the delay.
    mController->ClearFilters(true);
    Type("pad");
    mSignals.clear();
    clearer.mClear();
    EXPECT_EQ(Bar().GetSearchText(), "");
    EXPECT_EQ(mSignals, kCleared);
    SettleBar();
    EXPECT_EQ(mSignals,
              (std::vector<std::string>{"IsEmpty 1", "IsEmpty 1", "SearchChanged", "SearchChangedString "}));
    EXPECT_FALSE(Dialog().IsShown());

    // The browser's own text updates search nothing.
    mSignals.clear();
    Bar().SetSearchText("keys");
    SettleBar();
    EXPECT_EQ(mSignals, std::vector<std::string>{"IsEmpty 0"});
    EXPECT_EQ(mController->GetModel().mSearchText, "");
}

TEST_F(SearchBarKeysTest, WithoutItsResultListTheBarLeavesItsKeysAlone)
{
    const Quenmar::Testing::SingletonLogCapture log{"LogInRelease 1\ngui debug\n"};
    // A hidden browser panel lets the controller forget it, and its result list with it.
    Find<PresetBrowser>("Smart_preset_browser").setVisible(false);
    EXPECT_FALSE(Bar().keyPressed(juce::KeyPress(juce::KeyPress::tabKey), &Bar().GetEditor()));
    EXPECT_TRUE(log.HasMessage(SmartSearchBarPresetBrowser::kMissingComponentsLog));
    EXPECT_FALSE(Bar().keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_TRUE(mSignals.empty());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
