#pragma once

// Keeps a connected controller keyboard of the maker in step with the
// instrument: the preset shown on its screen, its screen payloads (through
// the reserved data parameter "Hardware Display", whose output actions turn
// them into system-exclusive messages), its LEDs (through reserved LED
// parameters), its soft connect, and browsing presets from its encoder.
// It never sends a message itself: every value goes through a parameter of
// the front end, and the current controller definition's actions bound to
// that parameter reach the keyboard.
//
// Everything the manager needs of the plug-in comes through HardwareFrontEnd,
// so a missing piece (no preset manager yet, no preset browser controller, a
// product without the LED parameter) is an empty answer and the operation
// does nothing. Timers and the undo callback are entered from JUCE and the
// undo system: an error from the preset side ends there, logged, never in
// the host. Message thread only.

#include "wrapperlib/src/Midi/Controllers/ControllerEvent.h"
#include "wrapperlib/src/Midi/Controllers/ITskm3Hardware.h"
#include "wrapperlib/src/Midi/MidiOutputPort.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include "Preset/IOutputHWManager.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/IBrowserHardware.h"
#include "Undo/IUndoSystem.h"

#include <juce_events/juce_events.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{
class PresetManager;
class PresetBrowserController;
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::WrapperLib
{

class MidiControllerBrowser;
class SysexComponent;
class Tskm3Browser;
class SysexShared;

/// What the hardware output manager asks of the plug-in instance. Every
/// member may be empty: an empty one answers "none".
struct HardwareFrontEnd
{
    /// Slot 0's parameter of that name (kNoParam: none). Internal parameter ids have the top bit
    /// set, so they read as negative numbers: only kNoParam means none.
    std::function<int32_t(const std::string&)> mFindParam;
    /// The parameter's value texts (empty: a continuous parameter).
    std::function<std::vector<std::string>(int32_t)> mValueTexts;
    std::function<ParamValue(int32_t)> mParamValue;
    /// Sets the value as a program change of the system (a value equal to the current one sends
    /// nothing).
    std::function<void(int32_t, const ParamValue&)> mSetParam;
    /// The most bytes the data parameter takes.
    std::function<size_t(int32_t)> mMaxDataLength;
    /// The current controller definition's name and flag word.
    std::function<std::string()> mControllerName;
    std::function<uint32_t()> mControllerFlags;
    std::function<bool()> mIsStandaloneHost;
    /// The MIDI output manager names an input or output device of the current controller.
    std::function<bool()> mControllerConnected;
    /// The current controller's MIDI output port (null: none).
    std::function<IMidiOutputPort*()> mOutputPort;
    /// Whether the undo history can undo (true) or redo (false) a step.
    std::function<bool(bool undo)> mCanUndoOrRedo;
    std::function<JuceQuenmarLib::PresetManager*()> mPresetManager;

    /// What a parameter popup shows of a parameter.
    struct PopupParam
    {
        std::string mTitle;
        /// A discrete parameter's texts (empty: the mapped value is shown).
        std::vector<std::string> mValueTexts;
        /// Normalized value to shown value.
        std::function<float(float)> mToDisplay;
        std::string mUnit;
        /// Negative: chosen from the value's magnitude.
        int mPrecision = -1;
        /// The engine's text for the parameter: -1 none.
        int32_t mTooltipIndex = -1;
        /// Processor slot 0's parameters the host does not see are not shown.
        bool mHostVisible = true;
        uint32_t mSlot = 0;
    };
    /// Null when the parameter is unknown.
    std::function<std::optional<PopupParam>(int32_t)> mPopupParam;
    /// A control that drives another parameter through the mapping manager (a macro knob of the
    /// keyboard): its display name and what it drives (-1: nothing).
    struct MacroControl
    {
        std::string mDisplayName;
        int32_t mTarget = -1;
    };
    /// Null when the parameter is no such control.
    std::function<std::optional<MacroControl>(int32_t)> mMacroControl;
    /// The parameter of that name in the processor slot (-1: none).
    std::function<int32_t(const std::string&, uint32_t)> mFindSlotParam;
    /// The editor's message overlay (empty text: cleared).
    std::function<void(const std::string&)> mShowOverlay;
    /// The full path of a file of the resource folders (empty: not found).
    std::function<std::string(const std::string& relativePath)> mFindResource;
    /// The front end's validate-preset handling of the keyboard's control.
    std::function<void(int32_t pressed)> mValidatePreset;
    /// Whether the front end lets the keyboard choose the controlled part.
    std::function<bool()> mPartControlEnabled;
    /// The parameter mapping selects the part as the hardware's slot.
    std::function<void(int32_t part)> mSelectHardwareSlot;
    /// The parameter mapping's split-point shortcut is held (or let go).
    std::function<void(bool held)> mSetSplitPointShortcut;
    /// The editor opens its preset browser when it is closed (the editor follows the keyboard).
    std::function<void()> mOpenPresetBrowser;
    /// Registers the listener on the parameter's changes (it unregisters itself when destroyed).
    std::function<void(int32_t id, IParamListener& listener)> mListenToParam;
    /// The parameter's default normalized value.
    std::function<float(int32_t id)> mDefaultValue;
    /// Moves the parameter by encoder steps, as a relative controller does.
    std::function<void(int32_t id, int32_t steps, float fraction)> mApplyRelativeChange;

    // The plug-in controller's edits that the compact keyboard's buttons and encoder trigger.
    std::function<void()> mToggleCurrentPresetLike;
    std::function<void(bool pressed)> mValidateFilter;
    /// Moves the filter walk by the amount; an encoder's turn moves it one entry at a time.
    std::function<void(int32_t steps, float fraction, bool fromEncoder)> mBrowseFilter;
    /// Moves the bound of the key-range screen's row (GetPartsRow: the parts' low and high notes)
    /// by the steps.
    std::function<void(int32_t steps)> mChangeMultiPartValue;
    std::function<void(int32_t part, int32_t steps)> mChangePartOctave;
    std::function<void(int32_t part, int32_t steps)> mChangePartMidiChannel;
};

/// No parameter (the all-ones id).
constexpr int32_t kNoParam = -1;

class OutputHWManager : public JuceQuenmarLib::IOutputHWManager,
                        public juce::MultiTimer,
                        public JuceQuenmarLib::IUndoSystem::Listener,
                        public JuceQuenmarLib::IBrowserHardware,
                        public ITskm3Hardware
{
public:
    /// The reserved parameters the manager writes.
    static constexpr const char* kDisplayParam = "Hardware Display";
    static constexpr const char* kSendSoftConnectParam = "HardwareSendSoftConnect";
    static constexpr const char* kUndoLedParam = "HardwareUndoLEDControl";
    static constexpr const char* kRedoLedParam = "HardwareRedoLEDControl";
    static constexpr const char* kSaveLedParam = "HardwareSaveLEDControl";
    static constexpr const char* kPartShortcutsParam = "ControlPartShortcuts";
    static constexpr const char* kPartLedParam = "HardwarePartLEDControl";
    static constexpr std::array<const char*, 4> kScreenButtonLedParams = {
        "HardwareDisplayLEDControl1", "HardwareDisplayLEDControl2", "HardwareDisplayLEDControl3",
        "HardwareDisplayLEDControl4"};

    /// Ids of the manager's one-shot timers.
    enum Timer : int
    {
        kPopupEnd = 0,
        kPopupRefresh = 1,
        kPopupRefreshAgain = 2,
        kTooltipWait = 3,
        kLikedEnd = 5,
        kScreenThrottle = 6,
        kLedRefresh = 7,
        kBrowseLoad = 8,
        kPopupLock = 9,
    };
    /// A burst of screens reaches the keyboard at most once per short period, the last one always.
    static constexpr int kShortPeriodMs = 33;
    static constexpr int kBrowseLoadDelayMs = 300;
    static constexpr int kLikedDisplayMs = 2000;
    static constexpr int kPopupDisplayMs = 2000;
    static constexpr int kPopupLockMs = 200;
    static constexpr int kTooltipWaitMs = 300;
    /// A popup title is spoken again after this long without a popup; its value only after a
    /// pause of kAnnounceValuePauseMs, so that a moving control does not talk at every step.
    static constexpr int kAnnounceTitleAfterMs = 2000;
    static constexpr int kAnnounceValuePauseMs = 300;
    static constexpr int kLedRefreshMs = 100;
    /// Compact-keyboard popup titles of this length or longer are shortened.
    static constexpr size_t kTitleLimit = 14;

    explicit OutputHWManager(HardwareFrontEnd frontEnd);
    ~OutputHWManager() override;
    OutputHWManager(const OutputHWManager&) = delete;
    OutputHWManager& operator=(const OutputHWManager&) = delete;

    // ---- Which keyboard --------------------------------------------------------------------------
    bool IsTskm3Keyboard() const override;
    bool IsPocketra3Keyboard() const override;
    bool IsTsk3Keyboard() const override;
    bool CanSelectFilteringMode() const override;
    std::string GetLikedPrefix() const override { return "F "; }

    // ---- The display parameter road --------------------------------------------------------------
    /// Writes the payload, cut to the display parameter's size, into "Hardware Display"; with
    /// remember it is also the text shown again when a popup ends.
    void SendDisplayText(const std::string& payload, bool remember);
    /// Sends the three payloads at once unless a screen went out less than the short period ago;
    /// then the last screen queued goes out when the period ends.
    void QueueScreen(const std::string& fields, const std::string& header, const std::string& buttons);
    void SendQueuedScreen();
    const std::string& GetLastDisplayText() const { return mLastDisplayText; }
    bool IsScreenPending() const { return mScreenPending; }

    // ---- The controller browser ---------------------------------------------------------------------
    /// Builds the screen tree of the controller's description ("controllers/browser/<name>-generated.xml"
    /// in the resource folders). True when the tree stands or no description exists (the display road
    /// serves then); false, with no tree, when the description builds no browser.
    bool BuildSysexBrowser(const std::string& controllerName, bool force);
    /// Set by the browser while it exists (null: none).
    void SetControllerBrowser(MidiControllerBrowser* browser) { mBrowser = browser; }
    MidiControllerBrowser* GetControllerBrowser() const { return mBrowser; }
    SysexComponent* GetRootComponent() const { return mRoot.get(); }
    SysexShared* GetSysexShared() const { return mShared.get(); }
    /// Offers the event to the browser's tree; false without a browser or when nobody took it.
    bool DispatchControllerEvent(const ControllerEvent& event);
    /// Tag rows the screen descriptions may use beyond the plain component.
    using CreatorRows = std::function<void(SysexShared&)>;
    void SetCreatorRows(CreatorRows rows) { mCreatorRows = std::move(rows); }
    /// The browser's signals that the liked-presets list was entered or left, and that the filter
    /// names it shows must be read again.
    void SetLikedMode(bool liked);
    void EmitRefreshFilters();
    /// After a controller or GUI (re)build and at start: the browser sends itself again and the
    /// loaded preset is shown. Nothing before the preset browser exists. During the preset
    /// browser's filter walk only the walk's item is shown, and only while a browsing button is held.
    void RefreshHardware(bool force);

    // ---- Parameters of the screens' controls ---------------------------------------------------
    /// The parameter's value as the keyboard shows it: its item text, else its shown value with the
    /// unit when asked.
    std::string FormatValueText(int32_t id, float value, bool withUnit) const;
    float GetParamFloat(int32_t id) const;
    void SetParamFloat(int32_t id, float value) const { SetFloat(id, value); }
    float GetDefaultValue(int32_t id) const
    {
        return mFrontEnd.mDefaultValue ? mFrontEnd.mDefaultValue(id) : 0.0f;
    }
    void ApplyRelativeChange(int32_t id, int32_t steps, float fraction) const
    {
        if (mFrontEnd.mApplyRelativeChange)
            mFrontEnd.mApplyRelativeChange(id, steps, fraction);
    }
    void ListenToParam(int32_t id, IParamListener& listener) const
    {
        if (mFrontEnd.mListenToParam)
            mFrontEnd.mListenToParam(id, listener);
    }

    // ---- Parts -------------------------------------------------------------------------------------
    void OnValidatePresetControl(int32_t pressed);
    /// Ends the keyboard's part edit; always true.
    bool EndPartEdit(int32_t part);
    /// With part control on, the parameter mapping takes the part as the hardware's slot.
    void SetControlledPart(int32_t part) override;

    // ---- Soft connect and keyboard buttons -------------------------------------------------------
    /// The keyboard announced itself.
    void OnSoftConnect();
    void SendSoftConnect(bool active);
    void OnBackButton(int32_t pressed);
    void OnScreenButton(int32_t button, bool pressed);

    // ---- LEDs ---------------------------------------------------------------------------------------
    void SetHardwareScreenButtonLEDState(int32_t button, int32_t state) override;
    void UpdateSaveLED(bool pressed);
    void UpdateUndoRedoLED(bool undo, bool pressed);
    void UpdateTransposeLEDs();
    void SetTransposePart(int32_t part) { mTransposePart = part; }
    /// The keyboard's split shortcut is held (or let go): the parameter mapping's split-point mode
    /// follows; nothing without a plug-in controller.
    void SetSplitPointShortcut(bool held);
    /// The keyboard's part shortcut button is held (or let go): "ControlPartShortcuts" follows.
    void SetPartShortcut(bool held);
    bool IsPartShortcutHeld() const { return mPartShortcutHeld; }

    // ---- The parameter popup ----------------------------------------------------------------------
    /// A control of the keyboard moved the parameter to the normalized value v: its name and value
    /// are shown until kPopupDisplayMs after the last change. Other parameters are ignored for
    /// kPopupLockMs after a popup starts; a control that has not caught up is marked "*".
    void ShowParameterValue(int32_t paramId, float v, int32_t controller, bool knobMode, bool caughtUp);
    void SendValuePopup();
    const std::string& GetPopupTitle() const { return mPopupTitle; }
    const std::string& GetPopupValue() const { return mPopupValue; }

    // ---- Presets and browsing -------------------------------------------------------------------
    void ShowPreset(const JuceQuenmarLib::PresetData& preset, bool refresh, bool asLoaded) override;
    void ShowCurrentPreset(bool refresh) override;
    /// The name the preset screens show: with a part being loaded, the browsed preset's name when
    /// it is not the loaded one, or the loaded preset's part; an empty name becomes "Browse to load"
    /// (the preset's own name on the third-generation keyboard while a part is being loaded).
    std::string GetPresetDisplayName(const JuceQuenmarLib::PresetData& preset) const;
    bool IsSaveLedArmed() const { return mSaveLedArmed; }
    /// Shows the preset the browser highlights, without loading it.
    void ShowHighlightedPreset() override;
    /// A connected keyboard gets a highlighted entry to browse from (the playlist's current entry,
    /// else the result the walk stands on or the first), and the compact keyboard's state follows
    /// whether a part is being loaded.
    void RefreshBrowseSelection();
    /// Shows the preset the amount away at once; with load, loads it when no step came for
    /// kBrowseLoadDelayMs.
    void BrowsePresetRelative(int32_t steps, float fraction, bool load) override;
    /// Shows the liked state for a while, then the preset again.
    bool ShowLiked(bool liked, const std::string& name);
    /// Parts 1 and 2 only: the part is removed from the loaded preset.
    void RemoveSlotOnCurrentPreset(int32_t slot) override;
    void SetFilterCategory(int32_t category);
    /// The playlist of that index becomes the active one (not yet done: logged).
    void SetActivePlaylist(int32_t playlist);
    int32_t GetLastFilterCategory() const { return mLastFilterCategory; }
    bool IsBrowsing() const { return mBrowsing; }
    JuceQuenmarLib::PresetManager* GetPresetManager() const { return Presets(); }
    /// Null before the preset browser exists.
    JuceQuenmarLib::PresetBrowserController* GetBrowserController() const { return BrowserController(); }

    /// The one-shot timers' expiry (also what tests drive); an error of the preset side is
    /// logged here.
    void timerCallback(int timerId) override;

    // ---- The compact keyboard (without a controller browser) ------------------------------------
    Tskm3Browser& GetTskm3Browser() const { return *mTskm3Browser; }
    /// The encoder as the front end offers it: true when the compact keyboard's state took it.
    bool OnTskm3EncoderTurn(int32_t steps, float fraction);
    bool OnTskm3EncoderClick(bool pressed);
    /// Compact keyboard only: a popup of two lines.
    void ShowTwoLinePopup(const std::string& line1, const std::string& line2);
    /// Compact keyboard only: the split shortcut is held on a two-part multi, a key sets the split.
    void ShowSplitPointPrompt();
    /// A part's octave (transpose false) or transpose changed to the value shown as text.
    void ShowPartTranspose(int32_t part, const std::string& text, bool transpose, int32_t value);
    /// The preset manager's controlled part changed: the browser, the part LED and the screen follow.
    void UpdateControlledPart();
    /// The preset browser loads into that part (0: the whole preset); true when the compact
    /// keyboard's state changed for it.
    bool SetAddOrReplacePart(unsigned part) override;
    /// The filter item the preset browser's walk reached.
    void ShowFilterItem(const JuceQuenmarLib::HardwareBrowseDisplay& item);
    /// The key-range screen of a multi preset at the row, editing its note or choosing the row.
    void ShowPartsScreenAt(int32_t row, bool editing);
    /// The part LED: the part edit, the controlled part of a two-part multi, or off.
    void UpdatePartLEDState();
    void RefreshLEDs();
    int32_t GetPartLedValue() const { return mPartLedValue; }
    bool IsFilterBrowsing() const { return mFilterBrowsing; }
    /// Filter icon (forFilter) or preset-screen icon of a preset type; 0 for a type not listed.
    static uint16_t GetCategoryIcon(const std::string& type, bool forFilter);
    /// The keyboard's filter walk, forwarded to the front end.
    void OnBrowseFilterControl(int32_t steps, float fraction, bool fromEncoder);
    void OnValidateFilterControl(bool pressed);
    /// The filter value last chosen on the keyboard for a filter category (0 to 4; none for others).
    std::string GetRememberedFilter(int32_t category) const;
    void RememberFilter(int32_t category, const std::string& value);
    /// Raised while the keyboard's browser sets a filter category: the filter page then shows the
    /// remembered value again.
    bool IsFilterRestoreRequested() const { return mFilterRestoreRequested; }
    void SetFilterRestoreRequested(bool requested) { mFilterRestoreRequested = requested; }

    // ITskm3Hardware
    std::optional<int32_t> GetLoadingPart() const override;
    bool IsPlaylistPlaying() const override;
    bool IsCurrentEntryLiked() const override;
    JuceQuenmarLib::PresetDataId GetLoadedPresetId() const override;
    int32_t GetControlledPart() const override;
    void SetFilterBrowsing(bool on) override;
    bool ValidateFilterFromHardware() override;
    void StepFilterItem(int32_t steps) override;
    void ResetControlledPart() override;
    void ShowPresetAgain() override;
    void ShowPartsScreen() override { ShowPartsScreenAt(mPartsRow, mPartsEditing); }
    bool IsPartsEditing() const override { return mPartsEditing; }
    void SetPartsEditing(bool editing) override { mPartsEditing = editing; }
    int32_t GetPartsRow() const override { return mPartsRow; }
    void SetPartsRow(int32_t row) override { mPartsRow = row; }
    void ShowPartOctave(int32_t part) override;
    void ShowPartMidiChannel(int32_t part) override;
    void ShowRemovePart2() override;
    void EndPartSelection() override { EndPartEdit(0); }
    void ToggleCurrentPresetLike() override;
    void OnHardwareValidateFilter(bool pressed) override;
    void OnHardwareBrowseFilter(int32_t steps, float fraction) override;
    void ChangeMultiPartValue(int32_t steps) override;
    void ChangePartOctave(int32_t part, int32_t steps) override;
    void ChangePartMidiChannel(int32_t part, int32_t steps) override;

    // ---- The undo history -----------------------------------------------------------------------
    /// Refreshes the Redo, then the Undo LED.
    void UndoSystemChanged() override;

    // ---- What the front end reports -------------------------------------------------------------
    /// Keeps a copy of the record for the keyboard's screen.
    void OnPresetLoaded(const JuceQuenmarLib::PresetData& record, bool refresh, bool asLoaded);
    /// Shows a text of the front end on the keyboard's screen.
    void ShowText(const std::string& text);
    /// Draws the screen again after a load: the loaded preset, unless the keyboard is browsing.
    void RefreshDisplay();
    /// The preset name the keyboard shows.
    void SendPresetName(const std::string& name);
    const std::string& GetShownText() const { return mShownText; }
    const std::string& GetPresetName() const { return mPresetName; }
    /// The current preset's edited mark, shown by the hardware's save indicator.
    void SetPresetModified(bool modified);

    // ---- The preset browser's hardware browsing ----------------------------------------------
    void ShowPreset(const JuceQuenmarLib::PresetData& preset, int refresh, int asLoaded) override
    {
        ShowPreset(preset, refresh != 0, asLoaded != 0);
    }
    void RefreshPresetDisplay(bool refresh) override { ShowLoadedPresetAgain(refresh); }
    void ShowBrowseDisplay(const JuceQuenmarLib::HardwareBrowseDisplay& display) override
    {
        mBrowseDisplay = display;
    }
    void SetBrowsingScreen(bool on) override { mBrowsingScreen = on; }
    std::string GetFavoriteMarker() const override { return GetLikedPrefix(); }
    void SetPartMode(unsigned int mode) override { mPartMode = mode; }
    void ResetPartMapping() override { ResetControlledPart(); }
    void RefreshBrowserState() override { RefreshBrowseSelection(); }
    /// The compact keyboard's climb to the root stops there.
    bool MatchesFixedModel() const override { return IsTskm3Keyboard(); }
    void OnBrowserNamesChanged() override { EmitRefreshFilters(); }
    void SetFavoritesMode(bool on) override { SetLikedMode(on); }
    const JuceQuenmarLib::HardwareBrowseDisplay& GetBrowseDisplay() const { return mBrowseDisplay; }
    bool IsBrowsingScreenOn() const { return mBrowsingScreen; }
    unsigned int GetPartMode() const { return mPartMode; }

    const JuceQuenmarLib::PresetData& GetShownPreset() const { return mShownPreset; }

private:
    void DropBrowserTree();
    /// The loaded preset again (it may have changed under the screen), or while the keyboard browses
    /// or chooses a part's preset, the preset it shows.
    void ShowLoadedPresetAgain(bool refresh);
    /// The compact keyboard's preset screen; with refresh its browser starts browsing presets.
    void ShowTskm3PresetScreen(const JuceQuenmarLib::PresetData& preset, bool refresh);
    /// Sends the compact keyboard's screen: its fields, header and the buttons its state shows.
    void QueueTskm3Screen(const std::string& fields, const std::string& header);
    /// The part setting screen: a header naming the part, the setting's name and value.
    void ShowPartSetting(int32_t part, const std::string& name, const std::string& value);
    /// "Adding Part n", or "Replacing Part n" when the loaded preset's part n holds an instrument.
    std::string AddOrReplaceText(int32_t part) const;
    /// The filter item screen of the keyboards with plain text lines, with the arrows and
    /// indicator of the keyboard.
    void ShowPlainFilterItem(const JuceQuenmarLib::HardwareBrowseDisplay& item);
    /// The category over the item ("*" when it is selected), each centred on its line, with "<"
    /// and ">" on the lines that have arrows; an indicator other than 0 adds "i" and its byte.
    void ShowFilterItemText(const JuceQuenmarLib::HardwareBrowseDisplay& item, bool categoryArrows,
                            bool itemArrows, int32_t indicator);
    /// Whether the shown preset is another one than the loaded preset (or its part being loaded).
    bool IsShownPresetBrowsed(const JuceQuenmarLib::PresetData& loaded) const;
    /// The preset screen of the keyboards with plain text lines.
    void ShowPresetText(const JuceQuenmarLib::PresetData& preset);
    /// Whether the preset is a playlist's entry: the browser plays a playlist, or the preset was
    /// loaded from one (and not restored from the host's state).
    bool IsPlaylistEntry(const JuceQuenmarLib::PresetData& preset) const;
    /// The song and the entry's text: while browsing, the highlighted entry's; else the current
    /// entry's (with useEntryName) or the loaded preset's name.
    std::pair<std::string, std::string> GetPlaylistTexts(bool browsing, bool useEntryName) const;
    /// The normalized value of a reserved parameter (empty: the product has none).
    std::optional<float> ReservedValue(const std::string& name) const;
    std::string ControllerName() const;
    /// The catalogue name of the preset's instrument, or of its part being loaded (empty: none to
    /// show).
    std::string GetPresetInstrumentName(const JuceQuenmarLib::PresetData& preset) const;
    /// The category line of a preset: its subtype, else its type.
    static std::string GetCategoryLine(const JuceQuenmarLib::PresetDataId& id);
    int32_t FindParam(const std::string& name) const;
    size_t ValueTextCount(int32_t id) const;
    void SetFloat(int32_t id, float value) const;
    JuceQuenmarLib::PresetManager* Presets() const;
    /// Null before the preset browser exists: the caller does nothing then.
    JuceQuenmarLib::PresetBrowserController* BrowserController() const;
    /// Entering the filter walk on a keyboard that shows it: the editor opens its preset browser
    /// on the filter pane (the compact keyboard's walk also over a second pane that shows).
    void ShowFilterPaneInEditor(JuceQuenmarLib::PresetBrowserController& browser, bool compact);
    /// Whether the offset parameter's value lies on that side of its "0" text.
    bool IsOffsetOnSide(const std::string& offsetParam, bool above) const;
    void SetTransposeLED(const std::string& offsetParam, const std::string& ledParam, bool above) const;
    /// Runs an entry from JUCE or the undo system; an exception ends here, logged.
    void Guarded(const char* where, const std::function<void()>& body);
    /// The popup for the keyboard in use: the record for a controller browser, else the compact
    /// keyboard's payload, else the plain-text payload.
    void BuildPopup(float v);
    void StoreValuePopup(float v);
    /// The payloads keep the previous popup while the value text is empty.
    void BuildTskm3ValuePopup(float v);
    void BuildValuePopupText(float v);
    /// The display name of the last control of the chain when paramId is a control that drives
    /// another parameter (a control driving a control names the one nearest the parameter);
    /// paramId then becomes the parameter at the end of the chain (kNoParam: it drives nothing).
    std::optional<std::string> FollowMacroControl(int32_t& paramId) const;
    /// The popup's title (its NULs removed).
    void SetPopupTitle(std::string title);
    /// Title and value text of the parameter paramId at v (the macro's title instead when given);
    /// false when the parameter is not shown.
    bool ComputePopupValue(int32_t paramId, float v, const std::optional<std::string>& macroTitle);
    /// Timers 1, 2 and 3: the popup again, with the engine's text when one is awaited.
    void RefreshPopup(int timerId);
    /// Speaks the popup's title when it changed or after a long pause, else its value after a
    /// short one.
    void AnnouncePopup();

    HardwareFrontEnd mFrontEnd;
    /// The screen tree, its build context (destroyed first: its tab groups point into the tree) and
    /// the browser inside the tree.
    std::unique_ptr<SysexComponent> mRoot;
    std::unique_ptr<SysexShared> mShared;
    MidiControllerBrowser* mBrowser = nullptr;
    CreatorRows mCreatorRows;
    std::string mLastDisplayText;
    std::string mPendingPopup;
    std::string mPopupTitle;
    std::string mPopupValue;
    /// The popup title changed since it was last spoken.
    bool mPopupTitleChanged = true;
    std::chrono::steady_clock::time_point mLastAnnouncement = std::chrono::steady_clock::now();
    int32_t mPopupController = 0;
    /// The popup as the controller browser's pages take it.
    struct PopupRecord
    {
        bool mKnobModeOff = false;
        std::string mTitle;
        std::string mValue;
        uint8_t mValueByte = 0;
    };
    PopupRecord mPopupRecord;
    bool mPopupRecordValid = false;
    bool mPopupKnobMode = false;
    int32_t mPopupParam = -1;
    int32_t mTooltipTextParam = -1;
    int32_t mTooltipUpdateParam = -1;
    int32_t mTooltipIndex = -1;
    std::array<std::string, 3> mScreenPayload;
    bool mScreenPending = false;
    JuceQuenmarLib::PresetData mShownPreset;
    bool mBrowsing = false;
    bool mSaveLedArmed = false;
    int32_t mLastFilterCategory = 0;
    int32_t mTransposePart = 0;
    bool mPartShortcutHeld = false;
    int32_t mUndoLedState = 0;
    int32_t mRedoLedState = 0;

    JuceQuenmarLib::HardwareBrowseDisplay mBrowseDisplay;
    bool mBrowsingScreen = false;
    unsigned int mPartMode = 0;
    std::string mShownText;
    std::string mPresetName;

    bool mFilterBrowsing = false;
    static constexpr size_t kRememberedFilterCategories = 5;
    std::array<std::string, kRememberedFilterCategories> mRememberedFilters;
    bool mFilterRestoreRequested = false;
    bool mPartsEditing = false;
    int32_t mPartsRow = 0;
    int32_t mPartLedValue = 0;
    bool mLedRefreshPending = false;
    /// Made last: its first state asks the manager.
    std::unique_ptr<Tskm3Browser> mTskm3Browser;
};

} // namespace Quenmar::WrapperLib
