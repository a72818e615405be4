#pragma once

// The macro-mapping manager: one parameter (a macro knob, a hardware
// control, any "mappable" parameter) drives others through mapping entries.
// Each entry has its own amount, minimum, maximum and response envelope, all
// ordinary parameters. For every target the manager keeps a base value (the
// target's value with its sources at rest) and writes
// clamp(base + sum of contributions, 0, 1) into it.
//
// This is the part the front end uses: the slot tables built from the
// parameter descriptions, the targets read from the mapping parameters after
// a preset or state load, the propagation of edits, the look-ups of the host
// gesture and the undo history, and the flags the front end reads. Until a
// mapping configuration is read, every family found in a description is taken
// as a family of its own slot (the built-in "__Mapped__" and "__HW_Mapped__"
// as built-in families) and no default mappings are created.
//
// The engine host's audio path uses the engine-side operations at the end.
// They never read the tables below: every change of a table, an entry's
// controls or a base value publishes a read-only snapshot (MappingSnapshot)
// that the audio thread reads without locking or allocating.
//
// Threads: everything but the engine-side operations runs on the message thread.

#include "wrapperlib/src/Macros/LegacyMappingFlags.h"
#include "wrapperlib/src/Macros/MappedValueComputer.h"
#include "wrapperlib/src/Macros/MappingSnapshotPublisher.h"
#include "wrapperlib/src/Macros/SlotMappingTable.h"
#include "wrapperlib/src/Macros/SlotReloadPlan.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Params/IMappingQueries.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include "math/ExpressionConstants.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{
class IPresetManager;
class IUndoSystem;
struct PresetData;
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::WrapperLib
{

class IMacroPanelView;
class IMappingSelector;
class IMidiAssignmentQuery;
class IParamManager;
class MacroContentPanel;
struct ParamDescriptor;

/// Whether a "major.minor.patch" version text is below the reference (an empty text is).
bool IsVersionBelow(const std::string& version, const std::string& reference);
/// A target saved when each slot had 60,000 ids (below 180,000, top bit
/// ignored and kept) in today's numbering of 1,000,000 per slot; others unchanged.
int32_t ConvertLegacyMappedId(int32_t id);

/// What loading a slot's mappings also does.
struct SlotLoadOptions
{
    bool mLoadMacroDefaults = false;
    /// The built-in families ("__HW_Mapped__", "__Mapped__") get the
    /// destinations of their configuration page.
    bool mLoadHardwareDefaults = false;
    /// Only the built-in entries the controller's second row of controls
    /// drives (1, 3, 5, 7) get their defaults; the others keep their targets.
    bool mForceHardwareDefaults = false;
    /// Only the macro family of this number gets defaults (and no other default is made).
    std::optional<int> mRequest;
    /// The version the loaded preset was saved with, when it is a multi preset
    /// not converted from a single one; older targets of slot 0 are renumbered.
    std::optional<std::string> mPresetVersion;
    /// With a version: the catalogue rows of that preset's parts 1 and 2 (0 = empty),
    /// whose older macro targets of slot 0 are renamed.
    std::array<int32_t, 2> mPartInstruments{};
};

class ParamMappingMgr : public IParamListener, public IMappingQueries
{
public:
    using ValuePairs = std::vector<std::pair<ParamId, float>>;
    /// Per-target records the manager initialises on first use.
    struct TargetRecord
    {
        bool mInitialised = false;
        float mOffset = 0.0f;
    };
    using TargetRecords = std::unordered_map<ParamId, TargetRecord>;
    /// The audio thread's current values: per slot the VST and the internal table.
    using ValueTables = MappingValueTables;

    /// One entry that reaches a target, as the contribution maths reads it.
    struct ContributionRecord
    {
        ParamId mSource = kInvalidParamId;
        ParamId mBaseValue = kInvalidParamId;
        ParamId mTotalValue = kInvalidParamId;
        ParamId mMin = kInvalidParamId;
        ParamId mMax = kInvalidParamId;
        ParamId mAmount = kInvalidParamId;
        MappingEnvelopeParams mEnvelope;

        /// The controls of a family's entry, with the entry's source.
        static ContributionRecord OfEntry(const FamilyMappings& family, size_t entry);
    };
    /// At most this many entries reach one target.
    static constexpr size_t kMaxContributions = 36;

    /// A control mapped to a parameter, as the host gesture looks it up: the
    /// control, and the slot its record names (-1: the record names none).
    struct MappingIndexEntry
    {
        int32_t mId = -1;
        int32_t mPage = -1;
    };

    /// A manager without owner: no mappings (the engine host's own use).
    ParamMappingMgr() = default;
    /// The front end's manager; the controller outlives it.
    explicit ParamMappingMgr(IParamManager& controller);
    ~ParamMappingMgr() override = default;
    ParamMappingMgr(const ParamMappingMgr&) = delete;
    ParamMappingMgr& operator=(const ParamMappingMgr&) = delete;

    // ---- Life ------------------------------------------------------------------------------
    /// Prepares the manager for the instance's instrument (once; true).
    bool Init(uint32_t instrument);
    /// Forgets every slot and stops listening; the manager stays usable for a new Init.
    void Shutdown();

    // ---- Listener: the GUI's and the hardware's control parameters (registered by Init) ----
    /// Mapping mode, the controller model, the current slot and the macro
    /// being edited, MIDI learn and the hardware part buttons. The manager's
    /// own writes (origins 6 and 8) are ignored.
    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;
    /// A mapping parameter changed outside the manager (host, undo): its entry follows.
    void OnMappingParamEdited(ParamId id);
    /// Whether a hardware part button is held now (0..2).
    bool IsPartButtonHeld(uint32_t part) const { return part < mHeldParts.size() && mHeldParts[part]; }
    /// Set by the owner's hardware actions that act while a part button is held.
    void SetPartButtonConsumed(bool on) { mPartButtonConsumed = on; }
    bool IsControllerReloadRunning() const { return mControllerReloadRunning; }
    /// Asks for part index of the preset from currentSlot; false when refused.
    bool SelectSlotFromHardware(uint32_t currentSlot, int index);
    /// Builds the loading table of a slot from its instrument's descriptions.
    /// False for a slot above 2 (or when the macro lists do not match).
    bool InitializeSlot(uint32_t slot, uint32_t instrument);
    /// Exchanges the slot's loading and active tables.
    void CommitSlot(uint32_t slot);
    /// Forgets a slot: its table is emptied and every entry of another slot
    /// that targets it is unmapped; with rebaseSlot0Targets the entries of
    /// slot 0's macros are unmapped too, their targets keeping their values.
    bool UnloadSlot(uint32_t slot, bool rebaseSlot0Targets);
    /// Reads the targets of the slots the current preset's parts call for
    /// (PlanSlotReload) from their mapping parameters (after a preset or state
    /// load) and re-bases them on their current values; a requested part of a
    /// full multi preset makes the main slot's macros from its own. The slot
    /// left current is written to "MapControllerTab" and told to the browser.
    /// Nothing before SetEnabled(true) or while a state is being restored.
    void LoadSlotMappings(uint32_t requestedPart, const std::function<void()>& afterEachSlot = {});
    /// A slot gets its default macros when neither the current preset nor the
    /// slot's own parameters hold a macro mapping or a macro away from rest.
    bool NeedsMacroDefaults(uint32_t slot) const;
    /// Makes the main slot's macros (all, or the one given) from the parts'
    /// macros that the same hardware controls drive: from part 1 when which
    /// is 1, from part 2 when it is 2, and from both for a macro without
    /// mappings. False (logged) for a macro the main slot does not have.
    bool GenerateMacros(int which, const std::optional<int>& macro);
    /// Repairs a macro of a slot whose entries' minimum or maximum left 0..1:
    /// each such entry is unmapped and mapped again to its target, which
    /// keeps its value. True when some entry was repaired.
    bool FixMacroMappings(uint32_t slot, uint32_t macro);
    /// A slot's built-in families get their defaults when the current preset
    /// saved no hardware mapping for it and its "HardwareMappingChanged" is not above 0.
    bool NeedsHardwareDefaults(uint32_t slot) const;
    /// The name of the controller now selected by "MIDI Controller"; empty without one.
    std::string SelectedControllerName() const;
    /// Reads the targets of one slot (the loading slot) from its mapping parameters.
    void LoadCurrentSlot(int origin, uint32_t slot);
    void LoadCurrentSlot(int origin, uint32_t slot, const SlotLoadOptions& options);
    /// A formula of a default: empty gives defaultValue; without variables a
    /// plain number; an error logs "Invalid formula " and gives -1.
    static float EvaluateMappingFormula(const std::string& text, float defaultValue,
                                        const ExpressionConstants* variables);

    // ---- Flags the front end reads and sets -----------------------------------------------
    void SetEnabled(bool on) { mEnabled = on; }
    bool IsEnabled() const { return mEnabled; }
    /// Set while the owner restores a saved state: LoadSlotMappings waits for its end.
    void SetRestoringState(bool on) { mRestoringState = on; }
    bool IsRestoringState() const { return mRestoringState; }
    /// Set while the owner rewrites parameters itself.
    void SetSuspended(bool on) { mSuspended = on; }
    bool IsSuspended() const { return mSuspended; }
    /// The manager's own loading flag (a GUI or slot load under way).
    void SetLoading(bool on) { mLoading = on; }
    /// The loading flag, or a reload of the mappings under way.
    bool IsLoading() const { return mLoading || mReloadRunning; }
    bool IsReloadRunning() const { return mReloadRunning; }
    /// Assign modes of slot 0 (0) and of the part transfers to part 1 and part 2.
    bool GetAssignMode(uint32_t part) const { return part < mAssignModes.size() && mAssignModes[part]; }
    void SetAssignMode(uint32_t part, bool on);
    /// Mapping mode: macro assignment by selecting parameters.
    bool IsMappingInProgress() const { return mMappingInProgress; }
    void SetMappingInProgress(bool on) { mMappingInProgress = on; }
    uint32_t GetCurrentSlot() const { return mCurrentSlot; }
    uint32_t GetLoadingSlot() const { return mLoadingSlot; }
    /// Selects the part edited from the hardware (0..2).
    void ChangeControllerTab(uint32_t from, uint32_t to);
    void SetControllerNames(std::vector<std::string> names) { mControllerNames = std::move(names); }
    const std::vector<std::string>& GetControllerNames() const { return mControllerNames; }
    // ---- Configuration (read once by Init) ---------------------------------------------------
    /// Reads "mapping.pref.xml" of the resources folder (and, for the
    /// instruments hosting the catalogue, each catalogue instrument's own).
    /// True when there is no file or all of it was read; false (logged) when
    /// reading failed: what was read before stays.
    bool LoadConfig();
    bool LoadConfigFrom(const std::string& resourcesFolder);
    /// The page of a family of that type that applies now; another type
    /// throws std::out_of_range (logged).
    unsigned GetCurrentMappingPage(int type) const;
    const std::vector<MappingFamily>& GetMappingFamilies() const { return mMappedParamConfig; }
    const MappingFamily* FindFamily(const std::string& name) const;
    /// The default macros of a catalogue instrument.
    const std::vector<DefaultMappingMacro>& GetDefaultMappingMacros(uint32_t instrument) const
    {
        static const std::vector<DefaultMappingMacro> kNone;
        return instrument < mDefaultMappingMacros.size() ? mDefaultMappingMacros[instrument] : kNone;
    }
    const ParamMappingInstrumentData& GetInstrumentData(uint32_t instrument) const
    {
        return mInstrumentData[instrument < mInstrumentData.size() ? instrument : 0];
    }
    /// Replaces a catalogue instrument's links and display rules (as its configuration would).
    void SetInstrumentData(uint32_t instrument, ParamMappingInstrumentData data)
    {
        if (instrument < mInstrumentData.size())
            mInstrumentData[instrument] = std::move(data);
    }
    /// What a display rule is looked for: a target's name in an instrument and slot.
    struct DisplayRuleQuery
    {
        std::string mTarget;
        uint32_t mInstrument = 0;
        uint32_t mSlot = 0;
    };
    /// The first display rule of the instrument's rules for the target whose
    /// condition (a discrete parameter at a value index) holds now; none when none does.
    static std::optional<ParamDisplay> FindDisplayRule(const ParamMappingInstrumentData& rules,
                                                       const DisplayRuleQuery& query,
                                                       const IParamManager& parameters);
    /// A numbered block of mapping entries, as far as matching names goes.
    struct BlockEntry
    {
        std::string mName;
        uint64_t mBlockCount = 1;
        /// -1: any slot.
        int32_t mSlot = -1;
    };
    /// Whether the entry covers the parameter: the same name, or, for a block,
    /// the same stem with a number from the entry's up to the block's end.
    static bool BlockCovers(const BlockEntry& entry, const std::string& name, int32_t slot);
    /// The mapping families a configuration names (none until one is read).
    void SetMappingConfig(std::vector<MappingFamilyConfig> config) { mMappedParamConfig = std::move(config); }
    bool AreMacrosModified() const { return mMacrosModified; }

    // ---- Look-ups ------------------------------------------------------------------------
    /// The target stored in a mapping parameter: -1 unmapped; slot -2 gives the
    /// stored number itself, another slot adds slot x 1,000,000.
    int32_t GetMappedParamId(ParamId mappingParam, int32_t slot) const;
    /// The k-th target of a control.
    bool FindParamMapping(ParamId control, int32_t& target, size_t k) const;
    /// The target of a control with at most one mapping.
    bool GetParamMapping(ParamId control, int32_t& target) const override;
    /// The target of entry index of the family named key (an entry control's
    /// mapping name) in a slot's table; -1 when unmapped or unknown.
    int32_t FindParamMapping(const std::string& key, int32_t index, uint32_t slot) const;
    /// The controls mapped to a parameter.
    std::vector<MappingIndexEntry> GetMappingIndexForParam(ParamId target) const;
    /// Whether the parameter is a target the manager follows in some slot.
    bool IsOnMappingPage(ParamId id) const;
    /// Whether the parameter is a hardware control with a target.
    bool IsParamMappedToHardware(ParamId id) const override;
    std::vector<ParamId> GetControlsMappedTo(ParamId target) const;
    /// The base value of a target (its current value when none is stored yet).
    float GetBaseValue(ParamId target);
    std::optional<float> FindBaseValue(ParamId target) const;
    /// The contribution records of a target, gathered from the active tables.
    std::vector<ContributionRecord> GetContributions(ParamId target) const;
    /// clamp(base + sum of the contributions, 0, 1).
    float ComputeTotal(ParamId target, float base) const;
    /// One table per processor slot: the main slot and the two parts.
    static constexpr uint32_t kTableCount = 3;
    const SlotMappingTable& GetActiveTable(uint32_t slot) const { return mActiveTables[slot]; }
    const SlotMappingTable& GetLoadingTable(uint32_t slot) const { return mLoadingTables[slot]; }

    // ---- Changes --------------------------------------------------------------------------
    // ---- Controls of the GUI and the hardware (slot 0's parameters; nothing without them) ----
    /// Mapping mode on or off ("MapAssignModeOn").
    void SetMappingActive(bool on);
    /// Whether "MapAssignModeOn" is on.
    bool IsMappingActive() const;
    /// The open editor's macro panel (it registers itself; null when none).
    void SetMacroPanel(MacroContentPanel* panel) { mMacroPanel = panel; }
    MacroContentPanel* GetMacroPanel() const { return mMacroPanel; }
    /// The target being assigned ("CurrentMapAssignTargetParamId"); -1 for none.
    void SetCurrentMapAssignTarget(int32_t paramId);
    /// Tells the GUI a macro's assigned parameter changed ("MacroAssignedParamIdChanged": the id, then the
    /// flag).
    void NotifyMacroAssignedParamIdChanged(int32_t paramId, bool flag);
    /// The part buttons' split-point mode ("SplitPointMode").
    void SetSplitPointMode(bool on);
    /// Whether macro number macro (from 0) of the current slot has a mapped entry.
    bool IsMacroMapped(uint32_t macro) const { return IsMacroMappedInSlot(mCurrentSlot, macro); }
    /// The same for the table of any slot (0..2).
    bool IsMacroMappedInSlot(uint32_t slot, uint32_t macro) const;
    /// Whether a macro the GUI's "Macro Edited" offers has an entry of the
    /// current slot mapped to an internal parameter.
    bool HasMacroMappedToInternalParam() const;
    /// Whether a macro the GUI's "Macro Edited" offers has a mapped entry in the current slot.
    bool HasAnyMacroMapped() const;
    /// The instance's undo history; assignments are recorded there (null: none).
    void SetUndoSystem(JuceQuenmarLib::IUndoSystem* undo) { mUndoSystem = undo; }
    /// Assigns target (-1 unassigns) to entry index of a control (-1: the one
    /// entry of a control with a single mapping), recorded for undo; a target
    /// leaves any other macro entry it had.
    void AssignMapping(ParamId control, int32_t target, int index);
    /// The k-th entry of a control in the loading slot: its mapping parameter,
    /// its contribution record (amount -1 for a direct entry), family and place.
    bool GetEntryRecord(ParamId control, size_t k, ParamId& mappingParam, ContributionRecord& record,
                        std::string& family, size_t& entry) const;
    /// Puts an entry's controls back to neutral: full amount, identity envelope.
    void ResetEntryControls(const ContributionRecord& record);
    /// Follows the parameter in the loading slot's table.
    void ListenToParam(ParamId id);
    /// Assigns a target (-1 unmaps) to an entry and writes its mapping parameter.
    void SetMapping(ParamId mappingParam, int32_t slot, int32_t target, const std::string& family,
                    std::optional<size_t> index);
    /// Gives a target a new base and writes its total (and the entries' displays).
    void SetBaseValue(int origin, int32_t target, float base);
    /// A target moved by the user: its base follows so that its total stays the value given.
    void OnTargetChanged(int origin, ParamId target, float value);

    // ---- Edit hooks: called by the front end's edit path after a value was stored ------------
    /// A macro moved: its targets' totals follow.
    void OnMacroEdited(ParamId macro, const ParamValue& value);
    /// A control with one mapping moved: its value becomes the base of its target.
    void EditSingleMappingControl(int origin, ParamId control, const ParamValue& value);
    /// An amount, envelope, minimum or maximum parameter of an entry moved.
    void OnMappingControlEdited(int origin, ParamId id);
    /// A base-value parameter moved: the base of its entry's target.
    void OnBaseValueParamEdited(int origin, ParamId id, const ParamValue& value);
    /// A total-value parameter moved: the value goes to its entry's target.
    void OnTotalValueParamEdited(int origin, ParamId id, const ParamValue& value);
    /// A macro-name parameter changed: the macro's name follows.
    void OnMacroNameEdited(ParamId id);

    // ---- Selection, labels and selectors (the GUI's questions and assignments) ------------
    /// A target a selector menu offers: tag is the target's part (0 main), name
    /// the parameter to assign, label the menu text.
    struct SelectableTarget
    {
        int mTag = 0;
        std::string mName;
        std::string mLabel;
    };
    /// The preset manager the manager reports to (null: none; it outlives the manager).
    void SetPresetManager(JuceQuenmarLib::IPresetManager* presetManager) { mPresetManager = presetManager; }
    JuceQuenmarLib::IPresetManager* GetPresetManager() const { return mPresetManager; }
    /// The front end the manager works through (null for the engine host's own manager).
    IParamManager* GetController() const { return mController; }
    /// The open editor's macro panel, as the manager drives it (null when none).
    void SetMacroPanelView(IMacroPanelView* panel) { mMacroPanelView = panel; }
    /// The source selected for assignment; -1 for none.
    int32_t GetSelectedSource() const { return mSelectedSource; }
    /// The target being assigned, as "CurrentMapAssignTargetParamId" holds it; -1 for none.
    int32_t GetCurrentMapAssignTarget() const override;
    /// The parameter transfer's target; -1 for none.
    int32_t GetCurrentTransferTarget() const override { return mCurrentTransferTarget; }
    void SetCurrentTransferTarget(int32_t paramId) { mCurrentTransferTarget = paramId; }

    /// The macro selected in the GUI ("Macro Edited"): 0-based, -1 when there is no such parameter.
    int GetSelectedMacro() const;
    /// Selects a macro in the GUI (0-based).
    void SelectMacro(int index);
    /// The k-th target of the control named controlName whose targets live in slot.
    bool FindControlMapping(const std::string& controlName, int32_t& target, size_t k, unsigned slot) const;
    /// The total-value parameter of the control's first entry.
    bool GetTotalValueParam(ParamId control, ParamId& out) const;
    /// The 1-based macro a parameter is (or, through single mappings, drives).
    bool GetMacroNumber(ParamId id, int& out) const override;
    /// Whether the control's first target is a macro.
    bool IsParamMappedToMacro(ParamId control) const override;
    /// Whether the control drives a plain parameter (or, in the main slot, nothing yet).
    bool IsDirectControl(ParamId control) const;
    /// Whether the manager follows the parameter now (always while states or mappings load).
    bool IsListenedTarget(ParamId id) const;
    /// Assigns the parameter the user points at to the selected macro's first free entry.
    void AssignToSelectedMacro(int32_t paramId);
    /// An assignment chosen in a selector's menu: the target named targetName
    /// (followed through depth single mappings) to entry index of the control.
    /// False when the control is unknown or the name names no parameter (the
    /// entry is then cleared).
    bool AssignFromSelector(const std::string& controlName, const std::string& targetName, int index,
                            int depth);
    /// Makes the control's mapping the one the GUI assigns next; the new selected source.
    int32_t SelectControlForAssignment(int32_t control);
    /// A selector asked for assignment mode on its control.
    void OnSelectorActivated(const std::string& paramName);
    /// Sets the parameters the configuration links to an edited one.
    void ApplyParamLinks(ParamId id);
    /// A parameter's name as the mapping GUI shows it (with its target slot's prefix when asked).
    std::string GetMappedParamDisplayName(int32_t id, bool withSlotPrefix) const;
    /// depth: how many single mappings were followed to get here (a loop of them stops at the chain limit).
    void BuildDisplayName(ParamId id, std::string& name, std::string& prefix, int depth = 0) const;
    /// The parameter's title becomes its mapped display name (and that of the
    /// controls mapped directly to it).
    void RefreshMappedTitle(int32_t id, int depth = 0);
    /// Refreshes the texts of the selectors showing entry index of a control.
    void UpdateSelectorTexts(int32_t control, int32_t target, int index);
    /// The targets a selector menu offers for a control.
    std::vector<SelectableTarget> GetSelectableTargets(const std::string& controlName,
                                                       bool withSlotPrefix) const;
    /// One entry of the loading slot, as the selectors' indicators read it:
    /// the control, what it drives, what that drives in turn (hardware
    /// controls only) and the entry's place among its control's entries.
    struct MappedParamInfo
    {
        ParamId mSource = kInvalidParamId;
        ParamId mTarget = kInvalidParamId;
        ParamId mSecondTarget = kInvalidParamId;
        size_t mIndex = 0;
    };
    /// Every entry of the loading slot but the single-mapping family's.
    std::vector<MappedParamInfo> CollectMappedParams() const;
    /// The instance's MIDI assignments (null: none; they outlive the manager).
    void SetMidiAssignments(const IMidiAssignmentQuery* assignments) { mMidiConfigManager = assignments; }
    const IMidiAssignmentQuery* GetMidiAssignments() const { return mMidiConfigManager; }
    /// Each selector of a control shows whether the control, when a MIDI
    /// controller drives it, finally moves a bipolar or a two-valued parameter.
    void RefreshMappingIndicators();
    /// A selector joins the list of its control in slot 0 (nothing for a
    /// control the manager does not index; logged for an unknown name).
    void RecordParamSelector(const std::string& paramName, IMappingSelector* selector);
    void UnrecordParamSelector(const std::string& paramName, IMappingSelector* selector);
    /// Whether a preset stores macro (hardware) mappings for a slot.
    static bool PresetHasSavedMacroMappings(const JuceQuenmarLib::PresetData& preset, unsigned slot);
    static bool PresetHasSavedHardwareMappings(const JuceQuenmarLib::PresetData& preset, unsigned slot);
    /// Writes a parameter's mapping to standard output (debugging).
    void DumpParamMapping(ParamId id) const;

    // ---- Engine side (audio thread): reads the published snapshot only ------------------
    /// Copies the base values into the scratch vector, up to its capacity.
    void CopyBaseValues(ValuePairs& baseValues) const;
    /// Fills result (cleared first, up to its capacity) with the (target id,
    /// target value) pairs of the source's mappings.
    void ComputeMappedValues(ParamId source, const ParamValue& value, const ValueTables& tables,
                             ValuePairs& result, ValuePairs& baseValues) const;
    /// The parameter a control with one mapping is mapped to; none when there is none.
    std::optional<ParamId> FindParamMapping(ParamId id) const;
    /// The offset added to a mapped parameter's value.
    static float GetMappingOffset(TargetRecord& record)
    {
        record.mInitialised = true;
        return record.mOffset;
    }

    /// Message thread: the snapshot the audio thread reads now.
    const MappingSnapshot& GetPublishedSnapshot() const { return mPublisher.Current(); }
    /// Message thread: publishes the tables again (the owner changed values
    /// the snapshot holds without telling the manager).
    void PublishSnapshot();

private:
    /// Publishes once the outermost change of a nest of changes ends.
    class PublishScope
    {
    public:
        explicit PublishScope(ParamMappingMgr& owner) : mOwner(owner) { ++mOwner.mPublishNesting; }
        ~PublishScope();
        PublishScope(const PublishScope&) = delete;
        PublishScope& operator=(const PublishScope&) = delete;

    private:
        ParamMappingMgr& mOwner;
    };
    void ListenToControlParams();
    void StopListeningToControlParams();
    void OnMappingModeChanged(const ParamValue& value);
    void OnMidiLearnChanged(const ParamValue& value);
    void OnControllerTabChanged(const ParamValue& value, int origin);
    void OnPartButtonChanged(uint32_t part, const ParamValue& value);
    /// Remembers a mapped target's name when the configuration does not offer it.
    void NoteExtraName(const std::string& familyName, FamilyMappings& family, ParamId target);
    std::unique_ptr<MappingSnapshot> BuildSnapshot() const;
    void AddSnapshotTarget(MappingSnapshot& snapshot, ParamId target) const;
    float StoredBaseOrCurrent(ParamId id);
    /// Slot 0's parameter of that name; none when its instrument has none.
    std::optional<ParamId> SlotZeroParam(const std::string& name) const;
    std::string AssignmentName(ParamId id) const;
    static size_t OccurrenceOf(const FamilyMappings& family, size_t entry);
    bool InsertEnvelopeMidPoint(const MappingEnvelopeParams& envelope, float x, float y);
    void CreateDefaultEntry(FamilyMappings& family, size_t entry, ParamId target,
                            const MappingEnvelope& formulas);
    void AdaptMappingToCurrentValue(FamilyMappings& family, size_t entry);
    void LoadMacroDefaults(uint32_t slot, std::optional<int> request);
    /// A default macro's name, followed by the value text of the parameter it
    /// names for that purpose (in the slot given), when it names one.
    std::string DefaultMacroName(const DefaultMappingMacro& macro, uint32_t slot) const;
    /// The macro of a part that drives what the main slot's hardware entry driving mainMacro drives.
    ParamId PartMacroOnSameControl(uint32_t part, ParamId mainMacro) const;
    /// Maps the built-in families' entries of a slot to their configured destinations.
    void LoadHardwareDefaults(uint32_t slot, bool forcedOnly);
    /// The parameter a built-in family's destination names in a slot: a
    /// layout for the selected controller wins over the destination's own name.
    std::string HardwareDefaultName(const std::string& family, const DefaultParam& destination,
                                    uint32_t slot) const;
    void UnmapFromOtherMacros(SlotMappingTable& table, const std::string& own, ParamId target);
    void ConvertLegacyIds(uint32_t slot);
    /// Slot 0's targets of the parts' macros by their old indices become the parts' "__Macro1" and after.
    void ConvertLegacyPartMacros(const LegacyMappingFlags& flags,
                                 const std::array<int32_t, 2>& partInstruments);
    /// What the current preset (or, without a preset manager, the slots' tables) says about its parts.
    struct ReloadPreset
    {
        SlotReloadInput mInput;
        std::array<int32_t, 2> mPartInstruments{};
        /// The version of a multi preset not converted from a single one.
        std::optional<std::string> mLegacyVersion;
    };
    ReloadPreset ReadReloadPreset(uint32_t requestedPart) const;
    /// The end of a reload: the current slot is written back for the GUI and the browser.
    void PublishCurrentSlot();
    bool LoadMappedParams(const xml_tools::Node* element, const std::string& prefix, int blockIndex);
    bool LoadSlotParams(const xml_tools::Node* param, MappingFamily& family);
    void AppendMacroFamilies(size_t macros);
    const ParamDescriptor& Descriptor(ParamId id) const;
    float ValueOf(ParamId id) const;
    void Write(int origin, ParamId id, float value);
    const MappingFamilyConfig* FindConfig(const std::string& family) const;
    const MappableControl* FindControl(ParamId control, uint32_t& tableSlot) const;
    bool ResolveEntryTarget(ParamId control, const MappableControl& record, int32_t& target, size_t k) const;
    ParamId FindSource(const std::string& fullName, uint32_t slot, const SlotMappingTable& building) const;
    void InitMappableParameters(SlotMappingTable& table, uint32_t slot, uint32_t instrument);
    /// Fills the table's macro lists; expectedCount is the number of macros the GUI's
    /// macro selector offers (none: not checked).
    bool InitMacroParameters(SlotMappingTable& table, uint32_t slot, uint32_t instrument,
                             std::optional<size_t> expectedCount);
    /// The number of macros "Macro Edited" of an instrument offers; none without that parameter.
    static std::optional<size_t> MacroEditedCount(uint32_t instrument);
    float Contribution(const ContributionRecord& record, bool twoValued) const;
    MappingEnvelopeValues EnvelopeValues(const MappingEnvelopeParams& envelope) const;
    void SetStoredBase(ParamId target, float base);
    void EraseStoredBase(ParamId target);
    bool FindEntry(ParamId mappingParam, FamilyMappings*& family, size_t& entry, uint32_t& slot);
    bool FindControlEntry(ParamId control, ParamId& target);
    void ReadSlotTargets(uint32_t slot);
    /// Empties the texts of the slot's selectors before its targets are read again.
    void ClearSelectorTexts(uint32_t slot);
    /// Re-bases every loaded target once, puts the controls of entries left
    /// without a target back to neutral and refreshes the selectors; the sources met.
    std::vector<ParamId> RebaseLoadedTargets(int origin, uint32_t slot);
    void RebaseTarget(int origin, ParamId source, const ContributionRecord& record, ParamId target);
    /// Titles, macro names, the single-mapping controls and the indicators of a loaded slot.
    void FinishSlotLoad(uint32_t slot, const std::vector<ParamId>& sources);
    /// The targets of presets from before amounts: bases from their minimums, amounts from their ranges.
    void RebaseLegacyAmounts();
    /// Keeps a value where the audio side reads the slot's values (nothing without a preset manager).
    void StoreForEngine(ParamId id, float value) const;
    void AfterAssignment(ParamId control, int32_t target, int index);
    uint32_t SlotInstrumentFor(uint32_t slot) const;
    std::optional<ParamId> SlotParam(uint32_t slot, const std::string& name) const;
    int32_t EntryTargetSlot(const MappableControl& record, const MappingFamily* config) const;
    std::string SlotPrefix(const std::string& family, uint32_t slot) const;
    std::string Title(ParamId id) const;
    bool IsMappable(ParamId id) const;

    IParamManager* mController = nullptr;
    bool mInitialised = false;
    bool mEnabled = false;
    bool mRestoringState = false;
    bool mSuspended = false;
    bool mLoading = false;
    bool mReloadRunning = false;
    bool mMappingInProgress = false;
    bool mMacrosModified = false;
    bool mControllerReloadRunning = false;
    bool mHardwareSelectPending = false;
    bool mBothPartButtonsHeld = false;
    bool mPartButtonConsumed = false;
    std::array<bool, 3> mHeldParts{};
    /// What the hardware actions did while a part button was held.
    std::vector<int> mPendingSelection;
    /// The control parameters Init registered the manager on.
    std::vector<ParamId> mControlParams;
    std::array<bool, 3> mAssignModes{};
    uint32_t mCurrentSlot = 0;
    uint32_t mLoadingSlot = 0;
    std::vector<std::string> mControllerNames;
    std::vector<MappingFamilyConfig> mMappedParamConfig;
    uint32_t mOwnInstrument = 0;
    std::vector<std::vector<DefaultMappingMacro>> mDefaultMappingMacros =
        std::vector<std::vector<DefaultMappingMacro>>(MappingFamily::kInstrumentPages);
    std::vector<ParamMappingInstrumentData> mInstrumentData =
        std::vector<ParamMappingInstrumentData>(MappingFamily::kInstrumentPages);
    std::vector<std::pair<ParamId, float>> mBaseValues;
    MacroContentPanel* mMacroPanel = nullptr;
    IMacroPanelView* mMacroPanelView = nullptr;
    JuceQuenmarLib::IPresetManager* mPresetManager = nullptr;
    const IMidiAssignmentQuery* mMidiConfigManager = nullptr;
    int32_t mSelectedSource = -1;
    int32_t mCurrentTransferTarget = -1;
    std::array<SlotMappingTable, kTableCount> mActiveTables;
    std::array<SlotMappingTable, kTableCount> mLoadingTables;
    /// Depth of mapped-to-mapped propagation on the message thread.
    int mChainDepth = 0;
    JuceQuenmarLib::IUndoSystem* mUndoSystem = nullptr;
    int mPublishNesting = 0;
    MappingSnapshotPublisher mPublisher;
    /// Pairs the audio thread could not write (its scratch was too small); the
    /// message thread reports them.
    mutable std::atomic<size_t> mDroppedOnAudioThread{0};
    mutable std::atomic<bool> mChainCutOnAudioThread{false};
};

} // namespace Quenmar::WrapperLib
