// The compact keyboard's browsing states on a fake hardware side that
// journals every LED sent and every operation asked of the manager and the
// plug-in controller: the button layouts of each state, what each button and
// the encoder do, and the transitions between the states.
#include "wrapperlib/src/Midi/Controllers/Tskm3Browser.h"
#include "wrapperlib/tests/EngineHost/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;

namespace
{

using Entries = std::vector<std::string>;

class FakeHardware : public ITskm3Hardware
{
public:
    std::optional<int32_t> GetLoadingPart() const override
    {
        return mHasPresetBrowser ? std::optional<int32_t>(mLoadingPart) : std::nullopt;
    }
    bool IsPlaylistPlaying() const override { return mPlaying; }
    bool IsCurrentEntryLiked() const override { return mLiked; }
    JuceQuenmarLib::PresetDataId GetLoadedPresetId() const override { return mLoaded; }
    int32_t GetControlledPart() const override { return mControlled; }

    void SetHardwareScreenButtonLEDState(int32_t button, int32_t state) override
    {
        Add("led " + std::to_string(button) + "=" + std::to_string(state));
    }
    void ShowHighlightedPreset() override { Add("highlighted"); }
    void BrowsePresetRelative(int32_t steps, float fraction, bool load) override
    {
        Add("browse " + std::to_string(steps) + (fraction == 0.0f ? "" : " fraction") +
            (load ? " load" : ""));
    }
    void SetFilterBrowsing(bool on) override
    {
        Add(std::string("filter browsing ") + (on ? "on" : "off"));
        if (!on && mOnFilterBrowsingOff)
            mOnFilterBrowsingOff();
    }
    bool ValidateFilterFromHardware() override
    {
        Add("validate filter");
        return true;
    }
    void StepFilterItem(int32_t steps) override { Add("filter step " + std::to_string(steps)); }
    void SetControlledPart(int32_t part) override { Add("controlled part " + std::to_string(part)); }
    void ResetControlledPart() override { Add("reset controlled part"); }
    void ShowPresetAgain() override { Add("preset again"); }
    void ShowPartsScreen() override
    {
        Add("parts screen row " + std::to_string(mRow) + (mEditing ? " editing" : ""));
    }
    bool IsPartsEditing() const override { return mEditing; }
    void SetPartsEditing(bool editing) override { mEditing = editing; }
    int32_t GetPartsRow() const override { return mRow; }
    void SetPartsRow(int32_t row) override { mRow = row; }
    void ShowPartOctave(int32_t part) override { Add("octave screen " + std::to_string(part)); }
    void ShowPartMidiChannel(int32_t part) override { Add("channel screen " + std::to_string(part)); }
    void ShowRemovePart2() override { Add("remove part 2 screen"); }
    void RemoveSlotOnCurrentPreset(int32_t slot) override { Add("remove slot " + std::to_string(slot)); }
    void EndPartSelection() override { Add("end part selection"); }
    void ToggleCurrentPresetLike() override { Add("toggle like"); }
    void OnHardwareValidateFilter(bool pressed) override
    {
        Add(std::string("controller validate ") + (pressed ? "1" : "0"));
    }
    void OnHardwareBrowseFilter(int32_t steps, float) override
    {
        Add("controller browse filter " + std::to_string(steps));
    }
    void ChangeMultiPartValue(int32_t steps) override { Add("multi part value " + std::to_string(steps)); }
    void ChangePartOctave(int32_t part, int32_t steps) override
    {
        Add("part octave " + std::to_string(part) + " " + std::to_string(steps));
    }
    void ChangePartMidiChannel(int32_t part, int32_t steps) override
    {
        Add("part channel " + std::to_string(part) + " " + std::to_string(steps));
    }

    Entries Take() { return std::exchange(mJournal, {}); }

    /// What the manager does when the filter walk ends (none: nothing).
    std::function<void()> mOnFilterBrowsingOff;
    bool mHasPresetBrowser = true;
    int32_t mLoadingPart = 0;
    bool mPlaying = false;
    bool mLiked = false;
    JuceQuenmarLib::PresetDataId mLoaded;
    int32_t mControlled = 0;
    bool mEditing = false;
    int32_t mRow = 0;

private:
    void Add(std::string entry) { mJournal.push_back(std::move(entry)); }
    Entries mJournal;
};

/// A button as the manager encodes it, with its LED.
struct Shown
{
    std::string mLabel;
    uint16_t mIcon;
    int32_t mValue;
    int32_t mLed;
    bool operator==(const Shown& other) const
    {
        return mLabel == other.mLabel && mIcon == other.mIcon && mValue == other.mValue && mLed == other.mLed;
    }
};
using Layout = std::vector<Shown>;

std::ostream& operator<<(std::ostream& out, const Shown& b)
{
    return out << "{\"" << b.mLabel << "\", " << b.mIcon << ", " << b.mValue << ", " << b.mLed << "}";
}

Layout LayoutOf(const Tskm3Browser& browser)
{
    Layout layout;
    for (const auto& button : browser.GetButtons())
        layout.push_back({button.mLabel, button.mIconId, button.mValue, button.mLedState});
    return layout;
}

JuceQuenmarLib::PresetDataId TwoPartMulti()
{
    JuceQuenmarLib::PresetDataId id;
    id.mMode = 1;
    id.mInstrumentId = 60;
    id.mInstrumentPart1 = 3;
    id.mInstrumentPart2 = 4;
    return id;
}

const Entries kAllLeds = {"led 0=1", "led 1=1", "led 2=1", "led 3=1"};

class Tskm3BrowserTest : public ::testing::Test
{
protected:
    /// A started browser in the state, with the journal emptied.
    Tskm3Browser& InState(int id)
    {
        // A fresh state object: leave the state first when it is the one asked for.
        if (mBrowser.GetId() == id)
        {
            if (id == Tskm3Browser::kRemovePart2)
                mBrowser.EnterEditingParts();
            else
                mBrowser.EnterRemovePart2();
        }
        switch (id)
        {
        case Tskm3Browser::kBrowsingFilters:
            mBrowser.EnterBrowsingFilters();
            break;
        case Tskm3Browser::kControllingPart:
            mBrowser.EnterControllingPart();
            break;
        case Tskm3Browser::kAddingOrReplacingPart:
            mBrowser.EnterAddingOrReplacingPart();
            break;
        case Tskm3Browser::kEditingParts:
            mBrowser.EnterEditingParts();
            break;
        case Tskm3Browser::kEditingPart1:
        case Tskm3Browser::kEditingPart2:
            mBrowser.EnterEditingPart(id == Tskm3Browser::kEditingPart1 ? 1 : 2);
            break;
        case Tskm3Browser::kRemovePart2:
            mBrowser.EnterRemovePart2();
            break;
        default:
            mBrowser.EnterBrowsingPresets();
            break;
        }
        EXPECT_EQ(mBrowser.GetId(), id);
        mHardware.Take();
        return mBrowser;
    }

    FakeHardware mHardware;
    Tskm3Browser mBrowser{mHardware};
};

} // namespace

TEST_F(Tskm3BrowserTest, TheFirstLayoutOnlyFillsTheButtonsAndReenteringTheStateChangesNothing)
{
    EXPECT_TRUE(mHardware.Take().empty()) << "nothing reaches the keyboard before the first state change";
    EXPECT_TRUE(mBrowser.IsStarted());
    EXPECT_EQ(mBrowser.GetId(), Tskm3Browser::kBrowsingPresets);
    EXPECT_EQ(LayoutOf(mBrowser),
              (Layout{{"Types", 0, 0, 1}, {"", 29, 0, 1}, {"", 58, 0, 1}, {"", 57, 0, 1}}));

    EXPECT_FALSE(mBrowser.EnterBrowsingPresets());
    EXPECT_TRUE(mHardware.Take().empty()) << "no exit, enter or layout for the state already current";

    EXPECT_TRUE(mBrowser.EnterBrowsingFilters());
    EXPECT_EQ(mHardware.Take(), (Entries{"filter browsing on", "led 0=1", "led 1=1", "led 2=1", "led 3=1"}));
    EXPECT_FALSE(mBrowser.EnterBrowsingFilters());
    EXPECT_TRUE(mHardware.Take().empty());
}

TEST_F(Tskm3BrowserTest, PresetLayoutFollowsPartPlaylistLikeAndControlledPart)
{
    struct Case
    {
        const char* mWhat;
        int32_t mLoadingPart;
        bool mPlaying;
        bool mLiked;
        bool mMulti;
        int32_t mControlled;
        Shown mButton0;
        Shown mButton1;
    };
    const Case cases[] = {
        {"unliked", 0, false, false, false, 0, {"Types", 0, 0, 1}, {"", 29, 0, 1}},
        {"liked", 0, false, true, false, 0, {"Types", 0, 0, 1}, {"", 28, 0, 2}},
        {"playlist plays", 0, true, true, false, 0, {"", 0, 0, 0}, {"", 0, 0, 0}},
        {"multi with part 2 controlled", 0, false, false, true, 2, {"Types", 0, 0, 1}, {"P2", 42, 0, 1}},
        {"multi with both parts controlled", 0, false, true, true, 0, {"Types", 0, 0, 1}, {"", 28, 0, 2}},
        {"loading into part 1 of a multi", 1, false, false, true, 0, {"Types", 0, 0, 1}, {"P1", 61, 0, 1}},
        {"loading into a part of a single", 2, false, false, false, 0, {"Types", 0, 0, 1}, {"", 10, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        mHardware.mLoadingPart = c.mLoadingPart;
        mHardware.mPlaying = c.mPlaying;
        mHardware.mLiked = c.mLiked;
        mHardware.mLoaded = c.mMulti ? TwoPartMulti() : JuceQuenmarLib::PresetDataId();
        mHardware.mControlled = c.mControlled;
        mBrowser.ShowPresetButtons(false);
        EXPECT_EQ(LayoutOf(mBrowser), (Layout{c.mButton0, c.mButton1, {"", 58, 0, 1}, {"", 57, 0, 1}}));
        EXPECT_EQ(mHardware.Take(),
                  (Entries{"led 1=" + std::to_string(c.mButton1.mLed),
                           "led 0=" + std::to_string(c.mButton0.mLed), "led 2=1", "led 3=1"}))
            << "every LED is sent without the comparison";
    }
}

TEST_F(Tskm3BrowserTest, RefreshingThePresetLayoutResendsOnlyChangedLedsAndTheArrows)
{
    InState(Tskm3Browser::kBrowsingPresets);
    mBrowser.RefreshButtons();
    EXPECT_EQ(mHardware.Take(), (Entries{"led 2=1", "led 3=1"}));

    mHardware.mLiked = true;
    mBrowser.RefreshButtons();
    EXPECT_EQ(mHardware.Take(), (Entries{"led 1=2", "led 2=1", "led 3=1"}));
    mHardware.mPlaying = true;
    mBrowser.RefreshButtons();
    EXPECT_EQ(mHardware.Take(), (Entries{"led 1=0", "led 0=0", "led 2=1", "led 3=1"}));
}

TEST_F(Tskm3BrowserTest, WithoutThePresetBrowserThePresetLayoutAndThePartChoiceDoNothing)
{
    mHardware.mHasPresetBrowser = false;
    mHardware.mLiked = true;
    InState(Tskm3Browser::kBrowsingFilters);
    const Layout before = LayoutOf(mBrowser);
    EXPECT_NO_THROW(mBrowser.ShowPresetButtons(false));
    EXPECT_EQ(LayoutOf(mBrowser), before);
    EXPECT_TRUE(mBrowser.OnButton(1, true));
    EXPECT_EQ(mBrowser.GetId(), Tskm3Browser::kBrowsingFilters) << "no part to go back to: the state stays";
    EXPECT_TRUE(mHardware.Take().empty());
}

TEST_F(Tskm3BrowserTest, EachStatesButtonsAndTheirTransitions)
{
    struct Case
    {
        int mFrom;
        int32_t mButton;
        int32_t mLoadingPart;
        int mTo;
        Entries mCalls;
    };
    const Entries presets = {"led 0=1", "led 1=1", "led 2=1", "led 3=1"};
    const Case cases[] = {
        {0, 0, 0, 1, {"filter browsing on", "led 0=1", "led 1=1", "led 2=1", "led 3=1"}},
        {0, 1, 0, 0, {"toggle like"}},
        {0, 2, 0, 0, {"browse -1 load"}},
        {0, 3, 0, 0, {"browse 1 load"}},
        {1, 0, 0, 1, {"validate filter"}},
        {1,
         1,
         0,
         0,
         {"controller validate 0", "filter browsing off", "highlighted", "led 1=1", "led 0=1", "led 2=1",
          "led 3=1"}},
        {1,
         1,
         2,
         3,
         {"controller validate 0", "filter browsing off", "preset again", "led 1=1", "led 0=1", "led 2=1",
          "led 3=1"}},
        {1, 2, 0, 1, {"filter step -1"}},
        {1, 3, 0, 1, {"filter step 1"}},
        {2, 0, 0, 1, {"filter browsing on", "led 0=1", "led 1=1", "led 2=1", "led 3=1"}},
        {2, 1, 0, 3, {"controlled part 0", "preset again", "led 1=1", "led 0=1", "led 2=1", "led 3=1"}},
        {2, 3, 0, 2, {"browse 1 load"}},
        {3, 0, 0, 1, {"filter browsing on", "led 0=1", "led 1=1", "led 2=1", "led 3=1"}},
        {3, 1, 0, 0, {"reset controlled part", "led 1=1", "led 0=1", "led 2=1", "led 3=1"}},
        {3, 2, 0, 3, {"browse -1 load"}},
        {4, 0, 0, 0, {"highlighted", "led 1=1", "led 0=1", "led 2=1", "led 3=1"}},
        {4, 1, 0, 5, {"octave screen 1", "led 0=1", "led 1=1", "led 2=2", "led 3=1"}},
        {4, 2, 0, 6, {"octave screen 2", "led 0=1", "led 1=1", "led 2=2", "led 3=1"}},
        {4, 3, 0, 7, {"remove part 2 screen", "led 0=1", "led 1=1", "led 2=0", "led 3=0"}},
        {5,
         0,
         0,
         4,
         {"end part selection", "parts screen row 0", "led 0=1", "led 1=1", "led 2=1", "led 3=1"}},
        {6,
         1,
         0,
         3,
         {"controlled part 2", "end part selection", "controlled part 0", "preset again", "led 1=1",
          "led 0=1", "led 2=1", "led 3=1"}},
        {7, 0, 0, 4, {"parts screen row 0", "led 0=1", "led 1=1", "led 2=1", "led 3=1"}},
        {7, 1, 0, 0, {"remove slot 2", "highlighted", "led 1=1", "led 0=1", "led 2=1", "led 3=1"}},
        {7, 2, 0, 7, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("state " + std::to_string(c.mFrom) + " button " + std::to_string(c.mButton));
        mHardware.mLoadingPart = 0;
        InState(c.mFrom);
        mHardware.mLoadingPart = c.mLoadingPart;
        EXPECT_FALSE(mBrowser.OnButton(c.mButton, false)) << "a release does nothing";
        EXPECT_TRUE(mHardware.Take().empty());
        EXPECT_TRUE(mBrowser.OnButton(c.mButton, true)) << "every press is taken";
        EXPECT_EQ(mBrowser.GetId(), c.mTo);
        EXPECT_EQ(mHardware.Take(), c.mCalls);
    }
}

TEST_F(Tskm3BrowserTest, LeavingTheFiltersConfirmedSkipsTheControllersValidation)
{
    InState(Tskm3Browser::kBrowsingFilters);
    mBrowser.OnButton(0, true);
    mHardware.Take();
    mBrowser.EnterBrowsingPresets();
    EXPECT_EQ(mHardware.Take(),
              (Entries{"filter browsing off", "highlighted", "led 1=1", "led 0=1", "led 2=1", "led 3=1"}));

    InState(Tskm3Browser::kBrowsingFilters);
    EXPECT_TRUE(mBrowser.OnEncoderClick(true));
    EXPECT_TRUE(mBrowser.OnEncoderTurn(-2, 0.5f));
    EXPECT_EQ(mHardware.Take(), (Entries{"controller validate 1", "controller browse filter -2"}));
    mBrowser.EnterAddingOrReplacingPart();
    EXPECT_EQ(mHardware.Take(), (Entries{"controller validate 0", "filter browsing off", "controlled part 0",
                                         "preset again", "led 1=1", "led 0=1", "led 2=1", "led 3=1"}));
    mBrowser.EnterBrowsingFilters();
    EXPECT_EQ(mHardware.Take(), (Entries{"filter browsing on", "led 0=1", "led 1=1", "led 2=1", "led 3=1"}))
        << "the adding state left for the filters keeps the controlled part";
}

TEST_F(Tskm3BrowserTest, LeavingTheFiltersForAnotherStateIsNotRedirectedToThePresets)
{
    // The manager ends the filter walk by going back to the presets; the state asked for wins.
    mHardware.mOnFilterBrowsingOff = [this] { mBrowser.EnterBrowsingPresets(); };
    struct Case
    {
        const char* mWhy;
        std::function<bool(Tskm3Browser&)> mEnter;
        int mTo;
        Entries mCalls;
    };
    const Case cases[] = {
        {"a long press of the part button edits the parts",
         [](Tskm3Browser& b) { return b.EnterEditingParts(); },
         Tskm3Browser::kEditingParts,
         {"controller validate 0", "filter browsing off", "parts screen row 0", "led 0=1", "led 1=1",
          "led 2=1", "led 3=1"}},
        {"the part button controls a part",
         [](Tskm3Browser& b) { return b.EnterControllingPart(); },
         Tskm3Browser::kControllingPart,
         {"controller validate 0", "filter browsing off", "led 1=1", "led 0=1", "led 2=1", "led 3=1"}},
        {"the presets are entered once",
         [](Tskm3Browser& b) { return b.EnterBrowsingPresets(); },
         Tskm3Browser::kBrowsingPresets,
         {"controller validate 0", "filter browsing off", "highlighted", "led 1=1", "led 0=1", "led 2=1",
          "led 3=1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhy);
        InState(Tskm3Browser::kBrowsingFilters);
        EXPECT_TRUE(c.mEnter(mBrowser));
        EXPECT_EQ(mBrowser.GetId(), c.mTo);
        EXPECT_EQ(mHardware.Take(), c.mCalls);
    }
}

TEST_F(Tskm3BrowserTest, EditingAPartSwitchesBetweenOctaveAndChannel)
{
    InState(Tskm3Browser::kEditingPart1);
    EXPECT_EQ(LayoutOf(mBrowser),
              (Layout{{"", 2, 0, 1}, {"P1", 42, 0, 1}, {"Oct", 0, 2, 2}, {"Chan", 0, 1, 1}}));
    EXPECT_TRUE(mBrowser.IsPartEditState());

    EXPECT_TRUE(mBrowser.OnEncoderTurn(-1, 0.0f));
    EXPECT_EQ(mHardware.Take(), (Entries{"part octave 1 -1", "octave screen 1"}));

    mBrowser.OnButton(3, true);
    EXPECT_EQ(mHardware.Take(), Entries{"channel screen 1"});
    mBrowser.RefreshButtons();
    EXPECT_EQ(LayoutOf(mBrowser),
              (Layout{{"", 2, 0, 1}, {"P1", 42, 0, 1}, {"Oct", 0, 1, 1}, {"Chan", 0, 2, 2}}));
    EXPECT_EQ(mHardware.Take(), (Entries{"led 2=1", "led 3=2"})) << "the refresh sends only the changed LEDs";
    mBrowser.OnButton(3, true);
    mBrowser.RefreshButtons();
    EXPECT_TRUE(mHardware.Take().empty()) << "the mode already chosen changes nothing";

    EXPECT_TRUE(mBrowser.OnEncoderTurn(2, 0.0f));
    EXPECT_FALSE(mBrowser.OnEncoderClick(true));
    EXPECT_EQ(mHardware.Take(), Entries{"part channel 1 2"});
}

TEST_F(Tskm3BrowserTest, ThePartsRowsWrapByOneStepAndTheEditFlagMovesTheNote)
{
    struct Case
    {
        int32_t mRow;
        int32_t mSteps;
        int32_t mExpected;
    };
    const Case cases[] = {{3, 1, 0}, {0, -1, 3}, {1, 1, 2}, {2, 3, 5}, {0, -3, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mRow) + " + " + std::to_string(c.mSteps));
        InState(Tskm3Browser::kEditingParts);
        mHardware.mRow = c.mRow;
        EXPECT_TRUE(mBrowser.OnEncoderTurn(c.mSteps, 0.0f));
        EXPECT_EQ(mHardware.mRow, c.mExpected);
        EXPECT_EQ(mHardware.Take(), Entries{"parts screen row " + std::to_string(c.mExpected)});
        mBrowser.EnterBrowsingPresets();
    }
    InState(Tskm3Browser::kEditingParts);
    mHardware.mRow = 1;
    EXPECT_TRUE(mBrowser.OnEncoderClick(true));
    EXPECT_TRUE(mBrowser.OnEncoderClick(false));
    EXPECT_TRUE(mBrowser.OnEncoderTurn(-1, 0.0f));
    EXPECT_EQ(mHardware.Take(),
              (Entries{"parts screen row 1 editing", "multi part value -1", "parts screen row 1 editing"}));
    EXPECT_EQ(mHardware.mRow, 1) << "while editing the row stays";
}

TEST_F(Tskm3BrowserTest, ButtonsRefuseAnIndexOrLedStateThatDoesNotExist)
{
    Quenmar::Testing::EngineHostLogCapture log;
    InState(Tskm3Browser::kRemovePart2);
    const Layout before = LayoutOf(mBrowser);
    mBrowser.SetButton(4, false, "X", 1, 1, 1);
    mBrowser.SetButton(0, false, "X", 1, 1, 4);
    EXPECT_EQ(LayoutOf(mBrowser), before);
    EXPECT_TRUE(mHardware.Take().empty());
    EXPECT_EQ(log.Count("LED state 4 does not exist."), 1u);

    EXPECT_TRUE(mBrowser.OnEncoderTurn(1, 0.0f));
    EXPECT_TRUE(mBrowser.OnEncoderClick(true));
    EXPECT_TRUE(mHardware.Take().empty()) << "the removal prompt swallows the encoder";
    EXPECT_FALSE(mBrowser.IsPartEditState());
}
