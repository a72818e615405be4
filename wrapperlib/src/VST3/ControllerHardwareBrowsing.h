#pragma once

#include "wrapperlib/src/VST3/ControllerHardwareBrowsingPorts.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"
#include "wrapperlib/src/VST3/ControllerMessagesPorts.h"
#include "wrapperlib/src/VST3/ControllerHardwareRoutingPorts.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quenmar::JuceQuenmarLib
{
class PresetBrowserController;
}

namespace Quenmar::WrapperLib
{

/// What the maker's controller keyboards do to the instance through the
/// front end: walking and applying the preset browser's filters, and the
/// part edits of their part pages. The keyboards reach these through reserved
/// parameters (the routing) and through the hardware output manager's hooks.
///
/// Before the preset browser exists every browsing step does nothing: a
/// keyboard turn is a parameter change of the host, and nothing may be thrown
/// back into it. The part edits need the parts' reserved parameters; an
/// instrument that declares none of them has no part to edit.
///
/// Threads: the message thread.
class ControllerHardwareBrowsing : public IMidiBrowsingKeys,
                                   public IHardwareBrowsingActions,
                                   public IMessagesHardwareBrowsing,
                                   public IRoutedBrowsing
{
public:
    /// The long presses are timed by the instance's message timers.
    explicit ControllerHardwareBrowsing(const HardwareBrowsingPorts& ports);
    ControllerHardwareBrowsing(const ControllerHardwareBrowsing&) = delete;
    ControllerHardwareBrowsing& operator=(const ControllerHardwareBrowsing&) = delete;

    /// Readies the browser for a keyboard's step: its start-up filling over and its list
    /// activated, since the filter lists follow the database only from that activation on (a
    /// browser panel that was never shown has not activated it).
    static void PrepareBrowser(JuceQuenmarLib::PresetBrowserController& browser);

    /// True when a browsing change of that source is not the keyboard's: the
    /// preset browser's own veto, else every source but the host, a learned
    /// MIDI assignment and a mapping assignment.
    bool IsHardwareBrowseChangeIgnored(int source) const override;
    /// Moves the filter walk by the encoder amount and shows where it went.
    void BrowseFilterFromHardware(int32_t steps, float fraction, bool fromEncoder) override;
    /// The release of the filter button enters the highlighted filter entry.
    void ValidateFilterFromHardware(bool pressed) override;
    /// Loads the preset the encoder amount away and says its name.
    void BrowsePresetFromHardware(int32_t steps, float fraction) override;
    /// The release of the preset button loads the selection, unless the press was held long
    /// enough to like the preset instead (the validate long-press timer).
    void ValidatePresetFromHardware(bool pressed) override;
    /// Likes or unlikes the selected preset and shows it on the keyboard. fromTimer: the
    /// validate button is still held, and its release must not load.
    void OnValidateLongPress(bool fromTimer) override;
    /// Shows where the browser stands on the keyboard's screen.
    void ShowBrowserStateOnHardware() override;
    /// A browser panel that is not on screen does not follow the keyboard's browsing by itself:
    /// its list is refreshed once the message loop is free.
    void RefreshHiddenBrowserView();

    /// The keyboard's shift button: while held, the preset encoder and the previous/next buttons
    /// of the keyboards that choose their filtering mode step filters instead of presets.
    void SetShiftHeld(bool held) override { mShiftHeld = held; }
    bool IsShiftHeld() const override { return mShiftHeld; }
    bool IsValidateLongPressed() const { return mValidateLongPressed; }

    /// The keyboard's part button: a short press steps the controlled part, a press held for the
    /// part-button timer edits the parts of a two-part multi (the compact keyboard) instead.
    void OnPartButton(bool pressed) override;
    /// The part-button timer fired while the button is held.
    void OnPartButtonLongPress() override;
    /// Steps the part the keyboard controls: none, part 1, part 2 in turn.
    void CycleControlledPart();

    /// Part 1 or 2: octave (transpose false) or transpose moves by delta steps.
    void StepPartTransposeOrOctave(int32_t part, int32_t delta, bool transpose) override;
    /// Part 1 or 2: the MIDI channel moves by delta entries, clamped to its list.
    void StepPartMidiChannel(int32_t part, int32_t delta) override;
    void OpenPresetBrowser() override { mPorts.mHost.OpenPresetBrowser(); }
    /// The key-range bound edited on the keyboard moves by delta notes.
    void StepPartKeyRange(int32_t delta) override;
    /// The entry of the parameter's value list its value falls on, and the list's size.
    std::pair<size_t, size_t> ValueIndex(ParamId id) const override;

private:
    /// The part the keyboard browses for (not on the compact keyboard) holds that preset already.
    bool PartAlreadyHolds(const JuceQuenmarLib::PresetDataId& selected) const;
    /// Slot 0's reserved parameter of that name (none: the instrument does not declare it).
    std::optional<ParamId> ReservedParam(const std::string& name) const;
    /// Moves a discrete parameter by delta entries, clamped to its list.
    void StepValueIndex(ParamId id, int32_t delta);

    /// The preset manager's browser (none before the preset manager is made).
    JuceQuenmarLib::PresetBrowserController* Browser() const;

    HardwareBrowsingPorts mPorts;
    bool mShiftHeld = false;
    /// Set when the validate button was held for the long press; its release then loads nothing.
    bool mValidateLongPressed = false;
    /// Set when the part button was held for the long press; cleared by its release.
    bool mPartLongPressed = false;
};

} // namespace Quenmar::WrapperLib
