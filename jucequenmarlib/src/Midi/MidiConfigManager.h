#pragma once

// The MIDI-learn model of one plug-in instance: the user's and factory
// configurations, the controller ("fallback") configurations, the current
// copy of each that the user edits, the per-controller default
// configurations, the configuration files, and the lookup and takeover that
// turn an incoming controller value into a parameter value.
//
// Threads: everything runs on the message thread, except the lookups from
// the published copy (any thread) and the takeover and value computation of
// side 1, which the audio thread calls. Those never lock, wait, allocate or
// log.

#include "Midi/MidiAssignmentConfig.h"
#include "Midi/MidiAssignmentSnapshot.h"
#include "Midi/MidiLearnState.h"
#include "Midi/MidiControllerNames.h"
#include "Midi/MidiRPN.h"
#include "Midi/MidiTakeover.h"

#include "xml/xml_tools.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The files the manager reads and writes. The front end fills them from
/// its folders; empty paths are skipped.
struct MidiConfigFiles
{
    /// "plugin.prefmidi.xml" in the resource folder.
    std::string mFactoryPluginFile;
    /// "plugin.prefmidi.xml" in the user's working "tmp" folder.
    std::string mUserPluginFile;
    /// "controllers.prefmidi.xml" in the same "tmp" folder.
    std::string mUserControllersFile;
    /// The instrument's display name + ".xml" in the "controllers" folder of
    /// the maker's shared folder; read by every fallback load when it exists.
    std::string mSharedControllerFile;

    static constexpr const char* kPluginFileName = "plugin.prefmidi.xml";
    static constexpr const char* kControllersFileName = "controllers.prefmidi.xml";

    /// The factory file in resourcesFolder and the user files in userFolder
    /// (both may be empty). The shared controller file stays empty.
    static MidiConfigFiles InFolders(const std::string& resourcesFolder, const std::string& userFolder);
};

/// What a controller value does to its parameter (see ComputeControllerValue).
struct MidiControllerOutcome
{
    /// Write mValue to the parameter as an edit from a MIDI controller.
    bool mApply = false;
    float mValue = 0.0f;
    /// Send the controller-position notice with mScaled (message side only).
    bool mSendPosition = false;
    float mScaled = 0.0f;
};

class MidiConfigManager
{
public:
    /// Notifications of the model; views add themselves while they exist.
    class IListener
    {
    public:
        virtual ~IListener() = default;
        /// The configuration lists or the current configuration changed.
        virtual void OnMIDIConfigChanged() = 0;
        /// The parameter waiting for MIDI learn (-1: none).
        virtual void OnLearnParamChanged(int32_t paramId, bool fallback) = 0;
        /// paramId -1: the assignment was removed.
        virtual void OnAssignmentChanged(int32_t paramId, int32_t controller, int32_t channel, float min,
                                         float max, bool fallback) = 0;
        virtual void OnMinMaxChanged(int32_t controller, int32_t channel, float min, float max,
                                     bool fallback) = 0;
        virtual void OnRelativeChanged(int32_t controller, bool fallback) = 0;
        /// The current fallback configuration was replaced.
        virtual void OnFallbackConfigChanged() = 0;
    };

    using ConfigList = std::vector<MidiAssignmentConfig>;
    /// Parameter name -> id (-1: unknown).
    using ParamNameResolver = std::function<int32_t(const std::string&)>;
    using ControllerSlot = std::pair<int32_t, int32_t>; // (controller, channel)

    /// Takeover sides and lookup reader slots.
    static constexpr int kMessageSide = 0;
    static constexpr int kAudioSide = 1;

    MidiConfigManager();
    virtual ~MidiConfigManager();
    MidiConfigManager(const MidiConfigManager&) = delete;
    MidiConfigManager& operator=(const MidiConfigManager&) = delete;

    // ---- Lists and selection --------------------------------------------------------
    /// Removes the configuration from the main list; deleting the current one
    /// selects the factory "Empty".
    virtual void DeleteMIDIConfig(const MidiConfigKey& key);
    virtual void AddOrReplaceMIDIConfig(const MidiConfigKey& key, const MidiAssignmentConfig& config,
                                        ConfigList& list);
    virtual void AddOrReplaceMIDIConfig(const MidiConfigKey& key, const MidiAssignmentConfig& config,
                                        bool fallback);
    virtual void MergeEditableAssignments(const MidiConfigKey& key, const MidiAssignmentConfig& config,
                                          ConfigList& list);
    virtual void MergeEditableAssignments(const MidiConfigKey& key, const MidiAssignmentConfig& config,
                                          bool fallback);
    virtual bool HasMIDIConfig(const MidiConfigKey& key, const ConfigList& list) const;
    virtual bool HasMIDIConfig(const MidiConfigKey& key) const;
    /// The list entry, else the empty configuration.
    virtual const MidiAssignmentConfig& GetMIDIConfig(const MidiConfigKey& key, const ConfigList& list) const;
    virtual const MidiAssignmentConfig& GetMIDIConfig(const MidiConfigKey& key) const;
    virtual std::vector<std::string> GetMIDIConfigNames(bool factory) const;
    virtual int GetNbMIDIConfigs() const;
    virtual const MidiAssignmentConfig& GetCurrentMIDIConfig(bool fallback) const;
    virtual std::string GetCurrentMIDIConfigName() const;
    virtual void SetCurrentMidiConfigName(const MidiConfigKey& key);

    // ---- Files (MidiConfigFiles.cpp) --------------------------------------------------
    virtual bool SaveMIDIConfigs(const std::string& path, bool fallback);
    virtual bool SaveAllMIDIConfigs();
    virtual bool SaveMIDIConfig(const MidiAssignmentConfig& config, bool fallback);
    virtual bool SaveMIDIConfigOnFile(const MidiAssignmentConfig& config, const std::string& path,
                                      bool fallback);
    virtual bool LoadAllMIDIConfigs(bool loadFactory);
    virtual bool LoadMIDIConfigs(const std::string& path, bool fallback, const ParamNameResolver& resolver,
                                 bool userFile);
    virtual bool LoadMIDIConfigs(const std::string& path, bool factory);
    /// The current configuration as the text kept in the plug-in state.
    virtual std::string GetCurrentMIDIConfigXml() const;
    /// Makes the text's first configuration current (see the .cpp). A
    /// malformed text raises the XML reader's CException.
    virtual bool SetCurrentMIDIConfigFromXml(const std::string& text);
    virtual bool ExportCurrentMIDIConfigOnFile(const std::string& path, const std::string& name);
    virtual bool ImportMIDIConfigFromFile(const std::string& path, std::string& outName);

    // ---- Fallback configurations ----------------------------------------------------------
    virtual void SetCurrentFallbackMidiConfigName(const std::string& name);
    virtual std::string GetCurrentFallbackMidiConfigName() const;
    virtual bool LoadFallbackMIDIConfigs(const std::string& path, const ParamNameResolver& resolver,
                                         bool userFile);
    virtual bool HasFallbackMIDIConfig(const std::string& name) const;

    // ---- Editing the current (or current fallback) configuration ------------------------
    virtual void SetRelative(bool relative, int32_t controller, int32_t channel, bool fallback);
    /// The takeover of an existing entry, as a controller's definition asks for its own controls:
    /// no user edit, so the configuration is not marked modified.
    void SetTakeoverMode(TakeoverMode mode, int32_t controller, int32_t channel, bool fallback);
    virtual void SetMinMax(float min, float max, int32_t controller, int32_t channel, bool fallback);
    virtual void SetEditable(bool value, int32_t controller, int32_t channel, bool fallback);
    virtual void SetRPNEditable(bool value, int32_t number, int32_t channel, bool nrpn, bool fallback);
    virtual void SetNonExclusive(bool value, int32_t controller, int32_t channel, bool fallback);
    virtual void SetRPNNonExclusive(bool value, int32_t number, int32_t channel, bool nrpn, bool fallback);
    /// Assigns (controller, channel) to the parameter; controller -1 removes
    /// the parameter's controllers. notifyHost is for the front end's
    /// override (it asks the host to read the MIDI mapping again); the model
    /// itself ignores it.
    virtual bool SetMIDICCAssigned(int32_t paramId, int32_t controller, int32_t channel, bool fallback,
                                   bool notifyHost);
    virtual void NotifyMIDIConfigChanged();
    virtual void NotifyAssignmentChanged(int32_t paramId, int32_t controller, int32_t channel, float min,
                                         float max, bool fallback);
    /// Index of the first entry with the key, or -1.
    virtual int FindMIDIConfig(const MidiConfigKey& key, const ConfigList& list) const;

    // ---- Listeners ------------------------------------------------------------------------
    void AddListener(IListener* listener);
    void RemoveListener(IListener* listener);
    void NotifyLearnParamChanged(int32_t paramId, bool fallback);
    void NotifyFallbackConfigChanged();

    // ---- Queries and upkeep ------------------------------------------------------------------
    /// The parameter's CC slots in the chosen configuration, in the order
    /// they were assigned.
    std::vector<ControllerSlot> GetControllersAssignedToParam(int32_t paramId, bool fallback,
                                                              bool onlyNonExclusive) const;
    /// Marks the configuration edited; a factory current configuration first
    /// becomes a user configuration (renamed when the name is taken).
    void MarkCurrentConfigModified(bool fallback);
    /// Copies an edited current configuration back into its list.
    void StoreCurrentConfig(bool fallback);
    /// Selects the configuration for the controller: its per-controller
    /// default, else the factory configuration of its layout.
    void SelectConfigForController(const std::string& controllerName);
    /// The main-list configuration SelectConfigForController would select
    /// for the controller, without selecting it (the empty configuration
    /// when the list lacks it).
    const MidiAssignmentConfig& GetConfigForController(const std::string& controllerName) const;
    /// The row of the known-controller list (0 for an empty or unknown name).
    int GetControllerIndex(const std::string& controllerName) const;
    /// The index of the controller's layout in the layout list.
    int GetControllerLayout(const std::string& controllerName) const;

    /// Set by the front end when it initialises: a controller that the
    /// current configuration assigns is never looked up in the fallback one.
    void SetCurrentFirst(bool currentFirst);
    bool IsCurrentFirst() const { return mCurrentFirst; }
    TakeoverMode GetGlobalTakeoverMode() const { return mGlobalTakeoverMode; }
    /// The mode that entries of mode global, and current-configuration
    /// entries of mode none, follow (the user's pick-up mode).
    void SetGlobalTakeoverMode(TakeoverMode mode);

    /// Per-controller default configuration names (row of the known-controller list).
    const std::string& GetControllerDefaultConfig(int row) const;
    void SetControllerDefaultConfig(int row, const std::string& name);
    const MidiConfigKey& GetDefaultConfigKey() const { return mDefaultConfigKey; }

    const ConfigList& GetMainList() const { return mMainList; }
    const ConfigList& GetFallbackList() const { return mFallbackList; }

    void SetConfigFiles(const MidiConfigFiles& files) { mFiles = files; }
    const MidiConfigFiles& GetConfigFiles() const { return mFiles; }

    // ---- Controller input (MidiControllerInput.cpp) ------------------------------------------
    /// The assignment that governs (controller, channel), with the fall-back
    /// rules. Any thread (the audio thread passes kAudioSide): reads the copy
    /// published after the last edit; never locks, waits, allocates or logs.
    MidiAssignmentInfo GetAssignmentWithFallback(int32_t controller, int32_t channel, bool useFallback,
                                                 int side = kMessageSide) const;
    /// The takeover decision for value v (see MidiTakeoverTables::Apply);
    /// mode global stands for the global mode. The side's own thread only.
    bool ApplyTakeover(int side, int32_t controller, int32_t channel, TakeoverMode mode, float v,
                       float& value);
    /// Both sides forget the slot's takeover state (checked range).
    void ResetTakeover(int32_t controller, int32_t channel);
    /// Both sides forget every slot's takeover state. Any thread.
    void ResetAllTakeover();
    /// channel x 130 + controller, after the range checks.
    int32_t GetTakeoverIndex(int32_t controller, int32_t channel) const;
    /// The side's takeover state of a slot (tests and views). The side's own thread only.
    TakeoverState GetTakeoverState(int side, int32_t controller, int32_t channel);

    /// What value v (0..1) of (controller, channel) does to a parameter whose
    /// value is current, under the assignment info: scaling into the range,
    /// relative steps, legacy relative steps or takeover. On the message side
    /// it also decides the position notice and honours only-if-changed. On the
    /// audio side hookAndScaleAsNone applies the engine's process mode 1.
    /// The side's own thread; never allocates or logs.
    MidiControllerOutcome ComputeControllerValue(int side, int32_t controller, int32_t channel,
                                                 const MidiAssignmentInfo& info, float value, float current,
                                                 bool hookAndScaleAsNone = false);

    /// The parameter that the current fallback configuration's RPN or NRPN
    /// table assigns to the message, or -1 (also when that configuration has
    /// no name).
    int32_t FindRpnNrpnAssignment(const RpnMessage& message) const;

    // ---- MIDI learn -------------------------------------------------------------------
    const MidiLearnState& GetLearnState() const { return mLearn; }
    /// Learn mode on or off; a change is published to the controller readers.
    void SetLearnStateActive(bool active);
    /// The parameter that waits for a controller (-1: none).
    void ArmLearnState(int32_t paramId);
    /// A controller was assigned to the parameter.
    void MarkLearned(int32_t paramId) { mLearn.Learned(paramId); }
    /// Whether learn mode was on at the last publication. Any thread (the
    /// audio thread passes kAudioSide); never locks, waits or allocates.
    bool IsLearnActiveOnSide(int side) const { return mPublisher.IsLearnActive(side); }

protected:
    /// Republishes the lookup copy after the current or fallback
    /// configuration changed. Called by every edit of this class; an override
    /// that edits the configurations some other way calls it too.
    void PublishAssignments();

private:
    ConfigList& ListFor(bool fallback) { return fallback ? mFallbackList : mMainList; }
    /// The per-controller default (a user configuration), else the factory configuration of its layout.
    MidiConfigKey GetConfigKeyForController(const std::string& controllerName) const;
    MidiAssignmentConfig& CurrentFor(bool fallback) { return fallback ? mCurrentFallback : mCurrent; }
    std::vector<IListener*> ListenersSnapshot() const { return mListeners; }

    // Files (MidiConfigFiles.cpp).
    bool LoadConfigFile(const std::string& path, bool fallback, const ParamNameResolver& resolver,
                        bool userFile);
    void ReadDefaultsElements(const xml_tools::Node* root, bool fallback, bool userFile);
    bool WriteDocumentTo(const std::string& path, const xml_tools::Document& document);
    /// Builds a new document with `fill` and writes it to `path`; a failure is
    /// logged (located in `function`, the caller) and answered with false.
    bool WriteMidiConfigFile(const std::string& path, const char* function,
                             const std::function<void(xml_tools::Document&, xml_tools::Node*)>& fill);
    void KeepUnreadableCopy(const std::string& path);

    const MidiAssignmentConfig mEmptyConfig;
    ConfigList mMainList;
    std::string mCurrentName;
    MidiAssignmentConfig mCurrent;
    ConfigList mFallbackList;
    std::string mCurrentFallbackName;
    MidiAssignmentConfig mCurrentFallback;
    bool mCurrentFirst = false;
    std::array<std::string, MidiControllerNames::kNbKnownControllers> mControllerDefaults;
    MidiConfigKey mDefaultConfigKey;
    TakeoverMode mGlobalTakeoverMode = TakeoverMode::None;
    MidiTakeoverTables mTakeover;
    MidiAssignmentPublisher mPublisher;
    MidiLearnState mLearn;
    std::vector<IListener*> mListeners;
    MidiConfigFiles mFiles;
    /// Files whose last load failed: before one of them is written over, its
    /// content is kept beside it so that what could not be read is not lost.
    std::set<std::string> mUnreadableFiles;
};

} // namespace Quenmar::JuceQuenmarLib
