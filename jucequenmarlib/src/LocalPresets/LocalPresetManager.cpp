#include "LocalPresets/LocalPresetManager.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>

#include <juce_core/juce_core.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "Preset/IPresetManager.h"
#include "Undo/IUndoSystem.h"
#include "Utils/XMLUtils.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "resources/Resources.h"
#include "xml/xml_tools.h"

namespace Quenmar::JuceQuenmarLib
{

namespace fs = std::filesystem;

namespace
{

constexpr const char* kRootElement = "rootnode";
constexpr const char* kProtectionElement = "protection";
constexpr const char* kFlagAttribute = "flag";
constexpr const char* kFactoryFlag = "Factory";
constexpr const char* kUserFlag = "User";
constexpr const char* kSizeElement = "size";
constexpr const char* kCountAttribute = "nb-params";
constexpr const char* kParamElement = "param";
constexpr const char* kParamNameAttribute = "param-name";
constexpr const char* kMappedValueAttribute = "mapped-value";
constexpr const char* kIdAttribute = "id";
constexpr const char* kValueAttribute = "value";
constexpr const char* kDefaultPresetName = "Default";
constexpr const char* kDefaultHistoryWord = "Load";
/// A sample path is stored in a fixed block of which this much holds the path.
constexpr std::size_t kMaxSamplePathBytes = 256;

constexpr const char* kErrorTexts[] = {
    "No error.",
    "Could not load/save parameters.",
    "File not found.",
    "Could not open file.",
    "Corrupted file.",
    "Could not read file.",
    "Preset already existing. Please choose another name.",
    "Could not create file.",
    "Invalid file name.",
    "Could not write in file.",
    "Removing factory presets is not allowed.",
};

std::string AttributeText(const rapidxml::xml_attribute<>& attribute)
{
    return std::string(attribute.value(), attribute.value_size());
}

/// The number at the start of the text, as the C library's atof reads it
/// (0 when there is none), whatever the process locale.
float ReadFloat(const std::string& text)
{
    const char* first = text.c_str();
    const char* last = first + text.size();
    while (first != last && std::isspace(static_cast<unsigned char>(*first)) != 0)
        ++first;
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    std::from_chars(first, last, value);
    return static_cast<float>(value);
}

bool IsShowing(DeclarativeUI::IViewControlled& control)
{
    // A control that is no component (an action) has nothing to hide.
    const auto* component = dynamic_cast<const juce::Component*>(&control);
    return component == nullptr || component->isShowing();
}

std::string ToGenericUtf8(const fs::path& path)
{
    std::string text = path.u8string();
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

/// Closes the undo group of a load however the load ends.
class UndoGroup
{
public:
    UndoGroup(IUndoSystem* undo, const std::string& label, bool reverse) : mUndo(undo)
    {
        if (mUndo != nullptr)
            mUndo->BeginTransaction(label, reverse);
    }
    ~UndoGroup()
    {
        if (mUndo != nullptr)
            mUndo->EndTransaction(false);
    }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    IUndoSystem* mUndo;
};

} // namespace

bool IsSafeLocalPresetName(const std::string& name)
{
    if (name.empty() || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos ||
        name.find(':') != std::string::npos)
        return false;
    const std::size_t slash = name.find('/');
    if (slash != std::string::npos && name.find('/', slash + 1) != std::string::npos)
        return false;
    const auto isPlainPart = [](const std::string& part)
    { return !part.empty() && part != "." && part != ".."; };
    if (slash == std::string::npos)
        return isPlainPart(name);
    return isPlainPart(name.substr(0, slash)) && isPlainPart(name.substr(slash + 1));
}

// ---- GuiHandler ---------------------------------------------------------------------------------

LocalPresetManager::GuiHandler::~GuiHandler()
{
    if (mLocalPresetManager != nullptr)
        mLocalPresetManager->RemoveHandler(*this);
    mLocalPresetManager = nullptr;
}

// ---- Construction -------------------------------------------------------------------------------

LocalPresetManager::LocalPresetManager(const std::string& name,
                                       DeclarativeUI::IParameterControllerGenerator* generator,
                                       const std::vector<int>& paramIds, IPresetManager* presetManager,
                                       std::vector<Target> targets, std::vector<int> presetNameParamIds)
    : IViewControlled(generator, paramIds, nullptr), ISmartComponentListener(name + "_Listener"),
      mPresetManager(presetManager), mTargets(std::move(targets)),
      mPresetNameParamIds(std::move(presetNameParamIds)), mTargetPresetNames(mTargets.size())
{
    mPresetNameParamIds.resize(mTargets.size(), -1);
    RegisterSignalsAndSlots();
}

LocalPresetManager::~LocalPresetManager()
{
    EndConnections();
    UnregisterSignal(kLoadingSignal, &mLoadingSignal);
    // The handlers may outlive the action: they must not reach it any more.
    for (GuiHandler* handler : mHandlers)
        handler->mLocalPresetManager = nullptr;
}

void LocalPresetManager::RegisterSignalsAndSlots()
{
    RegisterSignal<int>(kLoadingSignal, &mLoadingSignal);
    RegisterSlot<>("LoadPrevious", std::function<void()>([this] { LoadRelative(-1); }));
    RegisterSlot<>("LoadNext", std::function<void()>([this] { LoadRelative(1); }));
    RegisterSlot<int>("LoadIdx", std::function<void(int)>([this](int preset) { LoadFromSlot(preset); }));
}

void LocalPresetManager::AddHandler(GuiHandler& handler)
{
    if (std::find(mHandlers.begin(), mHandlers.end(), &handler) == mHandlers.end())
        mHandlers.push_back(&handler);
    handler.mLocalPresetManager = this;
}

void LocalPresetManager::RemoveHandler(GuiHandler& handler)
{
    mHandlers.erase(std::remove(mHandlers.begin(), mHandlers.end(), &handler), mHandlers.end());
    if (handler.mLocalPresetManager == this)
        handler.mLocalPresetManager = nullptr;
}

// ---- Slots ----------------------------------------------------------------------------------------

void LocalPresetManager::LoadRelative(int step)
{
    const std::size_t count = GetPresetCount();
    if (step > 0)
    {
        if (count != 0)
            LoadPreset(static_cast<unsigned>((mCurrentPreset + 1u) % count), mCurrentTarget);
        return;
    }
    // From the first preset back to the last; with no presets this index is
    // out of range and the load reports it.
    const unsigned previous = mCurrentPreset == 0 ? static_cast<unsigned>(count) - 1u : mCurrentPreset - 1u;
    LoadPreset(previous, mCurrentTarget);
}

void LocalPresetManager::LoadFromSlot(int preset)
{
    if (preset >= 0 && static_cast<std::size_t>(preset) < GetPresetCount())
        LoadPreset(static_cast<unsigned>(preset), mCurrentTarget);
}

// ---- Folders and lists -------------------------------------------------------------------------

void LocalPresetManager::SetUpFolder(const fs::path& folder)
{
    mFolder = folder;
    std::error_code error;
    fs::create_directories(mFolder, error);
    fs::create_directory(mFolder / kFactoryFolder, error);
    fs::create_directory(mFolder / kUserFolder, error);
    if (error)
        QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error, " Cannot create the preset folders in ",
                            ToGenericUtf8(mFolder), ": ", error.message());
}

void LocalPresetManager::ScanFolder(const fs::path& folder, const std::string& prefix,
                                    std::vector<std::string>& names) const
{
    const std::string extension = "." + mExtension;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    {
        std::error_code typeError;
        if (!entry->is_regular_file(typeError) || entry->path().extension().u8string() != extension)
            continue;
        std::string name = prefix + entry->path().stem().u8string();
        std::replace(name.begin(), name.end(), '\\', '/');
        names.push_back(std::move(name));
    }
}

void LocalPresetManager::ListFolder(const fs::path& folder, std::vector<std::string>& names,
                                    bool defaultFirst) const
{
    ScanFolder(folder, {}, names);
    std::sort(names.begin(), names.end());
    if (defaultFirst)
        if (auto found = std::find(names.begin(), names.end(), kDefaultPresetName); found != names.end())
            std::rotate(names.begin(), found, found + 1);
    if (!mShowSubfolders)
        return;
    std::vector<std::string> nested;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    {
        std::error_code typeError;
        if (entry->is_directory(typeError))
            ScanFolder(entry->path(), entry->path().filename().u8string() + "/", nested);
    }
    std::sort(nested.begin(), nested.end());
    names.insert(names.end(), nested.begin(), nested.end());
}

void LocalPresetManager::RefreshPresetLists()
{
    mFactoryPresets.clear();
    mUserPresets.clear();
    std::error_code error;
    if (!fs::is_directory(mFolder / kFactoryFolder, error))
        return;
    ListFolder(mFolder / kFactoryFolder, mFactoryPresets, true);
    if (fs::is_directory(mFolder / kUserFolder, error))
        ListFolder(mFolder / kUserFolder, mUserPresets, false);
}

std::string LocalPresetManager::GetPresetPathFromIdx(unsigned preset)
{
    const std::size_t factoryCount = mFactoryPresets.size();
    if (preset >= GetPresetCount())
    {
        mLastError = kFileNotFound;
        return {};
    }
    const bool factory = preset < factoryCount;
    const std::string& name = factory ? mFactoryPresets[preset] : mUserPresets[preset - factoryCount];
    const fs::path path =
        mFolder / (factory ? kFactoryFolder : kUserFolder) / fs::u8path(name + "." + mExtension);
    std::error_code error;
    if (!fs::is_regular_file(path, error))
    {
        mLastError = kCorruptedFile;
        return {};
    }
    return path.u8string();
}

std::string LocalPresetManager::GetPresetNameFromIdx(unsigned preset)
{
    if (preset >= GetPresetCount())
    {
        mLastError = kFileNotFound;
        return {};
    }
    const std::size_t factoryCount = mFactoryPresets.size();
    const std::string& name =
        preset < factoryCount ? mFactoryPresets[preset] : mUserPresets[preset - factoryCount];
    const std::size_t slash = name.find('/');
    if (mShowSubfolders && slash != std::string::npos && slash != 0)
        return name.substr(slash + 1);
    return name;
}

// ---- Files --------------------------------------------------------------------------------------

rapidxml::xml_node<>* LocalPresetManager::OpenPreset(std::string path, rapidxml::xml_document<>& document,
                                                     std::string& text)
{
    if (path.empty())
    {
        QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error, " OpenPreset : specified path is empty.");
        return nullptr;
    }
    rapidxml::xml_node<>* root = nullptr;
    try
    {
        root = xml_tools::LoadRootNode(path, document, text);
    }
    catch (const std::exception&)
    {
        root = nullptr;
    }
    if (root == nullptr)
    {
        QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error, " Error on opening XML file (", path, ")");
        mLastError = kCannotOpenFile;
    }
    return root;
}

bool LocalPresetManager::IsPresetValid(const rapidxml::xml_node<>* root, int& count)
{
    const rapidxml::xml_node<>* size = root != nullptr ? root->first_node(kSizeElement) : nullptr;
    if (size == nullptr)
    {
        QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error, " Invalid preset : no size node found.");
        mLastError = kCorruptedFile;
        return false;
    }
    const rapidxml::xml_attribute<>* announced = size->first_attribute(kCountAttribute);
    if (announced == nullptr)
    {
        QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error, " Invalid preset : invalid size node format.");
        mLastError = kCorruptedFile;
        return false;
    }
    count = std::atoi(AttributeText(*announced).c_str());
    int found = 0;
    for (const rapidxml::xml_node<>* param = root->first_node(kParamElement); param != nullptr;
         param = param->next_sibling(kParamElement))
        ++found;
    if (found != count)
    {
        QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error,
                            " Invalid preset : inconsistent nb of param between size node and param nodes.");
        mLastError = kCorruptedFile;
        return false;
    }
    return true;
}

bool LocalPresetManager::IsFactory(const rapidxml::xml_node<>* root)
{
    const rapidxml::xml_node<>* protection = root != nullptr ? root->first_node(kProtectionElement) : nullptr;
    const rapidxml::xml_attribute<>* flag =
        protection != nullptr ? protection->first_attribute(kFlagAttribute) : nullptr;
    if (flag == nullptr)
        return false;
    const std::string text = AttributeText(*flag);
    if (text == kFactoryFlag)
        return true;
    if (text != kUserFlag)
        QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error,
                            " Unkonwn protection flag. Set to User by default");
    return false;
}

// ---- The parameter list -------------------------------------------------------------------------

void LocalPresetManager::AppendControlParams(DeclarativeUI::IViewControlled& control, bool shown)
{
    for (std::size_t index = 0; index < control.GetEntryCount(); ++index)
    {
        const ListedParam param{control.GetParamIdFromIdx(index), shown};
        if (static_cast<int>(index) == mPrioritaryParam)
            mParamList.insert(mParamList.begin(), param);
        else
            mParamList.push_back(param);
    }
}

bool LocalPresetManager::IsUsable(const ListedParam& param) const
{
    if (param.paramId == -1)
        return false;
    try
    {
        const DeclarativeUI::IParameterController& controller = GetParameterController(param.paramId);
        return controller.GetParamId() == param.paramId &&
               (controller.IsWritable() || controller.IsAudioSamplePath());
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool LocalPresetManager::InitParamIdsFromTarget(unsigned target)
{
    if (target >= mTargets.size())
    {
        QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error,
                            " Trying to set param ids from an out of bounds target");
        mLastError = kCannotLoadOrSaveParameters;
        return false;
    }
    mParamList.clear();
    const std::size_t first = mSaveAllTargets ? 0 : target;
    const std::size_t end = mSaveAllTargets ? mTargets.size() : target + 1;
    for (std::size_t index = first; index < end; ++index)
        for (const TargetEntry& entry : mTargets[index])
        {
            if (entry.control == nullptr)
                mParamList.push_back({entry.paramId, true});
            else
                AppendControlParams(*entry.control, !mSaveOnlyShownTargets || IsShowing(*entry.control));
        }
    mParamList.erase(std::remove_if(mParamList.begin(), mParamList.end(),
                                    [this](const ListedParam& param) { return !IsUsable(param); }),
                     mParamList.end());
    return true;
}

// ---- Loading ------------------------------------------------------------------------------------

bool LocalPresetManager::LoadPreset(unsigned preset, unsigned target)
{
    if (mLoading)
        return false;
    mLoading = true;
    bool loaded = false;
    try
    {
        mLoadingSignal(1);
        mLastError = kNoError;
        loaded = RunLoad(preset, target);
    }
    catch (...)
    {
        mLoading = false;
        mLoadingSignal(0);
        throw;
    }
    // After a load the signal goes first, so that a load asked for by one of
    // its slots is refused; after a failure such a load may run.
    if (loaded)
    {
        mLoadingSignal(0);
        mLoading = false;
    }
    else
    {
        mLoading = false;
        mLoadingSignal(0);
    }
    return loaded;
}

bool LocalPresetManager::RunLoad(unsigned preset, unsigned target)
{
    if (!InitParamIdsFromTarget(target))
        return false;
    const std::string path = GetPresetPathFromIdx(preset);
    rapidxml::xml_document<> document;
    std::string text;
    const rapidxml::xml_node<>* root = OpenPreset(path, document, text);
    int count = 0;
    if (root == nullptr || !IsPresetValid(root, count))
        return false;
    std::vector<ReadValue> values;
    if (!ReadValues(*root, count, path, values))
        return false;

    const std::string name = GetPresetNameFromIdx(preset);
    {
        const std::string word = mHistoryDescription.empty() ? kDefaultHistoryWord : mHistoryDescription;
        UndoGroup group(mPresetManager != nullptr ? mPresetManager->GetUndoSystem() : nullptr,
                        word + " " + name, mReverseUndo);
        for (std::size_t ordinal = 0; ordinal < values.size(); ++ordinal)
        {
            const ReadValue& value = values[ordinal];
            if (value.index < 0 || static_cast<std::size_t>(value.index) >= mParamList.size())
                continue;
            ApplyValue(ordinal, value);
        }
        ResetUncovered(static_cast<std::size_t>(count));
        SetTargetPresetName(target, name);
        mCurrentTarget = target;
        mCurrentPreset = preset;
    }
    return true;
}

bool LocalPresetManager::ReadValues(const rapidxml::xml_node<>& root, int count, const std::string& path,
                                    std::vector<ReadValue>& values)
{
    int position = 0;
    for (const rapidxml::xml_node<>* param = root.first_node(kParamElement); param != nullptr;
         param = param->next_sibling(kParamElement), ++position)
    {
        if (position >= count)
        {
            QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error, " Error while reading preset ", path);
            mLastError = kCannotReadFile;
            return false;
        }
        const rapidxml::xml_attribute<>* id = param->first_attribute(kIdAttribute);
        const rapidxml::xml_attribute<>* value = param->first_attribute(kValueAttribute);
        if (value == nullptr)
            return false;
        values.push_back(
            {id != nullptr ? std::atoi(AttributeText(*id).c_str()) : position, AttributeText(*value)});
    }
    return true;
}

void LocalPresetManager::ApplyValue(std::size_t ordinal, const ReadValue& value)
{
    const int paramId = mParamList[static_cast<std::size_t>(value.index)].paramId;
    DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    if (!controller.IsData())
    {
        SetParamValue(paramId, ReadFloat(value.text), true);
        return;
    }
    std::vector<std::uint8_t> bytes;
    if (controller.IsAudioSamplePath())
    {
        std::string samplePath = value.text;
        std::replace(samplePath.begin(), samplePath.end(), '\\', '/');
        if (!samplePath.empty())
            samplePath = mSamplesFolder + samplePath;
        bytes.assign(samplePath.begin(),
                     samplePath.begin() + std::min(samplePath.size(), kMaxSamplePathBytes));
        // The block keeps its size: the path ends at its first zero byte.
        bytes.resize(std::max(bytes.size(), controller.GetDataValue().second), 0);
    }
    else
    {
        juce::MemoryOutputStream decoded;
        if (!juce::Base64::convertFromBase64(decoded, value.text))
            QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error,
                                " Error while reading preset (bad data for param index ", ordinal, " - name ",
                                controller.GetName(), ")");
        const auto* data = static_cast<const std::uint8_t*>(decoded.getData());
        bytes.assign(data, data + decoded.getDataSize());
        bytes.resize(controller.GetDataValue().second, 0);
    }
    SetParamDataValue(paramId, bytes, true);
}

void LocalPresetManager::ResetUncovered(std::size_t covered)
{
    for (std::size_t index = covered; index < mParamList.size(); ++index)
    {
        const int paramId = mParamList[index].paramId;
        const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
        if (!controller.IsData())
            SetParamValue(paramId, controller.GetDefaultValue(), true);
    }
    mParamList.clear();
}

// ---- Saving and deleting ------------------------------------------------------------------------

std::string LocalPresetManager::ValueText(DeclarativeUI::IParameterController& controller) const
{
    if (!controller.IsData())
        return XMLUtils::Detail::FixedText(controller.GetValue());
    if (controller.IsAudioSamplePath())
    {
        const std::string path = controller.GetDataValueAsString();
        if (mSamplesFolder.empty() || path.compare(0, mSamplesFolder.size(), mSamplesFolder) != 0)
            return {};
        return path.substr(mSamplesFolder.size());
    }
    const auto [data, length] = controller.GetDataValue();
    return juce::Base64::toBase64(data, length).toStdString();
}

void LocalPresetManager::AddParamElement(rapidxml::xml_document<>& document, rapidxml::xml_node<>& root,
                                         std::size_t index)
{
    DeclarativeUI::IParameterController& controller = GetParameterController(mParamList[index].paramId);
    rapidxml::xml_node<>* param = xml_tools::AddChildNode(document, kParamElement, &root);
    if (mVerboseSave)
    {
        xml_tools::AddAttribute(document, param, kParamNameAttribute, controller.GetName());
        if (!controller.IsData())
        {
            const std::vector<std::string>& items = controller.GetTextArray();
            const std::string mapped =
                !items.empty() ? items.at(static_cast<std::size_t>(std::clamp(
                                     controller.GetDiscreteIndex(), 0, static_cast<int>(items.size()) - 1)))
                               : XMLUtils::Detail::FixedText(controller.GetDisplayValue());
            xml_tools::AddAttribute(document, param, kMappedValueAttribute, mapped);
        }
    }
    xml_tools::AddAttribute(document, param, kIdAttribute, std::to_string(index));
    xml_tools::AddAttribute(document, param, kValueAttribute, ValueText(controller));
}

bool LocalPresetManager::WriteDocument(const fs::path& file)
{
    rapidxml::xml_document<> document;
    rapidxml::xml_node<>* root = xml_tools::NewDocument(&document);
    if (root == nullptr)
    {
        QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error, " Error on creating XML document.");
        mLastError = kCannotCreateFile;
        return false;
    }
    rapidxml::xml_node<>* protection = xml_tools::AddChildNode(document, kProtectionElement, root);
    xml_tools::AddAttribute(document, protection, kFlagAttribute, kUserFlag);
    const auto shown = std::count_if(mParamList.begin(), mParamList.end(),
                                     [](const ListedParam& param) { return param.shown; });
    rapidxml::xml_node<>* size = xml_tools::AddChildNode(document, kSizeElement, root);
    xml_tools::AddAttribute(document, size, kCountAttribute, std::to_string(shown));
    for (std::size_t index = 0; index < mParamList.size(); ++index)
        if (mParamList[index].shown)
            AddParamElement(document, *root, index);
    // Written beside the old file and then renamed over it: a failed write
    // keeps the preset that was there.
    std::error_code error;
    if (!xml_tools::SaveDocument(file.u8string(), &document, error))
    {
        QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error, " Failed to save preset ", file.u8string());
        mLastError = kCannotCreateFile;
        return false;
    }
    return true;
}

bool LocalPresetManager::SavePreset(const std::string& name, unsigned target, bool failIfExisting)
{
    mLastError = kNoError;
    if (name.empty())
    {
        mLastError = kInvalidFileName;
        return false;
    }
    if (!IsSafeLocalPresetName(name))
    {
        QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error, " Invalid preset name (", name, ")");
        mLastError = kInvalidFileName;
        return false;
    }
    if (!InitParamIdsFromTarget(target))
    {
        mLastError = kCannotCreateFile;
        return false;
    }
    const fs::path userFolder = mFolder / kUserFolder;
    std::error_code error;
    fs::create_directory(userFolder, error);
    const fs::path file = userFolder / fs::u8path(name + "." + mExtension);
    if (failIfExisting && fs::exists(file, error))
    {
        mLastError = kPresetExists;
        mParamList.clear();
        return false;
    }
    const bool written = WriteDocument(file);
    mParamList.clear();
    if (!written)
        return false;
    RefreshPresetLists();
    SetTargetPresetName(target, name);
    return true;
}

bool LocalPresetManager::DeletePreset(unsigned preset)
{
    mLastError = kNoError;
    const std::string path = GetPresetPathFromIdx(preset);
    if (path.empty())
        return false;
    {
        rapidxml::xml_document<> document;
        std::string text;
        const rapidxml::xml_node<>* root = OpenPreset(path, document, text);
        if (root != nullptr && IsFactory(root))
        {
            mLastError = kFactoryPresetRemoval;
            return false;
        }
    }
    std::string folder;
    if (!Resources::GetInstance().FindFile(path, folder, true))
        return false;
    std::error_code error;
    fs::remove(fs::u8path(path), error);
    // An unreadable user file is removed too: it was not a factory preset.
    mLastError = kNoError;
    RefreshPresetLists();
    return true;
}

// ---- Preset names ---------------------------------------------------------------------------------

void LocalPresetManager::SetTargetPresetName(unsigned target, const std::string& name)
{
    if (target >= mTargets.size())
        return;
    mTargetPresetNames[target] = name;
    const int paramId = mPresetNameParamIds[target];
    if (paramId == -1)
        return;
    const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    std::vector<std::uint8_t> bytes(controller.GetDataValue().second, 0);
    std::copy_n(name.begin(), std::min(name.size(), bytes.size()), bytes.begin());
    SetParamDataValue(paramId, bytes, false);
}

void LocalPresetManager::UpdateViewFromModel(int paramId)
{
    if (mHandlers.empty() || paramId == -1)
        return;
    const auto found = std::find(mPresetNameParamIds.begin(), mPresetNameParamIds.end(), paramId);
    if (found == mPresetNameParamIds.end())
        return;
    const auto target = static_cast<unsigned>(found - mPresetNameParamIds.begin());
    mTargetPresetNames[target] = GetParameterController(paramId).GetDataValueAsString();
    // A handler may unlink itself while it is told.
    const std::vector<GuiHandler*> handlers = mHandlers;
    for (GuiHandler* handler : handlers)
        if (std::find(mHandlers.begin(), mHandlers.end(), handler) != mHandlers.end())
            handler->PresetNameChanged(target, mTargetPresetNames[target]);
}

std::string LocalPresetManager::GetErrorText() const
{
    if (mLastError < 0 || mLastError >= static_cast<int>(std::size(kErrorTexts)))
        return {};
    return kErrorTexts[mLastError];
}

} // namespace Quenmar::JuceQuenmarLib
