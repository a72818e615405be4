#include "wrapperlib/src/Midi/Controllers/Tskm3Browser.h"

#include "log/CLog.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kMidi = "midi";

/// Icon ids of the keyboard's own icon set.
namespace Icon
{
constexpr uint16_t kNone = 0;
constexpr uint16_t kBack = 2;
constexpr uint16_t kSinglePart = 10;
constexpr uint16_t kLiked = 28;
constexpr uint16_t kNotLiked = 29;
constexpr uint16_t kPartList = 39;
constexpr uint16_t kPart = 42;
constexpr uint16_t kNext = 57;
constexpr uint16_t kPrevious = 58;
constexpr uint16_t kFilterPrevious = 59;
constexpr uint16_t kFilterNext = 60;
constexpr uint16_t kPartOfMulti = 61;
} // namespace Icon

/// A part's setting the encoder changes.
constexpr int32_t kModeOctave = 0;
constexpr int32_t kModeMidiChannel = 1;
/// The key-range screen's rows: both parts' low and high notes.
constexpr int32_t kPartsRows = 4;

std::string PartLabel(int32_t part)
{
    return "P" + std::to_string(part);
}

/// Relative select: the highlight moves and the preset loads after a pause.
void SelectRelative(ITskm3Hardware& hardware, int32_t steps)
{
    hardware.BrowsePresetRelative(steps, 0.0f, true);
}

/// What each of a page's four buttons does when pressed, left to right.
using ButtonActions = std::array<std::function<void()>, Tskm3Browser::kButtonCount>;

/// Every page takes presses only: a release is consumed by no page, and a
/// button the keyboard does not have is taken and does nothing.
bool RunButton(int32_t button, bool pressed, const ButtonActions& actions)
{
    if (!pressed)
        return false;
    if (button >= 0 && static_cast<size_t>(button) < actions.size() && actions[static_cast<size_t>(button)])
        actions[static_cast<size_t>(button)]();
    return true;
}
} // namespace

// ---- The states ---------------------------------------------------------------------------------

/// The pages over the preset list: "Types" opens the filters, the arrows step
/// the highlighted preset; only the second button and the entry differ.
class Tskm3Browser::PresetPageState : public State
{
public:
    using State::State;
    bool OnButton(int32_t button, bool pressed) override
    {
        ITskm3Hardware& hardware = mBrowser.GetHardware();
        return RunButton(button, pressed,
                         {[this] { mBrowser.EnterBrowsingFilters(); }, [this] { OnSecondButton(); },
                          [&hardware] { SelectRelative(hardware, -1); },
                          [&hardware] { SelectRelative(hardware, 1); }});
    }
    void ShowButtons() override { mBrowser.ShowPresetButtons(false); }

protected:
    virtual void OnSecondButton() = 0;
};

class Tskm3Browser::BrowsingPresetsState : public PresetPageState
{
public:
    using PresetPageState::PresetPageState;
    int GetId() const override { return kBrowsingPresets; }
    void OnEnter(State* previous) override
    {
        if (previous == nullptr || previous->GetId() != kAddingOrReplacingPart)
            mBrowser.GetHardware().ShowHighlightedPreset();
    }
    void RefreshButtons() override { mBrowser.ShowPresetButtons(true); }

protected:
    void OnSecondButton() override { mBrowser.GetHardware().ToggleCurrentPresetLike(); }
};

class Tskm3Browser::BrowsingFiltersState : public State
{
public:
    using State::State;
    int GetId() const override { return kBrowsingFilters; }
    void OnEnter(State*) override { mBrowser.GetHardware().SetFilterBrowsing(true); }
    void OnExit(State*) override
    {
        ITskm3Hardware& hardware = mBrowser.GetHardware();
        if (!mConfirmed)
            hardware.OnHardwareValidateFilter(false);
        hardware.SetFilterBrowsing(false);
    }
    bool OnEncoderClick(bool pressed) override
    {
        mBrowser.GetHardware().OnHardwareValidateFilter(pressed);
        return true;
    }
    bool OnEncoderTurn(int32_t steps, float fraction) override
    {
        mBrowser.GetHardware().OnHardwareBrowseFilter(steps, fraction);
        return true;
    }
    bool OnButton(int32_t button, bool pressed) override
    {
        ITskm3Hardware& hardware = mBrowser.GetHardware();
        return RunButton(button, pressed,
                         {[this, &hardware]
                          {
                              mConfirmed = true;
                              hardware.ValidateFilterFromHardware();
                          },
                          [this] { BackToPresets(); }, [&hardware] { hardware.StepFilterItem(-1); },
                          [&hardware] { hardware.StepFilterItem(1); }});
    }
    void ShowButtons() override { mBrowser.ShowFilterButtons(); }
    bool IsConfirmed() const { return mConfirmed; }

private:
    void BackToPresets()
    {
        mConfirmed = false;
        // Without the preset browser there is no part to go back to.
        const std::optional<int32_t> part = mBrowser.GetHardware().GetLoadingPart();
        if (!part)
            return;
        if (*part != 0)
            mBrowser.EnterAddingOrReplacingPart();
        else
            mBrowser.EnterBrowsingPresets();
    }

    bool mConfirmed = false;
};

class Tskm3Browser::ControllingPartState : public PresetPageState
{
public:
    using PresetPageState::PresetPageState;
    int GetId() const override { return kControllingPart; }

protected:
    void OnSecondButton() override { mBrowser.EnterAddingOrReplacingPart(); }
};

class Tskm3Browser::AddingOrReplacingPartState : public PresetPageState
{
public:
    using PresetPageState::PresetPageState;
    int GetId() const override { return kAddingOrReplacingPart; }
    void OnEnter(State*) override
    {
        ITskm3Hardware& hardware = mBrowser.GetHardware();
        // The manager's part selection follows the preset manager's while no part is loading.
        if (hardware.GetLoadingPart().value_or(0) == 0)
            hardware.SetControlledPart(hardware.GetControlledPart());
        hardware.ShowPresetAgain();
    }
    void OnExit(State* next) override
    {
        if (next == nullptr || next->GetId() != kBrowsingFilters)
            mBrowser.GetHardware().ResetControlledPart();
    }
    bool IsPartEditState() const override { return true; }

protected:
    void OnSecondButton() override { mBrowser.EnterBrowsingPresets(); }
};

class Tskm3Browser::EditingPartsState : public State
{
public:
    using State::State;
    int GetId() const override { return kEditingParts; }
    void OnEnter(State*) override { mBrowser.GetHardware().ShowPartsScreen(); }
    bool OnEncoderClick(bool pressed) override
    {
        if (pressed)
        {
            ITskm3Hardware& hardware = mBrowser.GetHardware();
            hardware.SetPartsEditing(!hardware.IsPartsEditing());
            hardware.ShowPartsScreen();
        }
        return true;
    }
    bool OnEncoderTurn(int32_t steps, float) override
    {
        ITskm3Hardware& hardware = mBrowser.GetHardware();
        if (hardware.IsPartsEditing())
        {
            hardware.ChangeMultiPartValue(steps);
        }
        else
        {
            int32_t row = hardware.GetPartsRow() + steps;
            // The rows wrap by one step; a larger jump past the end is left to the screen.
            if (row < 0)
                row = kPartsRows - 1;
            else if (row == kPartsRows)
                row = 0;
            hardware.SetPartsRow(row);
        }
        hardware.ShowPartsScreen();
        return true;
    }
    bool OnButton(int32_t button, bool pressed) override
    {
        return RunButton(button, pressed,
                         {[this] { mBrowser.EnterBrowsingPresets(); },
                          [this] { mBrowser.EnterEditingPart(1); }, [this] { mBrowser.EnterEditingPart(2); },
                          [this] { mBrowser.EnterRemovePart2(); }});
    }
    void ShowButtons() override { mBrowser.ShowPartsButtons(); }
    bool IsPartEditState() const override { return true; }
};

class Tskm3Browser::EditingPartState : public State
{
public:
    EditingPartState(Tskm3Browser& browser, int32_t part) : State(browser), mPart(part) {}
    int GetId() const override { return mPart == 1 ? kEditingPart1 : kEditingPart2; }
    void OnEnter(State*) override { ShowSetting(); }
    void OnExit(State*) override { mBrowser.GetHardware().EndPartSelection(); }
    bool OnEncoderTurn(int32_t steps, float) override
    {
        ITskm3Hardware& hardware = mBrowser.GetHardware();
        if (mMode == kModeOctave)
        {
            hardware.ChangePartOctave(mPart, steps);
            hardware.ShowPartOctave(mPart);
            return true;
        }
        if (mMode == kModeMidiChannel)
        {
            // The channel's change shows its own screen.
            hardware.ChangePartMidiChannel(mPart, steps);
            return true;
        }
        return false;
    }
    bool OnButton(int32_t button, bool pressed) override
    {
        return RunButton(button, pressed,
                         {[this] { mBrowser.EnterEditingParts(); },
                          [this]
                          {
                              mBrowser.GetHardware().SetControlledPart(mPart);
                              mBrowser.EnterAddingOrReplacingPart();
                          },
                          [this] { SwitchMode(kModeOctave); }, [this] { SwitchMode(kModeMidiChannel); }});
    }
    void ShowButtons() override { mBrowser.ShowPartButtons(mPart, mMode, false); }
    void RefreshButtons() override { mBrowser.ShowPartButtons(mPart, mMode, true); }
    bool IsPartEditState() const override { return true; }
    int32_t GetMode() const { return mMode; }

private:
    void SwitchMode(int32_t mode)
    {
        if (mMode == mode)
            return;
        mMode = mode;
        ShowSetting();
    }
    void ShowSetting()
    {
        if (mMode == kModeOctave)
            mBrowser.GetHardware().ShowPartOctave(mPart);
        else
            mBrowser.GetHardware().ShowPartMidiChannel(mPart);
    }

    int32_t mPart;
    int32_t mMode = kModeOctave;
};

class Tskm3Browser::RemovePart2State : public State
{
public:
    using State::State;
    int GetId() const override { return kRemovePart2; }
    void OnEnter(State*) override { mBrowser.GetHardware().ShowRemovePart2(); }
    bool OnEncoderClick(bool) override { return true; }
    bool OnEncoderTurn(int32_t, float) override { return true; }
    bool OnButton(int32_t button, bool pressed) override
    {
        return RunButton(button, pressed,
                         {[this] { mBrowser.EnterEditingParts(); },
                          [this]
                          {
                              mBrowser.GetHardware().RemoveSlotOnCurrentPreset(2);
                              mBrowser.EnterBrowsingPresets();
                          },
                          {},
                          {}});
    }
    void ShowButtons() override { mBrowser.ShowRemovePartButtons(); }
};

// ---- The browser --------------------------------------------------------------------------------

Tskm3Browser::Tskm3Browser(ITskm3Hardware& hardware) : mHardware(hardware)
{
    EnterBrowsingPresets();
}

Tskm3Browser::~Tskm3Browser() = default;

bool Tskm3Browser::EnterState(std::unique_ptr<State> state)
{
    if (mStarted)
        mPrevious = std::move(mCurrent);
    mCurrent = std::move(state);
    if (mStarted)
    {
        if (mPrevious != nullptr)
        {
            const juce::ScopedValueSetter<bool> leaving(mLeaving, true);
            mPrevious->OnExit(mCurrent.get());
        }
        mCurrent->OnEnter(mPrevious.get());
    }
    mCurrent->ShowButtons();
    mStarted = true;
    return true;
}

template <class Page, class... Args> bool Tskm3Browser::EnterOnce(int id, Args... args)
{
    // The state being left may ask for a state on its way out (the manager leaving the filter walk
    // goes back to the presets): the change under way has chosen its state already.
    return !mLeaving && !IsCurrent(id) && EnterState(std::make_unique<Page>(*this, args...));
}

bool Tskm3Browser::EnterBrowsingPresets()
{
    return EnterOnce<BrowsingPresetsState>(kBrowsingPresets);
}

bool Tskm3Browser::EnterBrowsingFilters()
{
    return EnterOnce<BrowsingFiltersState>(kBrowsingFilters);
}

bool Tskm3Browser::EnterControllingPart()
{
    return EnterOnce<ControllingPartState>(kControllingPart);
}

bool Tskm3Browser::EnterAddingOrReplacingPart()
{
    return EnterOnce<AddingOrReplacingPartState>(kAddingOrReplacingPart);
}

bool Tskm3Browser::EnterEditingParts()
{
    return EnterOnce<EditingPartsState>(kEditingParts);
}

bool Tskm3Browser::EnterEditingPart(int32_t part)
{
    const int32_t which = part == 1 ? 1 : 2;
    return EnterOnce<EditingPartState>(which == 1 ? kEditingPart1 : kEditingPart2, which);
}

bool Tskm3Browser::EnterRemovePart2()
{
    return EnterOnce<RemovePart2State>(kRemovePart2);
}

// ---- Buttons ------------------------------------------------------------------------------------

void Tskm3Browser::SetButton(size_t index, bool onlyIfChanged, const std::string& label, uint16_t icon,
                             int32_t value, int32_t ledState)
{
    if (index >= kButtonCount)
        return;
    if (ledState < 0 || ledState >= kLedStates)
    {
        CLog::GetInstance().Log(kMidi, LogLevel::Error, "LED state ", ledState, " does not exist.");
        return;
    }
    HardwareOutput::ScreenButton& button = mButtons[index];
    button.mLabel = label;
    button.mIconId = icon;
    button.mValue = value;
    if (mStarted && (!onlyIfChanged || button.mLedState != ledState))
        mHardware.SetHardwareScreenButtonLEDState(static_cast<int32_t>(index), ledState);
    button.mLedState = ledState;
}

void Tskm3Browser::WriteButton(size_t index, bool always, const std::string& label, uint16_t icon,
                               int32_t ledState)
{
    // A value of 0 goes with every fixed layout.
    SetButton(index, !always, label, icon, 0, ledState);
}

void Tskm3Browser::ShowPresetButtons(bool onlyIfChanged)
{
    const std::optional<int32_t> loadingPart = mHardware.GetLoadingPart();
    // Before the preset browser exists the buttons keep what they show.
    if (!loadingPart)
        return;
    const int32_t part = *loadingPart;
    const bool playing = mHardware.IsPlaylistPlaying();
    const JuceQuenmarLib::PresetDataId preset = mHardware.GetLoadedPresetId();
    const int32_t controlled = mHardware.GetControlledPart();
    const bool always = !onlyIfChanged;

    if (part == 0 && preset.IsTwoPartMulti() && controlled != 0)
        WriteButton(1, always, PartLabel(controlled), Icon::kPart, kLedLit);
    else if (part == 0 && playing)
        WriteButton(1, always, "", Icon::kNone, kLedOff);
    else if (part == 0)
    {
        const bool liked = mHardware.IsCurrentEntryLiked();
        SetButton(1, onlyIfChanged, "", liked ? Icon::kLiked : Icon::kNotLiked, 0,
                  liked ? kLedHighlighted : kLedLit);
    }
    else if (preset.mInstrumentPart1 != 0 && preset.mInstrumentPart2 != 0)
        WriteButton(1, always, PartLabel(part), Icon::kPartOfMulti, kLedLit);
    else
        WriteButton(1, always, "", Icon::kSinglePart, kLedLit);

    if (playing)
        WriteButton(0, always, "", Icon::kNone, kLedOff);
    else
        WriteButton(0, always, "Types", Icon::kNone, kLedLit);
    WriteButton(2, true, "", Icon::kPrevious, kLedLit);
    WriteButton(3, true, "", Icon::kNext, kLedLit);
}

void Tskm3Browser::ShowFilterButtons()
{
    WriteButton(0, true, "", Icon::kBack, kLedLit);
    WriteButton(1, true, "", Icon::kPartOfMulti, kLedLit);
    WriteButton(2, true, "", Icon::kFilterPrevious, kLedLit);
    WriteButton(3, true, "", Icon::kFilterNext, kLedLit);
}

void Tskm3Browser::ShowPartsButtons()
{
    WriteButton(0, true, "", Icon::kBack, kLedLit);
    WriteButton(1, true, PartLabel(1), Icon::kPartList, kLedLit);
    WriteButton(2, true, PartLabel(2), Icon::kPartList, kLedLit);
    WriteButton(3, true, PartLabel(2), Icon::kSinglePart, kLedLit);
}

void Tskm3Browser::ShowPartButtons(int32_t part, int32_t mode, bool onlyIfChanged)
{
    if (!onlyIfChanged)
    {
        WriteButton(0, true, "", Icon::kBack, kLedLit);
        WriteButton(1, true, PartLabel(part), Icon::kPart, kLedLit);
    }
    // The selected setting shows value and LED 2, the other one 1.
    const int32_t octave = mode == kModeOctave ? kLedHighlighted : kLedLit;
    const int32_t channel = mode == kModeMidiChannel ? kLedHighlighted : kLedLit;
    SetButton(2, onlyIfChanged, "Oct", Icon::kNone, octave, octave);
    SetButton(3, onlyIfChanged, "Chan", Icon::kNone, channel, channel);
}

void Tskm3Browser::ShowRemovePartButtons()
{
    WriteButton(0, true, "No", Icon::kNone, kLedLit);
    WriteButton(1, true, "Yes", Icon::kNone, kLedLit);
    WriteButton(2, true, "", Icon::kNone, kLedOff);
    WriteButton(3, true, "", Icon::kNone, kLedOff);
}

} // namespace Quenmar::WrapperLib
