#pragma once

// What the compact keyboard's browsing states ask of the hardware output
// manager: the preset side's answers, the keyboard's screens and LEDs, and
// the plug-in controller's edits that the keyboard's buttons and encoder
// trigger. The manager implements it; the tests drive the states through a
// fake. Message thread only.

#include "Preset/PresetDataId.h"

#include <cstdint>
#include <optional>

namespace Quenmar::WrapperLib
{

class ITskm3Hardware
{
public:
    virtual ~ITskm3Hardware() = default;

    // ---- The preset side -----------------------------------------------------------------------
    /// The part the preset browser loads the next preset into (0: the whole preset, 1 or 2);
    /// empty before the preset browser exists, and the caller then does nothing.
    virtual std::optional<int32_t> GetLoadingPart() const = 0;
    virtual bool IsPlaylistPlaying() const = 0;
    /// The like mark of the preset browser's current entry.
    virtual bool IsCurrentEntryLiked() const = 0;
    /// The loaded preset's identity (an empty one without a preset manager).
    virtual JuceQuenmarLib::PresetDataId GetLoadedPresetId() const = 0;
    /// The part the keyboard's controls drive: 0 both, 1 or 2.
    virtual int32_t GetControlledPart() const = 0;

    // ---- Screens, LEDs and browsing -----------------------------------------------------------
    virtual void SetHardwareScreenButtonLEDState(int32_t button, int32_t state) = 0;
    virtual void ShowHighlightedPreset() = 0;
    virtual void BrowsePresetRelative(int32_t steps, float fraction, bool load) = 0;
    virtual void SetFilterBrowsing(bool on) = 0;
    virtual bool ValidateFilterFromHardware() = 0;
    /// The preset browser's filter walk moves the steps and the screen shows the item reached.
    virtual void StepFilterItem(int32_t steps) = 0;
    virtual void SetControlledPart(int32_t part) = 0;
    virtual void ResetControlledPart() = 0;
    /// The shown preset again, with the save LED following the loaded preset's edited mark.
    virtual void ShowPresetAgain() = 0;
    virtual void ShowPartsScreen() = 0;
    virtual bool IsPartsEditing() const = 0;
    virtual void SetPartsEditing(bool editing) = 0;
    virtual int32_t GetPartsRow() const = 0;
    virtual void SetPartsRow(int32_t row) = 0;
    virtual void ShowPartOctave(int32_t part) = 0;
    virtual void ShowPartMidiChannel(int32_t part) = 0;
    virtual void ShowRemovePart2() = 0;
    virtual void RemoveSlotOnCurrentPreset(int32_t slot) = 0;
    /// The preset browser's part selection ends.
    virtual void EndPartSelection() = 0;

    // ---- The plug-in controller's edits ---------------------------------------------------------
    virtual void ToggleCurrentPresetLike() = 0;
    virtual void OnHardwareValidateFilter(bool pressed) = 0;
    virtual void OnHardwareBrowseFilter(int32_t steps, float fraction) = 0;
    /// Moves the row selected on the key-range screen (rows 0 to 3: the parts' low and high notes).
    virtual void ChangeMultiPartValue(int32_t steps) = 0;
    virtual void ChangePartOctave(int32_t part, int32_t steps) = 0;
    virtual void ChangePartMidiChannel(int32_t part, int32_t steps) = 0;
};

} // namespace Quenmar::WrapperLib
