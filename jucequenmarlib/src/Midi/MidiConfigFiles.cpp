// MidiConfigManager's configuration files: loading, saving, export, import
// and the text kept in the plug-in state.

#include "Midi/MidiConfigManager.h"

#include "Midi/MidiConfigXml.h"
#include "Midi/MidiLog.h"

#include "stlutils/PathUtils.h"
#include "stlutils/UnreadableCopy.h"

#include <algorithm>
#include <filesystem>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace fs = std::filesystem;

constexpr const char* kMidi = "midi";
constexpr const char* kDescription = "description";
/// Names longer than this get no further "_1" when an import needs a free name.
constexpr std::size_t kMaxImportNameLength = 99;

/// The included file, found beside the including one. Only names inside
/// that folder are followed: an include never reaches elsewhere on the disk.
bool ResolveInclude(const std::string& includingPath, const std::string& name, std::string& resolved)
{
    const fs::path relative(name);
    if (name.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return false;
    const fs::path normal = relative.lexically_normal();
    if (normal.empty() || *normal.begin() == "..")
        return false;
    resolved = (fs::path(includingPath).parent_path() / normal).string();
    return true;
}

/// Appends the configurations of another file's "rootnode" (nothing when
/// the file cannot be read or has no "rootnode").
void AppendConfigsOfFile(const std::string& path, std::vector<MidiAssignmentConfig>& configs,
                         const MidiParamNameResolver& resolver)
{
    xml_tools::Document document;
    std::string text;
    if (const xml_tools::Node* root = LoadMidiConfigRoot(path, document, text))
        GetMidiConfigsFromXmlDocument(configs, root, resolver);
}

/// Whether a list entry is the configuration that a state text holds. The
/// text carries only what the user form writes (the slots with a parameter:
/// parameter, relative flag, range); takeover modes, ignore, editable and
/// non-exclusive flags come only from factory files, so they cannot tell two
/// configurations apart here, and a factory configuration with takeover modes
/// is still found again.
bool SameCCEntries(const MidiAssignmentConfig& listed, const MidiAssignmentConfig& restored)
{
    auto assignedCount = [](const MidiAssignmentConfig& config)
    {
        return std::count_if(config.GetCCTable().begin(), config.GetCCTable().end(),
                             [](const auto& slot) { return slot.second.mParamId != -1; });
    };
    if (assignedCount(listed) != assignedCount(restored))
        return false;
    for (const auto& [index, entry] : restored.GetCCTable())
    {
        if (entry.mParamId == -1)
            continue;
        const auto other = listed.GetCCTable().find(index);
        if (other == listed.GetCCTable().end())
            return false;
        const CCAssignment& b = other->second;
        if (entry.mParamId != b.mParamId || entry.mRelative != b.mRelative || entry.mMin != b.mMin ||
            entry.mMax != b.mMax)
            return false;
    }
    return true;
}

/// LoadMidiConfigRoot, logging a file that cannot be read or has no root.
const xml_tools::Node* LoadLoggedMidiConfigRoot(const std::string& path, xml_tools::Document& document,
                                                std::string& text)
{
    const xml_tools::Node* root = LoadMidiConfigRoot(path, document, text);
    if (root == nullptr)
        MIDI_LOG_LOCATED(kMidi, LogLevel::Error,
                         " Error on opening XML file : filename_plug_prefmidi = ", path);
    return root;
}

/// Logs the exception in flight as the reason a config file could not be read or written (action).
void LogConfigFileError(const char* action, const std::string& path)
{
    try
    {
        throw;
    }
    catch (const std::exception& error)
    {
        MidiLog::Log(kDescription, LogLevel::Error, "[XML] Error on ", action, " midi config file ", path,
                     " : ", error.what());
    }
    catch (...)
    {
        MidiLog::Log(kDescription, LogLevel::Error, "[XML] Error on ", action, " midi config file ", path);
    }
}

} // namespace

// ---- Loading ---------------------------------------------------------------------------------

bool MidiConfigManager::LoadAllMIDIConfigs(bool loadFactory)
{
    bool result = true;
    if (loadFactory && IsExistingFile(mFiles.mFactoryPluginFile))
        result = LoadMIDIConfigs(mFiles.mFactoryPluginFile, true) && result;
    if (IsExistingFile(mFiles.mUserPluginFile))
        result = LoadMIDIConfigs(mFiles.mUserPluginFile, false) && result;
    return result;
}

bool MidiConfigManager::LoadMIDIConfigs(const std::string& path, bool factory)
{
    const bool loaded = LoadMIDIConfigs(path, false, ParamNameResolver(), !factory);
    if (factory && !loaded)
        MIDI_LOG_LOCATED(kMidi, LogLevel::Error, "Failed to load factory MIDI Config on file ", path);
    return loaded;
}

bool MidiConfigManager::LoadFallbackMIDIConfigs(const std::string& path, const ParamNameResolver& resolver,
                                                bool userFile)
{
    const bool loaded = LoadMIDIConfigs(path, true, resolver, userFile);
    if (!loaded)
        MIDI_LOG_LOCATED(kMidi, LogLevel::Error, "Failed to load controller MIDI Config on file ", path);
    return loaded;
}

bool MidiConfigManager::LoadMIDIConfigs(const std::string& path, bool fallback,
                                        const ParamNameResolver& resolver, bool userFile)
{
    bool loaded = false;
    try
    {
        loaded = LoadConfigFile(path, fallback, resolver, userFile);
    }
    catch (...)
    {
        LogConfigFileError("parse", path);
    }
    if (loaded)
        mUnreadableFiles.erase(path);
    else if (IsExistingFile(path))
        mUnreadableFiles.insert(path);
    return loaded;
}

bool MidiConfigManager::LoadConfigFile(const std::string& path, bool fallback,
                                       const ParamNameResolver& resolver, bool userFile)
{
    const bool factoryFile = !fallback && !userFile;
    xml_tools::Document document;
    std::string text;
    const xml_tools::Node* root = LoadLoggedMidiConfigRoot(path, document, text);
    if (root == nullptr)
        return false;

    std::vector<MidiAssignmentConfig> configs;
    GetMidiConfigsFromXmlDocument(configs, root, resolver);
    for (const xml_tools::Node* include = root->first_node("include"); include != nullptr;
         include = include->next_sibling("include"))
    {
        const std::string name = xml_tools::GetRequiredAttribute(include, "controllers");
        std::string included;
        if (!ResolveInclude(path, name, included))
        {
            MIDI_LOG_LOCATED(kMidi, LogLevel::Error, " Error : included file ", name,
                             " is not inside the folder of ", path, " and is not read");
            continue;
        }
        AppendConfigsOfFile(included, configs, resolver);
    }
    if (fallback && IsExistingFile(mFiles.mSharedControllerFile))
    {
        std::string shared = mFiles.mSharedControllerFile;
        std::replace(shared.begin(), shared.end(), '\\', '/');
        AppendConfigsOfFile(shared, configs, resolver);
    }

    for (MidiAssignmentConfig& config : configs)
    {
        if (fallback)
            config.SetFactory(true);
        if (factoryFile)
        {
            config.SetFactory(true);
            if (config.GetName() == MidiControllerNames::kDefaultConfigName)
                config.SetName(MidiControllerNames::kGenericConfigName);
            if (!MidiControllerNames::IsLayoutName(config.GetName()))
            {
                MIDI_LOG_LOCATED(kMidi, LogLevel::Error, "The factory midi config ", config.GetName(),
                                 " is not recognized as one of the expected layout");
                return false;
            }
        }
        const MidiConfigKey key = config.GetKey();
        if (userFile && !fallback && key.mName == MidiControllerNames::kEmptyConfigName)
            continue;
        if (fallback && userFile)
            MergeEditableAssignments(key, config, mFallbackList);
        else
            AddOrReplaceMIDIConfig(key, config, fallback ? mFallbackList : mMainList);
    }

    if (factoryFile && !HasMIDIConfig({MidiControllerNames::kEmptyConfigName, true}))
    {
        MidiAssignmentConfig empty;
        empty.SetName(MidiControllerNames::kEmptyConfigName, true);
        mMainList.push_back(empty);
    }

    if (fallback && userFile)
        SetCurrentFallbackMidiConfigName(mCurrentFallbackName);
    else
        ReadDefaultsElements(root, fallback, userFile);
    return true;
}

void MidiConfigManager::ReadDefaultsElements(const xml_tools::Node* root, bool fallback, bool userFile)
{
    if (const xml_tools::Node* element = root->first_node("defaultmidiconfig"))
    {
        const xml_tools::Attribute* name = element->first_attribute("name");
        const xml_tools::Attribute* factory = element->first_attribute("factory");
        MidiConfigKey key;
        key.mName = name == nullptr ? std::string() : std::string(name->value(), name->value_size());
        key.mFactory = factory != nullptr &&
                       xml_tools::ParseBool(std::string_view(factory->value(), factory->value_size()),
                                            "defaultmidiconfig", "factory");
        if (userFile && !fallback)
        {
            mDefaultConfigKey = key;
            SetCurrentMidiConfigName(key);
        }
        else if (fallback)
        {
            SetCurrentFallbackMidiConfigName(key.mName);
        }
    }
    for (const xml_tools::Node* element = root->first_node("defaultconfigcontrollers"); element != nullptr;
         element = element->next_sibling("defaultconfigcontrollers"))
    {
        const std::string controller = xml_tools::GetRequiredAttribute(element, "midicontrollername");
        const std::string config = xml_tools::GetRequiredAttribute(element, "config");
        mControllerDefaults[static_cast<std::size_t>(GetControllerIndex(controller))] = config;
    }
}

// ---- Saving ------------------------------------------------------------------------------------

void MidiConfigManager::KeepUnreadableCopy(const std::string& path)
{
    if (mUnreadableFiles.count(path) == 0 || !IsExistingFile(path))
        return;
    std::error_code error;
    const std::string copy = ::Quenmar::KeepUnreadableCopy(path, error);
    if (!copy.empty())
    {
        MidiLog::Log(kMidi, LogLevel::Warning, "The file ", path,
                     " could not be read; its content is kept in ", copy, " before it is replaced");
        return;
    }
    MidiLog::Log(kMidi, LogLevel::Error, "Could not keep a copy of the unreadable file ", path, ": ",
                 error.message());
}

bool MidiConfigManager::WriteDocumentTo(const std::string& path, const xml_tools::Document& document)
{
    if (path.empty())
        return false;
    std::error_code error;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error))
        fs::create_directories(folder, error);
    KeepUnreadableCopy(path);
    if (!xml_tools::SaveDocument(path, &document))
        return false;
    mUnreadableFiles.erase(path);
    return true;
}

bool MidiConfigManager::WriteMidiConfigFile(
    const std::string& path, const char* function,
    const std::function<void(xml_tools::Document&, xml_tools::Node*)>& fill)
{
    try
    {
        xml_tools::Document document;
        xml_tools::Node* root = xml_tools::NewDocument(&document);
        if (root == nullptr)
        {
            MidiLog::Channel::LogLocated(kMidi, LogLevel::Error, __FILE__, __LINE__, function,
                                         " Error on opening XML document.");
            return false;
        }
        fill(document, root);
        if (!WriteDocumentTo(path, document))
        {
            MidiLog::Channel::LogLocated(kMidi, LogLevel::Error, __FILE__, __LINE__, function,
                                         " Failed to save midi config pref on file ", path);
            return false;
        }
        return true;
    }
    catch (...)
    {
        LogConfigFileError("write", path);
    }
    return false;
}

bool MidiConfigManager::SaveMIDIConfigs(const std::string& path, bool fallback)
{
    return WriteMidiConfigFile(
        path, __func__,
        [&](xml_tools::Document& document, xml_tools::Node* root)
        {
            if (fallback)
                StoreCurrentConfig(true);
            xml_tools::AddAttribute(document, root, "version", "2");
            if (!fallback)
            {
                xml_tools::Node* defaults = xml_tools::AddChildNode(document, "defaultmidiconfig", root);
                xml_tools::AddAttribute(document, defaults, "deprecated", "1");
                xml_tools::AddAttribute(document, defaults, "name", mDefaultConfigKey.mName);
                xml_tools::AddAttribute(document, defaults, "factory",
                                        mDefaultConfigKey.mFactory ? "1" : "0");
                for (std::size_t row = 0; row < mControllerDefaults.size(); ++row)
                {
                    if (mControllerDefaults[row].empty())
                        continue;
                    xml_tools::Node* element =
                        xml_tools::AddChildNode(document, "defaultconfigcontrollers", root);
                    xml_tools::AddAttribute(document, element, "midicontrollername",
                                            MidiControllerNames::kKnownControllers[row]);
                    xml_tools::AddAttribute(document, element, "config", mControllerDefaults[row]);
                }
                const ConfigList snapshot = mMainList;
                for (const MidiAssignmentConfig& config : snapshot)
                    if (!config.IsFactory())
                        WriteMidiConfigNode(document, root, config, false);
            }
            else
            {
                const ConfigList snapshot = mFallbackList;
                for (const MidiAssignmentConfig& config : snapshot)
                    WriteMidiConfigNode(document, root, config, true);
            }
        });
}

bool MidiConfigManager::SaveAllMIDIConfigs()
{
    const bool user = SaveMIDIConfigs(mFiles.mUserPluginFile, false);
    const bool controllers = SaveMIDIConfigs(mFiles.mUserControllersFile, true);
    return user && controllers;
}

bool MidiConfigManager::SaveMIDIConfig(const MidiAssignmentConfig& config, bool fallback)
{
    return SaveMIDIConfigOnFile(config, fallback ? mFiles.mFactoryPluginFile : mFiles.mUserPluginFile,
                                fallback);
}

bool MidiConfigManager::SaveMIDIConfigOnFile(const MidiAssignmentConfig& config, const std::string& path,
                                             bool fallback)
{
    // The configuration may be the current one, which reading the file again
    // replaces: keep a copy of what is to be saved.
    const MidiAssignmentConfig saved = config;
    // What other instances saved in the meantime is kept.
    if (IsExistingFile(path))
        LoadMIDIConfigs(path, saved.IsFactory());
    const MidiConfigKey key = saved.GetKey();
    const bool existed = HasMIDIConfig(key);
    AddOrReplaceMIDIConfig(key, saved, fallback);
    SetCurrentMidiConfigName(key);
    StoreCurrentConfig(false);
    SaveMIDIConfigs(path, false);
    return existed;
}

// ---- Export, import and the state text -----------------------------------------------------------

bool MidiConfigManager::ExportCurrentMIDIConfigOnFile(const std::string& path, const std::string& name)
{
    return WriteMidiConfigFile(path, __func__,
                               [&](xml_tools::Document& document, xml_tools::Node* root)
                               {
                                   MidiAssignmentConfig exported = mCurrent;
                                   exported.SetName(name, false);
                                   WriteMidiConfigNode(document, root, exported, false);
                               });
}

bool MidiConfigManager::ImportMIDIConfigFromFile(const std::string& path, std::string& outName)
{
    try
    {
        xml_tools::Document document;
        std::string text;
        const xml_tools::Node* root = LoadLoggedMidiConfigRoot(path, document, text);
        if (root == nullptr)
            return false;
        std::vector<MidiAssignmentConfig> configs;
        GetMidiConfigsFromXmlDocument(configs, root, ParamNameResolver());
        outName.clear();
        for (MidiAssignmentConfig& config : configs)
        {
            std::string name = config.GetName();
            while (HasMIDIConfig({name, config.IsFactory()}) && name.size() <= kMaxImportNameLength)
                name += "_1";
            config.SetName(name, false);
            AddOrReplaceMIDIConfig(config.GetKey(), config, mMainList);
            outName = config.GetName();
        }
        if (configs.size() > 1)
            outName.clear();
        return true;
    }
    catch (...)
    {
        LogConfigFileError("parse", path);
    }
    return false;
}

std::string MidiConfigManager::GetCurrentMIDIConfigXml() const
{
    xml_tools::Document document;
    xml_tools::Node* root = xml_tools::NewDocument(&document);
    WriteMidiConfigNode(document, root, mCurrent, false);
    return xml_tools::PrintToString(&document);
}

bool MidiConfigManager::SetCurrentMIDIConfigFromXml(const std::string& text)
{
    std::string buffer = text;
    xml_tools::Document document;
    ParseMidiConfigText(document, buffer, "<state>");
    const xml_tools::Node* first = document.first_node();
    while (first != nullptr && first->type() != rapidxml::node_element)
        first = first->next_sibling();
    if (first == nullptr)
        return false;
    std::vector<MidiAssignmentConfig> configs;
    GetMidiConfigsFromXmlDocument(configs, first, ParamNameResolver());
    if (configs.empty())
        return false;
    MidiAssignmentConfig& restored = configs.front();

    const auto match = std::find_if(mMainList.begin(), mMainList.end(),
                                    [&](const MidiAssignmentConfig& config)
                                    {
                                        return config.GetName() == restored.GetName() &&
                                               config.IsFactory() == restored.IsFactory() &&
                                               SameCCEntries(config, restored);
                                    });
    if (match != mMainList.end())
    {
        SetCurrentMidiConfigName(match->GetKey());
    }
    else
    {
        if (restored.GetName() != mCurrentName)
            mTakeover.ResetAll();
        restored.SetFactory(false);
        restored.SetModified(true);
        mCurrent = std::move(restored);
        mCurrentName = mCurrent.GetName();
        PublishAssignments();
    }
    NotifyMIDIConfigChanged();
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
