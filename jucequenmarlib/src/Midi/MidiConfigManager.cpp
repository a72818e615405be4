#include "Midi/MidiConfigManager.h"

#include "Midi/MidiLog.h"

#include "error/Assert.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kMidi = "midi";
/// How many numbered names a factory configuration tries when it becomes a
/// user configuration whose name is taken.
constexpr int kMaxRenameTries = 99;
} // namespace

MidiConfigFiles MidiConfigFiles::InFolders(const std::string& resourcesFolder, const std::string& userFolder)
{
    auto join = [](const std::string& folder, const char* name)
    {
        if (folder.empty())
            return std::string();
        const bool separated = folder.back() == '/' || folder.back() == '\\';
        return folder + (separated ? "" : "/") + name;
    };
    MidiConfigFiles files;
    files.mFactoryPluginFile = join(resourcesFolder, kPluginFileName);
    files.mUserPluginFile = join(userFolder, kPluginFileName);
    files.mUserControllersFile = join(userFolder, kControllersFileName);
    return files;
}

MidiConfigManager::MidiConfigManager()
{
    PublishAssignments();
}

MidiConfigManager::~MidiConfigManager() = default;

// ---- Lists and selection ----------------------------------------------------------------

int MidiConfigManager::FindMIDIConfig(const MidiConfigKey& key, const ConfigList& list) const
{
    for (std::size_t index = 0; index < list.size(); ++index)
        if (list[index].GetName() == key.mName && list[index].IsFactory() == key.mFactory)
            return static_cast<int>(index);
    return -1;
}

void MidiConfigManager::DeleteMIDIConfig(const MidiConfigKey& key)
{
    const int index = FindMIDIConfig(key, mMainList);
    if (index >= 0)
        mMainList.erase(mMainList.begin() + index);
    if (key.mName == mCurrentName)
        SetCurrentMidiConfigName({MidiControllerNames::kEmptyConfigName, true});
    if (!key.mFactory)
    {
        for (std::string& name : mControllerDefaults)
        {
            if (name == key.mName)
            {
                name.clear();
                break;
            }
        }
    }
}

void MidiConfigManager::AddOrReplaceMIDIConfig(const MidiConfigKey& key, const MidiAssignmentConfig& config,
                                               ConfigList& list)
{
    MidiAssignmentConfig stored = config;
    stored.SetModified(false);
    const int index = FindMIDIConfig(key, list);
    if (index >= 0)
        list[static_cast<std::size_t>(index)] = std::move(stored);
    else
        list.push_back(std::move(stored));
}

void MidiConfigManager::AddOrReplaceMIDIConfig(const MidiConfigKey& key, const MidiAssignmentConfig& config,
                                               bool fallback)
{
    AddOrReplaceMIDIConfig(key, config, ListFor(fallback));
}

void MidiConfigManager::MergeEditableAssignments(const MidiConfigKey& key, const MidiAssignmentConfig& config,
                                                 ConfigList& list)
{
    const int index = FindMIDIConfig(key, list);
    if (index < 0)
        return;
    list[static_cast<std::size_t>(index)].MergeEditableFrom(config);
}

void MidiConfigManager::MergeEditableAssignments(const MidiConfigKey& key, const MidiAssignmentConfig& config,
                                                 bool fallback)
{
    MergeEditableAssignments(key, config, ListFor(fallback));
}

bool MidiConfigManager::HasMIDIConfig(const MidiConfigKey& key, const ConfigList& list) const
{
    return FindMIDIConfig(key, list) >= 0;
}

bool MidiConfigManager::HasMIDIConfig(const MidiConfigKey& key) const
{
    return HasMIDIConfig(key, mMainList);
}

const MidiAssignmentConfig& MidiConfigManager::GetMIDIConfig(const MidiConfigKey& key,
                                                             const ConfigList& list) const
{
    const int index = FindMIDIConfig(key, list);
    return index < 0 ? mEmptyConfig : list[static_cast<std::size_t>(index)];
}

const MidiAssignmentConfig& MidiConfigManager::GetMIDIConfig(const MidiConfigKey& key) const
{
    return GetMIDIConfig(key, mMainList);
}

std::vector<std::string> MidiConfigManager::GetMIDIConfigNames(bool factory) const
{
    std::vector<std::string> names;
    for (const MidiAssignmentConfig& config : mMainList)
        if (config.IsFactory() == factory)
            names.push_back(config.GetName());
    return names;
}

int MidiConfigManager::GetNbMIDIConfigs() const
{
    return static_cast<int>(mMainList.size());
}

const MidiAssignmentConfig& MidiConfigManager::GetCurrentMIDIConfig(bool fallback) const
{
    return fallback ? mCurrentFallback : mCurrent;
}

std::string MidiConfigManager::GetCurrentMIDIConfigName() const
{
    return mCurrentName;
}

void MidiConfigManager::SetCurrentMidiConfigName(const MidiConfigKey& key)
{
    if (key.mName != mCurrentName)
        mTakeover.ResetAll();
    mCurrentName = key.mName;
    MidiLog::Log(kMidi, LogLevel::Notice, "SetCurrentMidiConfigName ", mCurrentName);
    const int index = FindMIDIConfig(key, mMainList);
    if (index >= 0)
        mCurrent = mMainList[static_cast<std::size_t>(index)];
    else if (!mMainList.empty())
        mCurrent = mMainList.front();
    PublishAssignments();
}

// ---- Fallback configurations ---------------------------------------------------------------

void MidiConfigManager::SetCurrentFallbackMidiConfigName(const std::string& name)
{
    const bool changed = name != mCurrentFallbackName;
    if (changed)
    {
        mTakeover.ResetAll();
        const int previous = FindMIDIConfig({mCurrentFallbackName, true}, mFallbackList);
        if (previous >= 0)
            mFallbackList[static_cast<std::size_t>(previous)] = mCurrentFallback;
    }
    MidiLog::Log(kMidi, LogLevel::Notice, "SetCurrentFallbackMidiConfigName ", name);
    const int index = FindMIDIConfig({name, true}, mFallbackList);
    if (index >= 0)
    {
        mCurrentFallbackName = name;
        mCurrentFallback = mFallbackList[static_cast<std::size_t>(index)];
    }
    else
    {
        mCurrentFallbackName.clear();
        mCurrentFallback = mEmptyConfig;
    }
    PublishAssignments();
    if (changed)
        NotifyFallbackConfigChanged();
}

std::string MidiConfigManager::GetCurrentFallbackMidiConfigName() const
{
    return mCurrentFallbackName;
}

bool MidiConfigManager::HasFallbackMIDIConfig(const std::string& name) const
{
    return HasMIDIConfig({name, true}, mFallbackList);
}

// ---- Editing ---------------------------------------------------------------------------------

void MidiConfigManager::SetRelative(bool relative, int32_t controller, int32_t channel, bool fallback)
{
    MarkCurrentConfigModified(fallback);
    CurrentFor(fallback).SetRelative(controller, channel, relative);
    PublishAssignments();
    for (IListener* listener : ListenersSnapshot())
        if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end())
            listener->OnRelativeChanged(controller, fallback);
}

void MidiConfigManager::SetTakeoverMode(TakeoverMode mode, int32_t controller, int32_t channel, bool fallback)
{
    MidiAssignmentConfig& config = CurrentFor(fallback);
    const CCAssignment* entry = config.FindCC(controller, channel);
    // The audio side reads a published copy: only a change is published again.
    if (entry == nullptr || entry->mTakeover == mode)
        return;
    config.SetTakeoverMode(controller, channel, mode);
    PublishAssignments();
}

void MidiConfigManager::SetMinMax(float min, float max, int32_t controller, int32_t channel, bool fallback)
{
    MarkCurrentConfigModified(fallback);
    CurrentFor(fallback).SetMinMax(controller, channel, min, max);
    PublishAssignments();
    for (IListener* listener : ListenersSnapshot())
        if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end())
            listener->OnMinMaxChanged(controller, channel, min, max, fallback);
}

void MidiConfigManager::SetEditable(bool value, int32_t controller, int32_t channel, bool fallback)
{
    CurrentFor(fallback).SetEditable(controller, channel, value);
    PublishAssignments();
}

void MidiConfigManager::SetRPNEditable(bool value, int32_t number, int32_t channel, bool nrpn, bool fallback)
{
    CurrentFor(fallback).SetRPNEditable(number, channel, nrpn, value);
}

void MidiConfigManager::SetNonExclusive(bool value, int32_t controller, int32_t channel, bool fallback)
{
    CurrentFor(fallback).SetNonExclusive(controller, channel, value);
    PublishAssignments();
}

void MidiConfigManager::SetRPNNonExclusive(bool value, int32_t number, int32_t channel, bool nrpn,
                                           bool fallback)
{
    CurrentFor(fallback).SetRPNNonExclusive(number, channel, nrpn, value);
}

bool MidiConfigManager::SetMIDICCAssigned(int32_t paramId, int32_t controller, int32_t channel, bool fallback,
                                          bool notifyHost)
{
    (void)notifyHost;
    MidiLog::Log(kMidi, LogLevel::Info, "MidiConfigManager::SetMIDICCAssigned [CC ", controller, ",Ch",
                 channel, "]");
    MidiAssignmentConfig& config = CurrentFor(fallback);
    if (controller == -1)
    {
        const std::vector<ControllerSlot> slots = GetControllersAssignedToParam(paramId, fallback, false);
        if (slots.empty())
            return false;
        const bool anyNonExclusive = std::any_of(slots.begin(), slots.end(),
                                                 [&](const ControllerSlot& slot)
                                                 { return config.IsNonExclusive(slot.first, slot.second); });
        for (const ControllerSlot& slot : slots)
        {
            if (anyNonExclusive && config.IsNonExclusive(slot.first, slot.second))
                continue;
            config.UnassignCC(slot.first, slot.second);
            MarkCurrentConfigModified(fallback);
            ResetTakeover(slot.first, slot.second);
            PublishAssignments();
            NotifyAssignmentChanged(-1, slot.first, slot.second, 0.0f, 1.0f, fallback);
        }
        return true;
    }
    if (controller < 0 || controller >= MidiAssignmentConfig::kNbControllersPerChannel)
    {
        QUENMAR_ASSERT_UNREACHABLE();
        return false;
    }
    // A channel out of range would land the entry in another slot's place:
    // refuse it before the table is touched.
    if (channel < 0 || channel >= MidiAssignmentConfig::kNbChannels)
    {
        QUENMAR_ASSERT_MSG(channel < MidiAssignmentConfig::kNbChannels, "out of range channel");
        return false;
    }
    config.AssignCC(controller, channel, paramId, false, false);
    config.SetMinMax(controller, channel, 0.0f, 1.0f);
    MarkCurrentConfigModified(fallback);
    ResetTakeover(controller, channel);
    PublishAssignments();
    NotifyAssignmentChanged(paramId, controller, channel, 0.0f, 1.0f, fallback);
    return true;
}

// ---- Listeners ----------------------------------------------------------------------------------

void MidiConfigManager::AddListener(IListener* listener)
{
    if (listener != nullptr && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void MidiConfigManager::RemoveListener(IListener* listener)
{
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

// A listener may remove itself or another one while being told: each call
// first checks that the listener is still registered.
void MidiConfigManager::NotifyMIDIConfigChanged()
{
    for (IListener* listener : ListenersSnapshot())
        if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end())
            listener->OnMIDIConfigChanged();
}

void MidiConfigManager::NotifyAssignmentChanged(int32_t paramId, int32_t controller, int32_t channel,
                                                float min, float max, bool fallback)
{
    for (IListener* listener : ListenersSnapshot())
        if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end())
            listener->OnAssignmentChanged(paramId, controller, channel, min, max, fallback);
}

void MidiConfigManager::NotifyLearnParamChanged(int32_t paramId, bool fallback)
{
    for (IListener* listener : ListenersSnapshot())
        if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end())
            listener->OnLearnParamChanged(paramId, fallback);
}

void MidiConfigManager::NotifyFallbackConfigChanged()
{
    for (IListener* listener : ListenersSnapshot())
        if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end())
            listener->OnFallbackConfigChanged();
}

// ---- Queries and upkeep -------------------------------------------------------------------------

std::vector<MidiConfigManager::ControllerSlot>
MidiConfigManager::GetControllersAssignedToParam(int32_t paramId, bool fallback, bool onlyNonExclusive) const
{
    std::vector<ControllerSlot> slots;
    const MidiAssignmentConfig& config = GetCurrentMIDIConfig(fallback);
    const std::vector<MidiReverseEntry>* places = config.FindReverseEntries(paramId);
    if (places == nullptr)
        return slots;
    for (const MidiReverseEntry& place : *places)
    {
        if (place.mKind != MidiReverseEntry::kCC)
            continue;
        if (onlyNonExclusive && !config.IsNonExclusive(place.mNumber, place.mChannel))
            continue;
        slots.emplace_back(place.mNumber, place.mChannel);
    }
    return slots;
}

void MidiConfigManager::MarkCurrentConfigModified(bool fallback)
{
    if (fallback)
    {
        mCurrentFallback.SetModified(true);
        return;
    }
    if (!mCurrent.IsModified() && mCurrent.IsFactory())
    {
        // Factory configurations are never edited in place: the edit makes a
        // user configuration, numbered when the user already has that name.
        std::string name = mCurrent.GetName();
        if (HasMIDIConfig({name, false}))
        {
            const std::string base = name;
            for (int number = 1; number <= kMaxRenameTries; ++number)
            {
                name = base + "_" + std::to_string(number);
                if (!HasMIDIConfig({name, false}))
                    break;
            }
        }
        mCurrent.SetName(name, false);
        mCurrentName = mCurrent.GetName();
        PublishAssignments();
    }
    mCurrent.SetModified(true);
}

void MidiConfigManager::StoreCurrentConfig(bool fallback)
{
    MidiAssignmentConfig& current = CurrentFor(fallback);
    if (!current.IsModified())
        return;
    ConfigList& list = ListFor(fallback);
    current.SetModified(false);
    const int index = FindMIDIConfig(current.GetKey(), list);
    if (index >= 0)
    {
        list[static_cast<std::size_t>(index)] = current;
    }
    else
    {
        list.push_back(current);
        MidiLog::Log(kMidi, LogLevel::Warning,
                     "Cannot find current midi config in list. A new one will be created.");
    }
}

int MidiConfigManager::GetControllerIndex(const std::string& controllerName) const
{
    if (controllerName.empty())
        return 0;
    const int row = MidiControllerNames::FindKnownController(controllerName);
    if (row >= 0)
        return row;
    MidiLog::Log(kMidi, LogLevel::Error, "Unknown midi controller name required ", controllerName);
    return 0;
}

int MidiConfigManager::GetControllerLayout(const std::string& controllerName) const
{
    return MidiControllerNames::GetLayoutIndex(controllerName);
}

MidiConfigKey MidiConfigManager::GetConfigKeyForController(const std::string& controllerName) const
{
    const int row = GetControllerIndex(controllerName);
    const std::string& preferred = mControllerDefaults[static_cast<std::size_t>(row)];
    if (!preferred.empty())
        return {preferred, false};
    return {MidiControllerNames::kLayouts[static_cast<std::size_t>(GetControllerLayout(controllerName))],
            true};
}

void MidiConfigManager::SelectConfigForController(const std::string& controllerName)
{
    SetCurrentMidiConfigName(GetConfigKeyForController(controllerName));
    NotifyMIDIConfigChanged();
}

const MidiAssignmentConfig& MidiConfigManager::GetConfigForController(const std::string& controllerName) const
{
    return GetMIDIConfig(GetConfigKeyForController(controllerName), mMainList);
}

void MidiConfigManager::SetCurrentFirst(bool currentFirst)
{
    mCurrentFirst = currentFirst;
    PublishAssignments();
}

void MidiConfigManager::SetGlobalTakeoverMode(TakeoverMode mode)
{
    if (mode == mGlobalTakeoverMode)
        return;
    mGlobalTakeoverMode = mode;
    PublishAssignments();
}

const std::string& MidiConfigManager::GetControllerDefaultConfig(int row) const
{
    static const std::string kNone;
    if (row < 0 || row >= static_cast<int>(mControllerDefaults.size()))
        return kNone;
    return mControllerDefaults[static_cast<std::size_t>(row)];
}

void MidiConfigManager::SetControllerDefaultConfig(int row, const std::string& name)
{
    if (row >= 0 && row < static_cast<int>(mControllerDefaults.size()))
        mControllerDefaults[static_cast<std::size_t>(row)] = name;
}

void MidiConfigManager::PublishAssignments()
{
    mPublisher.Publish(mCurrent, mCurrentFallback, mCurrentFirst, mGlobalTakeoverMode, mLearn.IsActive());
}

// ---- MIDI learn -------------------------------------------------------------------

void MidiConfigManager::SetLearnStateActive(bool active)
{
    if (mLearn.SetActive(active))
        PublishAssignments();
}

void MidiConfigManager::ArmLearnState(int32_t paramId)
{
    mLearn.Arm(paramId);
}

} // namespace Quenmar::JuceQuenmarLib
