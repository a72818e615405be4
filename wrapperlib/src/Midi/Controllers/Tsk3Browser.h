#pragma once

// The root of the third-generation keyboard's screens: six browsing states,
// the keyboard's global colour (following the part played or edited), the
// keyboard's shortcut slots and the browser-wide reactions to its events.
// This instrument plays one part: no part is ever being loaded, so the part
// colours appear only for presets of two parts. Message thread only.

#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quenmar::WrapperLib
{

class Tsk3Browser : public MidiControllerBrowser
{
public:
    enum State : int64_t
    {
        kBrowsingPresets = 0,
        kBrowsingFilters = 1,
        kSwappingPart = 2,
        kRemovingPart2 = 3,
        kKeyboardSettings = 4,
        kEditPreset = 5,
        kStateCount = 6,
    };
    static constexpr int kFilterCategoryCount = 6;
    static constexpr int kKeyboardButtonCount = 8;

    static constexpr uint32_t kPart1Colour = 0xffff792fu;
    static constexpr uint32_t kPart2Colour = 0xff2aff86u;
    static constexpr uint32_t kNeutralColour = 0xff00bcfau;
    static constexpr uint32_t kNoColour = 0xffffffffu;

    Tsk3Browser(std::string name, OutputHWManager& manager);

    bool HandleControllerEvent(const ControllerEvent& event) override;
    int64_t GetState() const override { return mState; }
    void SetState(int64_t state, bool fromHistory) override;
    int64_t GetStateCount() const override { return kStateCount; }
    void OnControlledSlotChanged(int slot) override;
    uint32_t GetColor(int kind) const override;
    void RequestState0() override { SetState(kBrowsingPresets, false); }
    void RequestState2() override { SetState(kSwappingPart, false); }
    void RequestState3() override { SetState(kRemovingPart2, false); }
    void RequestState4() override { SetState(kKeyboardSettings, false); }
    void RequestState5() override { SetState(kEditPreset, false); }
    void SetHotswappedSlot(int slot) override;
    bool AcceptsPresetUpdate() const override;
    /// Forced (or during a state change): the keyboard's eight buttons are cleared.
    void RefreshController(bool force) override;
    void OnStateChanging(int64_t from, int64_t to, bool fromHistory) override;
    void OnStateEntered(int64_t to) override;
    void OnPresetInfo(const JuceQuenmarLib::PresetDataId& preset) override;
    /// Sends the colour of the current state when it changed.
    void UpdateGlobalColor();

    int GetFilterCategory() const { return mFilterCategory; }
    /// The preset saved when a part swap started, reloaded when the swap is undone.
    const std::string& GetPendingPresetPath() const { return mPendingPresetPath; }
    uint32_t GetLastSentColour() const { return mLastSentColour; }

private:
    void RegisterOwnSlots();
    bool IsShownPresetMulti() const;
    void SendMessage(const std::vector<uint8_t>& bytes);
    void PartShortcutPressed(int part, int value);
    /// The part of a multi preset being loaded (0: the whole preset).
    int CurrentPart() const;
    /// The colour of part 1 or 2; none for any other number.
    static std::optional<uint32_t> PartColour(int part);
    void LeaveSwappingPart(int64_t to, bool fromHistory);
    /// The part swap may be undone: the preset as it is now is kept in a file of its own.
    void SavePresetBeforeSwap();

    int64_t mState = kBrowsingPresets;
    int64_t mEnteringState = kStateCount;
    int mFilterCategory = 0;
    uint32_t mSlotColour = kNoColour;
    uint32_t mKeyboardSettingsColour = kPart1Colour;
    uint32_t mEditPresetColour = kPart1Colour;
    uint32_t mLastSentColour = kNeutralColour;
    int mSavedPart = 0;
    std::string mPendingPresetPath;
};

} // namespace Quenmar::WrapperLib
