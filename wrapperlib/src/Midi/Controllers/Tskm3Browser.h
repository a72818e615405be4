#pragma once

// The compact third-generation keyboard's preset browsing: a state machine
// over its four screen buttons (each with an LED and a label and icon drawn
// above it) and its encoder. The hardware output manager owns one for its
// whole life and consults it only while the compact keyboard is connected.
// Nothing reaches the keyboard before the first state change: the first
// layout only fills the button records. Message thread only.

#include "wrapperlib/src/Midi/Controllers/ITskm3Hardware.h"
#include "wrapperlib/src/Midi/HardwareOutput/ScreenPayload.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Quenmar::WrapperLib
{

class Tskm3Browser
{
public:
    enum StateId : int
    {
        kBrowsingPresets = 0,
        kBrowsingFilters = 1,
        kControllingPart = 2,
        kAddingOrReplacingPart = 3,
        kEditingParts = 4,
        kEditingPart1 = 5,
        kEditingPart2 = 6,
        kRemovePart2 = 7,
    };
    static constexpr size_t kButtonCount = 4;
    /// The LED values a button takes: off, lit, highlighted (and one more the parameter lists).
    static constexpr int32_t kLedOff = 0;
    static constexpr int32_t kLedLit = 1;
    static constexpr int32_t kLedHighlighted = 2;
    static constexpr int32_t kLedStates = 4;

    class State
    {
    public:
        explicit State(Tskm3Browser& browser) : mBrowser(browser) {}
        virtual ~State() = default;
        State(const State&) = delete;
        State& operator=(const State&) = delete;

        virtual int GetId() const = 0;
        virtual void OnEnter(State* previous) { (void)previous; }
        virtual void OnExit(State* next) { (void)next; }
        virtual bool OnEncoderClick(bool pressed)
        {
            (void)pressed;
            return false;
        }
        virtual bool OnEncoderTurn(int32_t steps, float fraction)
        {
            (void)steps;
            (void)fraction;
            return false;
        }
        virtual bool OnButton(int32_t button, bool pressed) = 0;
        /// Fills all four buttons and sends every LED.
        virtual void ShowButtons() = 0;
        /// Fills the buttons again before a screen is sent.
        virtual void RefreshButtons() { ShowButtons(); }
        virtual bool IsPartEditState() const { return false; }

    protected:
        Tskm3Browser& mBrowser;
    };
    class PresetPageState;
    class BrowsingPresetsState;
    class BrowsingFiltersState;
    class ControllingPartState;
    class AddingOrReplacingPartState;
    class EditingPartsState;
    class EditingPartState;
    class RemovePart2State;

    explicit Tskm3Browser(ITskm3Hardware& hardware);
    ~Tskm3Browser();
    Tskm3Browser(const Tskm3Browser&) = delete;
    Tskm3Browser& operator=(const Tskm3Browser&) = delete;

    /// Installs the state; always true.
    bool EnterState(std::unique_ptr<State> state);
    /// Each false, with nothing changed, when that state is already current or when the state
    /// being left asks for it while it exits.
    bool EnterBrowsingPresets();
    bool EnterBrowsingFilters();
    bool EnterControllingPart();
    bool EnterAddingOrReplacingPart();
    bool EnterEditingParts();
    bool EnterEditingPart(int32_t part);
    bool EnterRemovePart2();

    /// The one writer of a button with its LED: an index above 3 is ignored, an LED state that
    /// does not exist is logged and leaves the button as it was.
    void SetButton(size_t index, bool onlyIfChanged, const std::string& label, uint16_t icon, int32_t value,
                   int32_t ledState);

    void ShowPresetButtons(bool onlyIfChanged);
    void ShowFilterButtons();
    void ShowPartsButtons();
    void ShowPartButtons(int32_t part, int32_t mode, bool onlyIfChanged);
    void ShowRemovePartButtons();

    State& GetState() const { return *mCurrent; }
    int GetId() const { return mCurrent->GetId(); }
    bool IsPartEditState() const { return mCurrent->IsPartEditState(); }
    const std::array<HardwareOutput::ScreenButton, kButtonCount>& GetButtons() const { return mButtons; }
    bool IsStarted() const { return mStarted; }
    ITskm3Hardware& GetHardware() const { return mHardware; }

    bool OnButton(int32_t button, bool pressed) { return mCurrent->OnButton(button, pressed); }
    bool OnEncoderClick(bool pressed) { return mCurrent->OnEncoderClick(pressed); }
    bool OnEncoderTurn(int32_t steps, float fraction) { return mCurrent->OnEncoderTurn(steps, fraction); }
    void RefreshButtons() { mCurrent->RefreshButtons(); }

private:
    /// A button written without the comparison of SetButton: its LED is sent (once started) when
    /// always is set or it differs from the stored one.
    void WriteButton(size_t index, bool always, const std::string& label, uint16_t icon, int32_t ledState);
    /// Installs a new Page unless the state id is already current.
    template <class Page, class... Args> bool EnterOnce(int id, Args... args);
    bool IsCurrent(int id) const { return mStarted && mCurrent != nullptr && mCurrent->GetId() == id; }

    ITskm3Hardware& mHardware;
    bool mStarted = false;
    /// The state left is running its exit.
    bool mLeaving = false;
    std::unique_ptr<State> mCurrent;
    std::unique_ptr<State> mPrevious;
    std::array<HardwareOutput::ScreenButton, kButtonCount> mButtons;
};

} // namespace Quenmar::WrapperLib
