#include "wrapperlib/src/VST3/ControllerHardwareBrowsing.h"

#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/Controllers/Tskm3Browser.h"

#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Subvisitable.h"
#include "encoding/Accessibility.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kUsageCategory = "HW";
constexpr int kUsageRevision = 1;

/// How long the validate button is held before the press likes the preset instead of loading it.
constexpr int kLongPressMs = 1000;
constexpr int kLongPressTimer = BaseControllerMessageListener::kValidateLongPressTimer;
constexpr int kPartButtonTimer = BaseControllerMessageListener::kPartButtonTimer;
/// The controlled part: none, part 1, part 2.
constexpr uint32_t kControlledParts = 3;
/// "MapControllerTab" holds the controlled part in thirds.
constexpr float kControllerTabStep = 0.33333334f;

/// The sources a keyboard's browsing arrives with: the host, the keyboard through its learned MIDI
/// assignment, and the mapping assignments of the keyboard's screens. The instance's own
/// re-centring of an encoder parameter is no turn.
constexpr std::array<int, 3> kBrowseSources = {OriginCode(ChangeOrigin::kHost),
                                               OriginCode(ChangeOrigin::kMidiLearn),
                                               OriginCode(ChangeOrigin::kMappingAssign)};

/// The key-range bounds in the order of the keyboard's key-range rows.
constexpr std::array<const char*, 4> kKeyRangeParams = {"Slot1_LowNote", "Slot1_HighNote", "Slot2_LowNote",
                                                        "Slot2_HighNote"};

bool IsPart(int32_t part)
{
    return part == 1 || part == 2;
}

std::string PartParamName(int32_t part, const char* setting)
{
    return "Slot" + std::to_string(part) + "_" + setting;
}
} // namespace

ControllerHardwareBrowsing::ControllerHardwareBrowsing(const HardwareBrowsingPorts& ports) : mPorts(ports) {}

JuceQuenmarLib::PresetBrowserController* ControllerHardwareBrowsing::Browser() const
{
    JuceQuenmarLib::PresetManager* presets = mPorts.mServices.GetMidiPresetManager();
    return presets != nullptr ? presets->GetPresetBrowserController() : nullptr;
}

void ControllerHardwareBrowsing::PrepareBrowser(JuceQuenmarLib::PresetBrowserController& browser)
{
    browser.WaitForPopulation();
    browser.ActivateList();
}

bool ControllerHardwareBrowsing::IsHardwareBrowseChangeIgnored(int source) const
{
    if (const JuceQuenmarLib::PresetBrowserController* browser = Browser())
        if (browser->IsHardwareBrowseChangeIgnored(source))
            return true;
    return std::find(kBrowseSources.begin(), kBrowseSources.end(), source) == kBrowseSources.end();
}

void ControllerHardwareBrowsing::BrowseFilterFromHardware(int32_t steps, float fraction, bool fromEncoder)
{
    JuceQuenmarLib::PresetBrowserController* browser = Browser();
    if (browser == nullptr || (steps == 0 && fraction == 0.0f))
        return;
    PrepareBrowser(*browser);
    mPorts.mHost.ReportUsageEvent(kUsageCategory, "Browse Filter", kUsageRevision);
    const JuceQuenmarLib::HardwareBrowseDisplay display =
        browser->HardwareBrowseTurn({steps, fraction}, fromEncoder);
    if (OutputHWManager* hardware = mPorts.mServices.GetMidiHardwareManager())
        hardware->ShowFilterItem(display);
}

void ControllerHardwareBrowsing::ValidateFilterFromHardware(bool pressed)
{
    JuceQuenmarLib::PresetBrowserController* browser = Browser();
    if (browser == nullptr)
        return;
    PrepareBrowser(*browser);
    // The release validates: the press only starts the hold that likes the highlighted preset.
    mPorts.mTimers.SwitchTimer(kLongPressTimer, pressed, kLongPressMs);
    if (pressed)
        return;
    // After a hold that liked the preset the release is no validate, as for the preset button, and
    // the next press of either button starts afresh.
    if (std::exchange(mValidateLongPressed, false))
        return;
    mPorts.mHost.ReportUsageEvent(kUsageCategory, "Validate Filter", kUsageRevision);
    const JuceQuenmarLib::HardwareBrowseDisplay display = browser->HardwareBrowsePush(true);
    browser->AnnounceBrowsing(display);
    if (OutputHWManager* hardware = mPorts.mServices.GetMidiHardwareManager())
        hardware->ShowFilterItem(display);
}

void ControllerHardwareBrowsing::BrowsePresetFromHardware(int32_t steps, float fraction)
{
    JuceQuenmarLib::PresetBrowserController* browser = Browser();
    if (browser == nullptr)
        return;
    PrepareBrowser(*browser);
    if (steps == 0 && fraction == 0.0f)
        return;
    mPorts.mHost.ReportUsageEvent(kUsageCategory, "Browse Preset", kUsageRevision);
    const JuceQuenmarLib::PresetDataId target = browser->GetRelativePreset(steps, fraction);
    if (browser->IsPlaylistModeActive())
    {
        browser->LoadSelectedPreset();
    }
    else if (!target.mName.empty())
    {
        browser->LoadSelectedPreset();
        browser->AnnouncePresetBrowsing(target.mName);
    }
    RefreshHiddenBrowserView();
}

void ControllerHardwareBrowsing::ValidatePresetFromHardware(bool pressed)
{
    JuceQuenmarLib::PresetBrowserController* browser = Browser();
    if (browser == nullptr)
        return;
    PrepareBrowser(*browser);
    browser->SetHardwareButtonHeld(JuceQuenmarLib::HardwareButton::kValidate, pressed);
    mPorts.mTimers.SwitchTimer(kLongPressTimer, pressed, kLongPressMs);
    if (pressed)
    {
        // A playlist's entry plays from the press: a song is not held back to the release.
        if (browser->IsPlaylistModeActive())
            browser->LoadSelectedPreset();
        return;
    }
    if (std::exchange(mValidateLongPressed, false))
        return;
    mPorts.mHost.ReportUsageEvent(kUsageCategory, "Validate Preset", kUsageRevision);
    const JuceQuenmarLib::PresetDataId selected = browser->GetSelectedPresetId();
    if (PartAlreadyHolds(selected))
        mPorts.mServices.GetMidiHardwareManager()->ShowCurrentPreset(true);
    else
        browser->LoadSelectedPreset();
    AnnounceForAccessibility("Load " + selected.mName);
}

bool ControllerHardwareBrowsing::PartAlreadyHolds(const JuceQuenmarLib::PresetDataId& selected) const
{
    // The compact keyboard walks its parts with its own screens; the others load into the part
    // being browsed for, which a second load of the same preset would only reset.
    const OutputHWManager* hardware = mPorts.mServices.GetMidiHardwareManager();
    const JuceQuenmarLib::PresetManager* presets = mPorts.mServices.GetMidiPresetManager();
    if (hardware == nullptr || presets == nullptr || hardware->IsTskm3Keyboard())
        return false;
    const int32_t part = hardware->GetLoadingPart().value_or(0);
    const std::vector<JuceQuenmarLib::PresetDataId>& parts = presets->GetCurrentPreset().mChildren;
    if (!IsPart(part) || parts.size() < static_cast<size_t>(part))
        return false;
    const JuceQuenmarLib::PresetDataId& held = parts[static_cast<size_t>(part - 1)];
    return held.mName == selected.mName && held.mPack == selected.mPack && held.mType == selected.mType;
}

void ControllerHardwareBrowsing::OnValidateLongPress(bool fromTimer)
{
    JuceQuenmarLib::PresetBrowserController* browser = Browser();
    if (browser == nullptr)
        return;
    // With shift held the keyboard walks filters: only a preset list has a preset to like.
    if (mShiftHeld)
    {
        const JuceQuenmarLib::Subvisitable* node = browser->GetCurrentBrowseNode();
        if (node == nullptr || node->mKind != JuceQuenmarLib::eBrowsePresetList)
            return;
    }
    if (!browser->GetSelectedPresetId().mName.empty())
    {
        const bool liked = browser->ToggleSelectedPresetFavorite();
        const JuceQuenmarLib::PresetDataId preset = browser->GetRelativePreset(0, 0.0f);
        OutputHWManager* hardware = mPorts.mServices.GetMidiHardwareManager();
        // A keyboard without the like screen shows the preset again, with its new mark. It is not
        // loaded: a like must not replace the sound being edited.
        if (hardware == nullptr || !hardware->ShowLiked(liked, preset.mName))
            browser->ShowPresetOnHardware(preset);
    }
    if (fromTimer)
    {
        mPorts.mTimers.SwitchTimer(kLongPressTimer, false, 0);
        mValidateLongPressed = true;
    }
}

void ControllerHardwareBrowsing::ShowBrowserStateOnHardware()
{
    JuceQuenmarLib::PresetBrowserController* browser = Browser();
    if (browser == nullptr)
        return;
    const JuceQuenmarLib::HardwareBrowseDisplay display = browser->GetHardwareBrowseDisplay();
    if (display.mItem.empty())
        return;
    browser->AnnounceBrowsing(display);
    if (OutputHWManager* hardware = mPorts.mServices.GetMidiHardwareManager())
        hardware->ShowFilterItem(display);
}

void ControllerHardwareBrowsing::RefreshHiddenBrowserView()
{
    JuceQuenmarLib::PresetBrowserController* browser = Browser();
    if (browser == nullptr)
        return;
    // The panel is a component of the editor: one not on screen (or no editor at all) is hidden.
    auto* panel = dynamic_cast<juce::Component*>(browser->GetBrowserPanel());
    if (panel == nullptr || panel->isShowing())
        return;
    juce::MessageManager::callAsync(
        [view = juce::Component::SafePointer<juce::Component>(panel)]
        {
            if (auto* shown = dynamic_cast<JuceQuenmarLib::IPresetBrowserPanel*>(view.getComponent()))
                shown->FillResultRows();
        });
}

void ControllerHardwareBrowsing::OnPartButton(bool pressed)
{
    mPorts.mTimers.SwitchTimer(kPartButtonTimer, pressed, kLongPressMs);
    if (pressed)
        return;
    OutputHWManager* hardware = mPorts.mServices.GetMidiHardwareManager();
    const JuceQuenmarLib::PresetManager* presets = mPorts.mServices.GetMidiPresetManager();
    const bool twoParts = presets != nullptr && presets->GetCurrentPreset().mId.IsTwoPartMulti();
    if (std::exchange(mPartLongPressed, false))
    {
        // The split prompt said so: letting go edits the parts.
        if (twoParts && hardware != nullptr && hardware->IsTskm3Keyboard())
            hardware->GetTskm3Browser().EnterEditingParts();
        return;
    }
    if (hardware != nullptr && hardware->IsTskm3Keyboard() && !twoParts)
    {
        const bool noPart = presets == nullptr || (presets->GetCurrentPreset().mId.mInstrumentPart1 == 0 &&
                                                   presets->GetCurrentPreset().mId.mInstrumentPart2 == 0);
        hardware->ShowTwoLinePopup(noPart ? "No Part" : "Single part", "Long press to edit");
        return;
    }
    CycleControlledPart();
}

void ControllerHardwareBrowsing::OnPartButtonLongPress()
{
    mPorts.mTimers.SwitchTimer(kPartButtonTimer, false, 0);
    mPartLongPressed = true;
    OutputHWManager* hardware = mPorts.mServices.GetMidiHardwareManager();
    const JuceQuenmarLib::PresetManager* presets = mPorts.mServices.GetMidiPresetManager();
    const bool twoParts = presets != nullptr && presets->GetCurrentPreset().mId.IsTwoPartMulti();
    if (twoParts && hardware != nullptr && hardware->IsTskm3Keyboard())
        hardware->ShowSplitPointPrompt();
    else
        CycleControlledPart();
}

void ControllerHardwareBrowsing::CycleControlledPart()
{
    const auto tab = mPorts.mParams.GetReservedParamId(ReservedParams::kMapControllerTab, 0);
    JuceQuenmarLib::PresetManager* presets = mPorts.mServices.GetMidiPresetManager();
    if (!tab || presets == nullptr)
        return;
    const uint32_t current = mPorts.mPartTab.GetControlledPartTab();
    const JuceQuenmarLib::PresetData& loaded = presets->GetCurrentPreset();
    uint32_t next = 1;
    if (loaded.mChildren.empty() || loaded.mChildren.front().mPartsFlag)
    {
        next = (current + 1) % kControlledParts;
        OutputHWManager* hardware = mPorts.mServices.GetMidiHardwareManager();
        if (hardware != nullptr && hardware->IsTskm3Keyboard() &&
            hardware->GetTskm3Browser().GetId() != Tskm3Browser::kAddingOrReplacingPart)
        {
            if (next != 0)
                hardware->GetTskm3Browser().EnterControllingPart();
            else
                hardware->GetTskm3Browser().EnterBrowsingPresets();
        }
    }
    if (loaded.mId.IsTwoPartMulti())
        mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), *tab,
                                     ParamValue(static_cast<float>(next) * kControllerTabStep));
    else
        mPorts.mPartTab.ChangeControlledPartTab(current, next);
}

void ControllerHardwareBrowsing::StepPartTransposeOrOctave(int32_t part, int32_t delta, bool transpose)
{
    if (!IsPart(part))
        return;
    const auto id = ReservedParam(PartParamName(part, transpose ? "Transpose" : "TransposeOctave"));
    if (!id)
        return;
    mPorts.mEdits.ApplyRelativeControllerChange(*id, {delta, 0.0f});
    const size_t index = ValueIndex(*id).first;
    const std::vector<std::string>& texts = mPorts.mParams.GetDescriptor(*id).GetItemList().mItems;
    const std::string text = index < texts.size() ? texts[index] : std::string();
    if (OutputHWManager* hardware = mPorts.mServices.GetMidiHardwareManager())
        hardware->ShowPartTranspose(part, text, transpose, static_cast<int32_t>(index));
    AnnounceForAccessibility(std::string(transpose ? "Transpose" : "Octave") + " Part " +
                             std::to_string(part) + " " + text);
}

void ControllerHardwareBrowsing::StepPartMidiChannel(int32_t part, int32_t delta)
{
    // The hardware manager shows the channel's screen itself once the step is made.
    if (IsPart(part))
        if (const auto id = ReservedParam(PartParamName(part, "MidiChannel")))
            StepValueIndex(*id, delta);
}

void ControllerHardwareBrowsing::StepPartKeyRange(int32_t delta)
{
    OutputHWManager* hardware = mPorts.mServices.GetMidiHardwareManager();
    if (hardware == nullptr)
        return;
    const int32_t row = hardware->GetPartsRow();
    if (row < 0 || static_cast<size_t>(row) >= kKeyRangeParams.size())
        return;
    if (const auto id = ReservedParam(kKeyRangeParams[static_cast<size_t>(row)]))
    {
        StepValueIndex(*id, delta);
        hardware->ShowPartsScreen();
    }
}

std::optional<ParamId> ControllerHardwareBrowsing::ReservedParam(const std::string& name) const
{
    const auto index = ReservedParams::FindReservedIndex(name);
    if (!index)
        return std::nullopt;
    return mPorts.mParams.GetReservedParamId(static_cast<uint32_t>(*index), 0);
}

std::pair<size_t, size_t> ControllerHardwareBrowsing::ValueIndex(ParamId id) const
{
    const size_t count = mPorts.mParams.GetDescriptor(id).GetItemList().mItems.size();
    if (count == 0)
        return {0, 0};
    const auto scaled =
        static_cast<int64_t>(static_cast<float>(count) * mPorts.mParams.GetParamFloatValue(id));
    return {static_cast<size_t>(std::clamp<int64_t>(scaled, 0, static_cast<int64_t>(count) - 1)), count};
}

void ControllerHardwareBrowsing::StepValueIndex(ParamId id, int32_t delta)
{
    const auto [index, count] = ValueIndex(id);
    if (count == 0)
        return;
    const int64_t last = static_cast<int64_t>(count) - 1;
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(index) + delta, 0, last);
    const float value = last == 0 ? 0.0f : static_cast<float>(next) / static_cast<float>(last);
    mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), id, ParamValue(value));
}

} // namespace Quenmar::WrapperLib
