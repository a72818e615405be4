#include "wrapperlib/src/VST3/ControllerHardwareRouting.h"

#include "wrapperlib/src/VST3/ControllerHardwareBrowsing.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Midi/ControllerDefinition.h"
#include "wrapperlib/src/Midi/Controllers/ControllerEvent.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "Undo/IUndoSystem.h"
#include "encoding/Accessibility.h"
#include "log/CLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr uint32_t kDisplayButtonCount = 8;
constexpr float kPressedAbove = 0.5f;
/// The maker's relative encoders rest on controller value 64.
constexpr float kEncoderCentre = 64.0f / 127.0f;
constexpr float kControllerSteps = 127.0f;
constexpr long kEncoderCentreStep = 64;
constexpr const char* kUsageCategory = "HW";
/// The filter snapshot control's value in controller steps.
constexpr int kSnapshotSteps = 128;
constexpr int kUsageRevision = 1;
const int kKeyboardSource = OriginCode(ChangeOrigin::kMidiLearn);
const int kOwnSource = OriginCode(ChangeOrigin::kProgram);

/// Which changes a reaction answers.
enum class Gate
{
    /// Browsing: only the changes the keyboard browsing does not veto (IsHardwareBrowseChangeIgnored).
    kBrowse,
    /// Only the keyboard's own presses, through its learned MIDI assignment.
    kKeyboard,
    kAny,
};

/// One notification of a reserved control.
struct Change
{
    const HardwareRoutingPorts& mPorts;
    OutputHWManager* mHardware;
    ParamId mId;
    float mValue;
    int mOrigin;

    JuceQuenmarLib::PresetBrowserController* Browser() const
    {
        JuceQuenmarLib::PresetManager* presets = mPorts.mServices.GetMidiPresetManager();
        return presets != nullptr ? presets->GetPresetBrowserController() : nullptr;
    }
    void Usage(const char* event) const
    {
        mPorts.mHost.ReportUsageEvent(kUsageCategory, event, kUsageRevision);
    }
    /// A usage event that carries what was pressed.
    void Usage(const char* event, const nlohmann::json& content) const
    {
        if (JuceQuenmarLib::PresetManager* presets = mPorts.mServices.GetMidiPresetManager())
            presets->AddUsageEventWithContent(kUsageCategory, event, content, kUsageRevision);
    }
};

/// The entry's index in the reserved VST table (its names are the keyboards' contract).
uint32_t ReservedVstIndex(std::string_view name)
{
    return static_cast<uint32_t>(
        ReservedParams::FindReservedVstIndex(name).value_or(ReservedParams::kReservedVstCount));
}

std::optional<ParamId> ReservedVst(const IParamAccess& params, std::string_view name)
{
    return params.GetReservedVstParamId(ReservedVstIndex(name), 0);
}

/// The reserved parameters of the part buttons live in the other reserved table.
std::optional<ParamId> ReservedIdOf(const IParamAccess& params, std::string_view name)
{
    const auto index = ReservedParams::FindReservedIndex(name);
    return index ? params.GetReservedParamId(static_cast<uint32_t>(*index), 0) : std::nullopt;
}

bool Is(const std::optional<ParamId>& reserved, ParamId id)
{
    return reserved.has_value() && *reserved == id;
}

uint32_t CurrentControllerFlags(const IMidiServices& services)
{
    const OutputMidiManager* output = services.GetMidiOutputManager();
    return output != nullptr ? output->FindController(output->GetCurrentControllerName()).mFlags : 0u;
}

bool OfferEncoderTurn(OutputHWManager& hardware, int32_t steps, float fraction)
{
    if (hardware.GetControllerBrowser() != nullptr)
    {
        ControllerEvent event;
        event.mKind = ControllerEvent::Kind::EncoderTurn;
        event.mValue = steps;
        event.mFraction = fraction;
        return hardware.DispatchControllerEvent(event);
    }
    return hardware.OnTskm3EncoderTurn(steps, fraction);
}

bool OfferEncoderClick(OutputHWManager& hardware, bool pressed)
{
    if (hardware.GetControllerBrowser() != nullptr)
    {
        ControllerEvent event;
        event.mKind = ControllerEvent::Kind::EncoderClick;
        event.mFlag = pressed;
        return hardware.DispatchControllerEvent(event);
    }
    return hardware.OnTskm3EncoderClick(pressed);
}

/// A keyboard whose definition fixes its browsing controls has one encoder for both walks: shift
/// chooses the filter walk, else the preset walk.
ParamId RemapBrowsingControl(const HardwareRoutingPorts& ports, ParamId id)
{
    if ((CurrentControllerFlags(ports.mServices) & ControllerFlags::kFixBrowsingParams) == 0)
        return id;
    const auto browsePreset = ReservedVst(ports.mParams, "Browse Preset");
    const auto validatePreset = ReservedVst(ports.mParams, "Validate Preset");
    const auto browseFilter = ReservedVst(ports.mParams, "Browse Filter");
    const auto validateFilter = ReservedVst(ports.mParams, "Validate Filter");
    const bool shift = ports.mBrowsing.IsShiftHeld();
    const std::array<std::pair<std::optional<ParamId>, std::optional<ParamId>>, 2> moves = {
        shift ? std::pair{browsePreset, browseFilter} : std::pair{browseFilter, browsePreset},
        shift ? std::pair{validatePreset, validateFilter} : std::pair{validateFilter, validatePreset}};
    for (const auto& [from, to] : moves)
        if (Is(from, id) && to.has_value())
            return *to;
    return id;
}

// ---- The reactions -----------------------------------------------------------------------------

void SelectPresetTimeout(const Change& change)
{
    JuceQuenmarLib::PresetBrowserController* browser = change.Browser();
    if (browser == nullptr || change.mValue == kEncoderCentre || change.mValue == 0.0f)
        return;
    const long step = std::clamp(std::lround(change.mValue * kControllerSteps) - kEncoderCentreStep, -1L, 1L);
    ControllerHardwareBrowsing::PrepareBrowser(*browser);
    browser->GetRelativePreset(static_cast<int>(step), 0.0f);
    // Re-centred for the next turn; the instance's own write is no turn.
    change.mPorts.mParams.SetParamValue(kOwnSource, change.mId, ParamValue(kEncoderCentre));
}

void BrowsePreset(const Change& change)
{
    const auto [steps, fraction] = change.mPorts.mSteps.DecodeControllerStep(change.mId, change.mValue);
    if (steps == 0 && fraction == 0.0f)
        return;
    if (change.mHardware == nullptr || !OfferEncoderTurn(*change.mHardware, steps, fraction))
        change.mPorts.mBrowsing.BrowsePresetFromHardware(steps, fraction);
}

void ValidatePreset(const Change& change)
{
    if (change.mHardware == nullptr)
        return;
    const bool pressed = change.mPorts.mSteps.DecodeButtonValue(change.mId, change.mValue) >= kPressedAbove;
    if (!OfferEncoderClick(*change.mHardware, pressed))
        change.mHardware->OnValidatePresetControl(pressed ? 1 : 0);
}

void BrowseFilter(const Change& change)
{
    const auto [steps, fraction] = change.mPorts.mSteps.DecodeControllerStep(change.mId, change.mValue);
    change.mPorts.mBrowsing.BrowseFilterFromHardware(steps, fraction, true);
}

void ValidateFilter(const Change& change)
{
    change.mPorts.mBrowsing.ValidateFilterFromHardware(
        change.mPorts.mSteps.DecodeButtonValue(change.mId, change.mValue) >= kPressedAbove);
}

void StepPresetButton(const Change& change, int step)
{
    JuceQuenmarLib::PresetBrowserController* browser = change.Browser();
    if (browser == nullptr)
        return;
    browser->SetHardwareButtonHeld(step < 0 ? JuceQuenmarLib::HardwareButton::kPrevious
                                            : JuceQuenmarLib::HardwareButton::kNext,
                                   change.mValue > 0.0f);
    if (change.mValue <= 0.0f)
        return;
    ControllerHardwareBrowsing::PrepareBrowser(*browser);
    change.Usage(step < 0 ? "Previous" : "Next");
    const bool filtering =
        (CurrentControllerFlags(change.mPorts.mServices) & ControllerFlags::kCanSelectFilteringMode) != 0;
    // Only a keyboard that can choose its filtering mode steps the filters, and only under shift.
    const bool byFilter = filtering && change.mPorts.mBrowsing.IsShiftHeld();
    if (byFilter)
    {
        // The button lets go by itself on the keyboard: its light goes out without a host edit.
        if (BaseParameter* button = change.mPorts.mParams.FindParamInterface(change.mId))
            button->SetValue(ParamValue(0.0f), kOwnSource, NotifyMode::Always);
    }
    if (byFilter && !browser->IsHardwareBrowsing())
        browser->HardwareBrowseTurn({step, 0.0f}, true); // the filter list the keyboard walks
    else if (step < 0)
        browser->LoadPreviousPreset(!byFilter);
    else
        browser->LoadNextPreset(!byFilter);
    change.mPorts.mBrowsing.ShowBrowserStateOnHardware();
}

void SelectMultiFilter(const Change& change)
{
    JuceQuenmarLib::PresetBrowserController* browser = change.Browser();
    if (browser == nullptr)
        return;
    ControllerHardwareBrowsing::PrepareBrowser(*browser);
    const bool pressed = change.mValue >= kPressedAbove;
    // A refused press lets the keyboard's button go again.
    if (!browser->ToggleMultiFilterSelection(pressed) && pressed)
        change.mPorts.mParams.SetParamValue(kOwnSource, change.mId, ParamValue(0.0f));
}

/// The second-generation keyboard's snapshot buttons send odd controller values only.
void SelectFilterSnapshot(const Change& change)
{
    JuceQuenmarLib::PresetBrowserController* browser = change.Browser();
    const int n = std::clamp(static_cast<int>(change.mValue * kSnapshotSteps), 0, kSnapshotSteps - 1);
    if (browser == nullptr || n % 2 == 0)
        return;
    ControllerHardwareBrowsing::PrepareBrowser(*browser);
    browser->ClearFilters(true);
    const int snapshot = n / 2 + 1;
    change.Usage("Snapshot", snapshot);
    const auto page =
        change.mPorts.mParams.GetReservedInternalParamId(ReservedParams::kHardwareFilterDisplay, 0);
    const int pageIndex = page ? static_cast<int>(change.mPorts.mBrowsing.ValueIndex(*page).first) : 0;
    browser->ApplyFilterSnapshot(snapshot, pageIndex);
}

/// The parts the octave and transpose buttons move: those whose part button is held, and on the
/// third-generation keyboard the part it controls.
bool IsPartTargeted(const Change& change, int32_t part)
{
    if (change.mPorts.mPartButtons.IsPartButtonHeld(static_cast<uint32_t>(part)))
        return true;
    return change.mHardware != nullptr && change.mHardware->IsTsk3Keyboard() &&
           change.mHardware->GetControlledPart() == part;
}

void StepParts(const Change& change, int32_t delta, bool transpose, const char* event)
{
    if (change.mValue <= 0.0f)
        return;
    change.Usage(event);
    for (const int32_t part : {1, 2})
        if (IsPartTargeted(change, part))
            change.mPorts.mBrowsing.StepPartTransposeOrOctave(part, delta, transpose);
}

void OctaveMinus(const Change& change)
{
    StepParts(change, -1, false, "Oct Minus");
}
void OctavePlus(const Change& change)
{
    StepParts(change, 1, false, "Oct Plus");
}
void TransposePlus(const Change& change)
{
    StepParts(change, 1, true, "Transpose Plus");
}
void TransposeMinus(const Change& change)
{
    StepParts(change, -1, true, "Transpose Minus");
}

/// The part tabs "Live", "Part 1", "Part 2" (consecutive ids): a press is said and counted with
/// the tab it named, and the browser knows which tab is held.
bool RoutePartTab(const Change& change)
{
    static constexpr std::array<const char*, 3> kLabels = {"Live", "Part 1", "Part 2"};
    static constexpr std::array<JuceQuenmarLib::HardwareButton, 3> kButtons = {
        JuceQuenmarLib::HardwareButton::kLive, JuceQuenmarLib::HardwareButton::kPart1,
        JuceQuenmarLib::HardwareButton::kPart2};
    const auto first = ReservedIdOf(change.mPorts.mParams, "ControllerTabSelect1");
    if (!first || change.mId < *first || change.mId >= *first + kLabels.size())
        return false;
    if (change.mOrigin != kKeyboardSource)
        return true;
    const size_t tab = change.mId - *first;
    const bool pressed = change.mValue > 0.0f;
    if (pressed)
    {
        AnnounceForAccessibility(std::string("Select ") + kLabels[tab]);
        change.Usage("Pressed", kLabels[tab]);
    }
    if (JuceQuenmarLib::PresetBrowserController* browser = change.Browser())
        browser->SetHardwareButtonHeld(kButtons[tab], pressed);
    return true;
}

void PartButton(const Change& change)
{
    change.mPorts.mBrowsing.OnPartButton(change.mValue > kPressedAbove);
}

void PreviousPreset(const Change& change)
{
    StepPresetButton(change, -1);
}

void NextPreset(const Change& change)
{
    StepPresetButton(change, 1);
}

void Shift(const Change& change)
{
    CLog::GetInstance().Log("midi", LogLevel::Warning, "[MidiController] SHIFT ", change.mValue);
    const bool held = change.mValue != 0.0f;
    change.mPorts.mBrowsing.SetShiftHeld(held);
    if (held)
        return;
    if (JuceQuenmarLib::PresetBrowserController* browser = change.Browser())
        if (browser->GetBrowserPanel() != nullptr)
            browser->RefreshFilterViewStates();
    if (change.mHardware != nullptr)
        change.mHardware->RefreshBrowserState();
}

/// The browser with its start-up population done, for a press of a filter button; null otherwise.
JuceQuenmarLib::PresetBrowserController* PressedFilterButton(const Change& change)
{
    JuceQuenmarLib::PresetBrowserController* browser = change.Browser();
    if (browser == nullptr || change.mValue < kPressedAbove)
        return nullptr;
    ControllerHardwareBrowsing::PrepareBrowser(*browser);
    return browser;
}

void ClearFilters(const Change& change)
{
    JuceQuenmarLib::PresetBrowserController* browser = PressedFilterButton(change);
    if (browser == nullptr)
        return;
    change.Usage("Clear Filter");
    browser->ClearFilters(true);
}

/// Back to the sound being played: no filter, its preset on the keyboard's screen.
void ActiveFilterPreset(const Change& change)
{
    JuceQuenmarLib::PresetBrowserController* browser = PressedFilterButton(change);
    if (browser == nullptr)
        return;
    change.Usage("Active Filter Preset");
    browser->ClearFilters(true);
    const JuceQuenmarLib::PresetData& current =
        change.mPorts.mServices.GetMidiPresetManager()->GetCurrentPreset();
    if (change.mHardware != nullptr && !current.mId.mName.empty() && !browser->IsPlaylistModeActive())
        change.mHardware->OnPresetLoaded(current, false, false);
}

/// The keyboard walks the filter categories again, from its first page.
void ActiveFilterCategory(const Change& change)
{
    JuceQuenmarLib::PresetBrowserController* browser = PressedFilterButton(change);
    if (browser == nullptr)
        return;
    change.Usage("Active Filter Category");
    browser->StartHardwareBrowsing();
    change.mPorts.mServices.GetMidiPresetManager()->SetHardwareFilterDisplay(0.0f);
}

/// One filter level up, shown on the keyboard.
void BrowseBack(const Change& change)
{
    if (JuceQuenmarLib::PresetBrowserController* browser = PressedFilterButton(change))
        browser->ReturnToBrowseRoot();
}

void Save(const Change& change)
{
    JuceQuenmarLib::PresetBrowserController* browser = change.Browser();
    const bool pressed = browser != nullptr && browser->CanSavePreset() && change.mValue > kPressedAbove;
    if (change.mHardware != nullptr)
        change.mHardware->UpdateSaveLED(pressed);
    // A keyboard has no name field: a preset that only "save as" could store stays unsaved.
    if (pressed && change.mOrigin == kKeyboardSource)
        browser->SaveCurrentPreset(false, nullptr, nullptr);
}

void UndoOrRedo(const Change& change, bool undo)
{
    const bool pressed = change.mValue > kPressedAbove;
    if (change.mHardware != nullptr)
        change.mHardware->UpdateUndoRedoLED(undo, pressed);
    if (pressed || change.mOrigin != kKeyboardSource)
        return;
    JuceQuenmarLib::IUndoSystem& history = change.mPorts.mHistory;
    if (undo && history.CanUndo())
        history.Undo();
    else if (!undo && history.CanRedo())
        history.Redo();
}

void Undo(const Change& change)
{
    UndoOrRedo(change, true);
}

void Redo(const Change& change)
{
    UndoOrRedo(change, false);
}

void Back(const Change& change)
{
    if (change.mHardware != nullptr)
        change.mHardware->OnBackButton(change.mValue > kPressedAbove ? 1 : 0);
}

void SendValues(const Change& change)
{
    if (change.mValue < kPressedAbove)
        return;
    if (OutputMidiManager* output = change.mPorts.mServices.GetMidiOutputManager())
        output->RefreshControllerOutput();
}

/// Which reserved table names the control.
enum class Table
{
    kVst,
    kReserved,
};

struct Reaction
{
    const char* mName;
    Gate mGate;
    void (*mReact)(const Change&);
    Table mTable = Table::kVst;
};

/// In the order the notification tests them.
const Reaction kReactions[] = {
    {"Select Preset Timeout", Gate::kBrowse, SelectPresetTimeout},
    {"Browse Preset", Gate::kBrowse, BrowsePreset},
    {"Validate Preset", Gate::kBrowse, ValidatePreset},
    {"Browse Filter", Gate::kBrowse, BrowseFilter},
    {"Validate Filter", Gate::kBrowse, ValidateFilter},
    {"Select Multi Filter", Gate::kBrowse, SelectMultiFilter},
    {"Select TessarkMk2 Filter", Gate::kBrowse, SelectFilterSnapshot},
    {"Previous Preset", Gate::kBrowse, PreviousPreset},
    {"Next Preset", Gate::kBrowse, NextPreset},
    {"HW Controller Shift", Gate::kBrowse, Shift},
    {"Oct Minus", Gate::kKeyboard, OctaveMinus},
    {"Oct Plus", Gate::kKeyboard, OctavePlus},
    {"TransposePlus", Gate::kKeyboard, TransposePlus, Table::kReserved},
    {"TransposeMinus", Gate::kKeyboard, TransposeMinus, Table::kReserved},
    {"MapControllerTab", Gate::kKeyboard, PartButton, Table::kReserved},
    {"Clear Filters", Gate::kKeyboard, ClearFilters},
    {"Active Filter Preset", Gate::kBrowse, ActiveFilterPreset},
    {"Active Filter Category", Gate::kBrowse, ActiveFilterCategory},
    {"Browse Back", Gate::kBrowse, BrowseBack},
    {"HardwareSaveControl", Gate::kAny, Save},
    {"HardwareUndoControl", Gate::kAny, Undo},
    {"HardwareRedoControl", Gate::kAny, Redo},
    {"HardwareBackControl", Gate::kKeyboard, Back},
    {"SendValuesToMIDIController", Gate::kKeyboard, SendValues},
};

bool Answers(const Change& change, Gate gate)
{
    switch (gate)
    {
    case Gate::kBrowse:
        return !change.mPorts.mBrowsing.IsHardwareBrowseChangeIgnored(change.mOrigin);
    case Gate::kKeyboard:
        return change.mOrigin == kKeyboardSource;
    case Gate::kAny:
        break;
    }
    return true;
}
} // namespace

ControllerHardwareRouting::ControllerHardwareRouting(const HardwareRoutingPorts& ports) : mPorts(ports) {}

bool ControllerHardwareRouting::RouteHardwareControl(ParamId id, const ParamValue& value, int origin)
{
    if (!value.IsFloat())
        return false;
    static const uint32_t firstDisplayButton = ReservedVstIndex("HardwareDisplayControl1");
    const float v = value.GetFloat();
    OutputHWManager* hardware = mPorts.mServices.GetMidiHardwareManager();
    // The screen buttons are the manager's alone: without one they are not routed.
    for (uint32_t k = 0; hardware != nullptr && k < kDisplayButtonCount; ++k)
    {
        if (!Is(mPorts.mParams.GetReservedVstParamId(firstDisplayButton + k, 0), id))
            continue;
        // Only the keyboard's own presses: an automation lane or a restored state is no press.
        if (origin == kKeyboardSource)
            hardware->OnScreenButton(static_cast<int32_t>(k), v > kPressedAbove);
        return true;
    }
    const Change change{mPorts, hardware, RemapBrowsingControl(mPorts, id), v, origin};
    if (RoutePartTab(change))
        return true;
    for (const Reaction& reaction : kReactions)
    {
        const auto reserved = reaction.mTable == Table::kVst ? ReservedVst(mPorts.mParams, reaction.mName)
                                                             : ReservedIdOf(mPorts.mParams, reaction.mName);
        if (!Is(reserved, change.mId))
            continue;
        if (Answers(change, reaction.mGate))
            reaction.mReact(change);
        return true;
    }
    return false;
}

} // namespace Quenmar::WrapperLib
