#include "actions/MiniPresetManager.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <juce_core/juce_core.h>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "math/mapping/RangedPotardMapping.h"
#include "resources/Resources.h"
#include "stlutils/utils.h"
#include "xml/xml_tools.h"
#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/IParameterControllerGenerator.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetIdentityUpkeep.h"
#include "Samples/ISamplesManager.h"
#include "Undo/IUndoSystem.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"
#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace fs = std::filesystem;
using Node = rapidxml::xml_node<>;

constexpr const char* kCategory = "MiniPresetManager";
constexpr const char* kParamTag = "param";
constexpr const char* kConditionTag = "condition";
constexpr const char* kPopupName = "MessagePopup";
constexpr const char* kUndoPrefix = "Load ";
constexpr float kLoadingOn = 1.0f;
constexpr float kLoadingOff = 0.0f;

std::string Text(const rapidxml::xml_attribute<>* attribute)
{
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

std::string WithSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string Fixed(float value)
{
    return FormatFixed(static_cast<double>(value), kFixedDecimals);
}

int ResolveParam(DeclarativeUI::SShared& registry, const std::string& title, const std::string& name)
{
    bool internal = false;
    const int id = registry.ResolveParamName(title, name, internal);
    if (id == DeclarativeUI::ParametersAttributes::kNoParam)
        QUENMAR_THROW("[MiniPresetManager] Unknown parameter " + name + " [" + title + "]");
    return id;
}

/// The accepted values: "value", "value2", ... or "value1", "value2", ...,
/// up to the first missing or empty one.
std::vector<std::string> ConditionValues(const Node& condition)
{
    std::vector<std::string> values;
    int index = 1;
    if (const std::string first = Text(condition.first_attribute("value")); !first.empty())
    {
        values.push_back(first);
        index = 2;
    }
    for (;; ++index)
    {
        const std::string value = Text(condition.first_attribute(("value" + std::to_string(index)).c_str()));
        if (value.empty())
            return values;
        values.push_back(value);
    }
}

MiniPresetManager::SaveCondition ReadCondition(const Node& condition, DeclarativeUI::SShared& registry,
                                               const std::string& title)
{
    const std::string name = XMLUtils::GetRequiredAttribute(registry, "param", &condition, nullptr, "");
    MiniPresetManager::SaveCondition result{ResolveParam(registry, title, name), ConditionValues(condition)};
    if (result.values.empty())
        QUENMAR_THROW("[MiniPresetManager] Condition values are undefined. Make sure to define them as "
                      "value=\"MyFirstValue\" (or value1=\"MyFirstValue\") value2=\"MySecondValue\" etc.");
    DeclarativeUI::IParameterControllerGenerator* generator = registry.GetParamControllerGenerator();
    std::unique_ptr<DeclarativeUI::IParameterController> controller =
        generator != nullptr ? generator->CreateParamController(result.paramId, nullptr, nullptr) : nullptr;
    const std::vector<std::string> names =
        controller != nullptr ? controller->GetTextArray() : std::vector<std::string>();
    if (names.empty())
        QUENMAR_THROW("[MiniPresetManager] Condition parameter must be discrete: " + name + " [" + title +
                      "]");
    for (const std::string& value : result.values)
        if (std::find(names.begin(), names.end(), value) == names.end())
            QUENMAR_THROW("[MiniPresetManager] Condition value " + value + " not valid for parameter " +
                          name + " [" + title + "]");
    return result;
}

void ReadChildren(const Node& element, DeclarativeUI::SShared& registry, const std::string& title,
                  const std::vector<MiniPresetManager::SaveCondition>& conditions,
                  std::vector<MiniPresetManager::MiniPresetParam>& params)
{
    DeclarativeUI::UIBuilderUtils::ForEachChild(
        element, registry,
        [&](Node& child)
        {
            const std::string tag(child.name(), child.name_size());
            if (tag == kParamTag)
            {
                const std::string key = XMLUtils::GetRequiredAttribute(registry, "key", &child, nullptr, "");
                if (std::any_of(params.begin(), params.end(),
                                [&key](const auto& param) { return param.key == key; }))
                    QUENMAR_THROW("[MiniPresetManager] Key: " + key + " already found. [" + title + "]");
                const std::string name =
                    XMLUtils::GetRequiredAttribute(registry, "name", &child, nullptr, "");
                params.push_back({key, ResolveParam(registry, title, name), conditions});
            }
            else if (tag == kConditionTag)
            {
                std::vector<MiniPresetManager::SaveCondition> inner = conditions;
                inner.push_back(ReadCondition(child, registry, title));
                ReadChildren(child, registry, title, inner, params);
            }
        },
        0);
}

std::vector<int> BindingOf(const MiniPresetManager::Settings& settings)
{
    std::vector<int> ids;
    for (const int id : {settings.loadParamId, settings.presetLoadingParamId})
        if (id != -1)
            ids.push_back(id);
    for (const auto& param : settings.params)
    {
        ids.push_back(param.paramId);
        for (const auto& condition : param.conditions)
            ids.push_back(condition.paramId);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

/// Whether path lies in folder, after "." and ".." and links are resolved.
bool IsWithin(const fs::path& path, const std::string& folder)
{
    if (folder.empty())
        return false;
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::absolute(folder, error), error);
    if (error)
        return false;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error)
        return false;
    const auto mismatch = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    // A trailing separator leaves an empty last part in the root.
    return mismatch.first == root.end() ||
           (std::next(mismatch.first) == root.end() && mismatch.first->empty());
}

} // namespace

MiniPresetManager::MiniPresetManager(const std::string& title,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     Settings settings)
    : IViewControlled(generator, BindingOf(settings), nullptr), ISmartComponentListener(title),
      mLoadParamId(settings.loadParamId), mPresetLoadingParamId(settings.presetLoadingParamId),
      mParams(std::move(settings.params)), mResourcesFolder(std::move(settings.resourcesFolder)),
      mSampleFolder(std::move(settings.sampleFolder)), mDontReload(settings.dontReload),
      mUndoRedoTransaction(settings.undoRedoTransaction), mReversedUndo(settings.reversedUndo),
      mRoot(settings.root), mPresetManager(settings.presetManager)
{
    if (mLoadParamId != -1 && !GetParameterController(mLoadParamId).IsData())
        QUENMAR_THROW("[MiniPresetManager] Load param should be a data representing a file path. [" + title +
                      "]");
    RegisterSlot<const std::string&>(
        "LoadPreset", std::function<void(const std::string&)>([this](const std::string& path)
                                                              { LoadFromPath(path, PathKind::kUnchanged); }));
    RegisterSlot<const std::string&>(
        "LoadPresetFromSampleFolder",
        std::function<void(const std::string&)>([this](const std::string& name)
                                                { LoadFromPath(name, PathKind::kSampleFolder); }));
    RegisterSlot<const std::string&>(
        "LoadPresetFromResourcesFolder",
        std::function<void(const std::string&)>([this](const std::string& name)
                                                { LoadFromPath(name, PathKind::kResourcesFolder); }));
    RegisterSlot<const std::string&>("SavePreset", std::function<void(const std::string&)>(
                                                       [this](const std::string& path)
                                                       {
                                                           const int status = SaveInternal(path);
                                                           if (status != kSuccess)
                                                               ShowError(status, path);
                                                       }));
}

MiniPresetManager::~MiniPresetManager()
{
    *mAlive = false;
}

std::unique_ptr<MiniPresetManager> MiniPresetManager::Create(const Node& element, const std::string& title,
                                                             DeclarativeUI::SShared& registry)
{
    Settings settings;
    std::string name;
    if (ActionSupport::ReadResolved(registry, "load", element, name) && !name.empty())
    {
        bool internal = false;
        settings.loadParamId = registry.ResolveParamName(title, name, internal);
    }
    if (ActionSupport::ReadResolved(registry, "preset-loading", element, name) && !name.empty())
    {
        bool internal = false;
        settings.presetLoadingParamId = registry.ResolveParamName(title, name, internal);
    }
    ReadChildren(element, registry, title, {}, settings.params);
    settings.resourcesFolder = Resources::GetInstance().GetResourcesFolderIfSet();
    if (const ISamplesManager* samples = registry.GetSamplesManager())
        settings.sampleFolder = samples->GetSamplesFolder();
    settings.root = ActionSupport::FindComponent(registry, std::string(DeclarativeUI::kRootComponentName));
    settings.presetManager = registry.GetPresetManager();
    const auto& constants = registry.GetDoubleConstants();
    settings.dontReload = XMLUtils::GetBoolAttribute("dont-reload", &element, nullptr, false, constants);
    settings.undoRedoTransaction =
        XMLUtils::GetBoolAttribute("undo-redo-transaction", &element, nullptr, false, constants);
    settings.reversedUndo = XMLUtils::GetBoolAttribute("reversed-undo", &element, nullptr, true, constants);
    return std::make_unique<MiniPresetManager>(title, registry.GetParamControllerGenerator(),
                                               std::move(settings));
}

IUndoSystem* MiniPresetManager::UndoSystem() const
{
    return mPresetManager != nullptr ? mPresetManager->GetUndoSystem() : nullptr;
}

void MiniPresetManager::SetPresetLoading(float value)
{
    if (mPresetLoadingParamId != -1)
        GetParameterController(mPresetLoadingParamId).SetValue(value, false);
}

bool MiniPresetManager::IsInsidePresetFolders(const std::string& path) const
{
    return IsWithin(fs::path(path), mResourcesFolder) || IsWithin(fs::path(path), mSampleFolder);
}

std::string MiniPresetManager::FullPath(const std::string& path, PathKind kind) const
{
    fs::path full(path);
    if (kind == PathKind::kSampleFolder)
        full = fs::path(mSampleFolder) / fs::path(path).relative_path();
    else if (kind == PathKind::kResourcesFolder)
        full = fs::path(mResourcesFolder) / fs::path(path).relative_path();
    const std::string text = full.string();
    if (!IsInsidePresetFolders(text))
    {
        QUENMAR_LOG(kCategory, LogLevel::Error, " refused path outside the presets folders: ", text);
        return {};
    }
    return text;
}

void MiniPresetManager::LoadFromPath(const std::string& path, PathKind kind)
{
    if (path.empty())
        return;
    const std::string full = FullPath(path, kind);
    std::weak_ptr<bool> alive = mAlive;
    std::function<bool()> apply = [this, alive, full, path]
    {
        if (alive.expired() || !*alive.lock())
            return false;
        SetPresetLoading(kLoadingOn);
        const int status = full.empty() ? kOpenFailure : ReadFile(full);
        if (status != kSuccess)
            ShowError(status, full.empty() ? path : full);
        SetPresetLoading(kLoadingOff);
        return status == kSuccess;
    };
    IUndoSystem* undo = UndoSystem();
    const bool transaction = undo != nullptr && mUndoRedoTransaction;
    if (transaction)
    {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const MiniPresetParam& param : mParams)
            if (AreConditionsMet(param))
                entries.emplace_back(param.key, ValueToText(GetParameterController(param.paramId)));
        if (mReversedUndo)
            std::reverse(entries.begin(), entries.end());
        std::function<bool()> restore = [this, alive, entries]
        {
            if (alive.expired() || !*alive.lock())
                return false;
            SetPresetLoading(kLoadingOn);
            bool restored = true;
            for (const auto& [key, value] : entries)
            {
                const int status = ReadAndNotifyValue(key, value);
                if (status == kSuccess)
                    continue;
                ShowError(status, std::string());
                restored = false;
                break;
            }
            SetPresetLoading(kLoadingOff);
            return restored;
        };
        undo->AddLambdaChange(apply, restore,
                              kUndoPrefix + fs::path(full.empty() ? path : full).stem().string());
        undo->SetEnabled(false);
    }
    apply();
    if (transaction)
        undo->SetEnabled(true);
}

void MiniPresetManager::ResetMembers()
{
    for (const MiniPresetParam& param : mParams)
    {
        DeclarativeUI::IParameterController& controller = GetParameterController(param.paramId);
        if (!controller.IsResettable())
            continue;
        if (controller.IsData())
            controller.SetDataValue({}, false);
        else
            controller.SetValue(controller.GetDefaultValue(), false);
    }
}

int MiniPresetManager::ReadFile(const std::string& path)
{
    const std::string normalized = WithSlashes(path);
    if (normalized == mCurrentPath && mDontReload)
        return kSuccess;
    xml_tools::Document document;
    std::string text;
    const Node* root = nullptr;
    try
    {
        if (xml_tools::LoadDocument(normalized, document, text))
            root = document.first_node(kRootElement);
    }
    catch (const CException& error)
    {
        QUENMAR_LOG(kCategory, LogLevel::Error, " cannot parse ", normalized, ": ", error.what());
    }
    if (root == nullptr)
        return kOpenFailure;
    // Kept only once read: a path that failed is tried again next time.
    mCurrentPath = normalized;
    ResetMembers();
    int worst = kSuccess;
    // The file's own elements only: nothing in it is expanded.
    for (const Node* child = root->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (std::string(child->name(), child->name_size()) == kVersionElement)
            continue;
        const rapidxml::xml_attribute<>* key = child->first_attribute("key");
        const rapidxml::xml_attribute<>* value = child->first_attribute("value");
        const int status =
            key == nullptr || value == nullptr ? kCorrupted : ReadAndNotifyValue(Text(key), Text(value));
        worst = std::max(worst, status);
    }
    return worst;
}

int MiniPresetManager::ReadAndNotifyValue(const std::string& key, const std::string& valueText)
{
    const auto found = std::find_if(mParams.begin(), mParams.end(),
                                    [&key](const MiniPresetParam& param) { return param.key == key; });
    if (found == mParams.end())
        return kSuccess;
    DeclarativeUI::IParameterController& controller = GetParameterController(found->paramId);
    if (controller.IsData())
    {
        std::vector<std::uint8_t> bytes;
        if (controller.IsAudioSamplePath())
        {
            std::string value = WithSlashes(valueText);
            if (!value.empty())
                value = mSampleFolder + value;
            value.resize(std::min(value.size(), kMaxPathBytes));
            bytes.assign(value.begin(), value.end());
        }
        else
        {
            juce::MemoryOutputStream decoded;
            if (!juce::Base64::convertFromBase64(decoded, juce::String(valueText)))
            {
                QUENMAR_LOG(kCategory, LogLevel::Error, " cannot decode data for key ", key);
                return kCorrupted;
            }
            const auto* data = static_cast<const std::uint8_t*>(decoded.getData());
            bytes.assign(data, data + decoded.getDataSize());
            bytes.resize(static_cast<std::size_t>(std::max(0, controller.GetDataSize())), 0);
        }
        controller.SetDataValue(bytes, false);
        return kSuccess;
    }
    float normalized = 0.0f;
    const std::vector<std::string>& names = controller.GetTextArray();
    if (!names.empty())
    {
        const auto position = std::find(names.begin(), names.end(), valueText);
        if (position != names.end() && names.size() > 1)
            normalized = static_cast<float>(position - names.begin()) / static_cast<float>(names.size() - 1);
    }
    else
    {
        float plain = 0.0f;
        const char* end = valueText.data() + valueText.size();
        if (!::Quenmar::IsFloatString(valueText) || std::from_chars(valueText.data(), end, plain).ptr != end)
        {
            QUENMAR_LOG(kCategory, LogLevel::Error, " cannot decode float value for key ", key);
            return kCorrupted;
        }
        const MappingTools::RangedPotardMapping* mapping = controller.GetRangedMapping();
        normalized = mapping != nullptr ? mapping->ValueToNormalized(plain) : std::clamp(plain, 0.0f, 1.0f);
    }
    controller.SetValue(normalized, false);
    return kSuccess;
}

std::string MiniPresetManager::ValueToText(const DeclarativeUI::IParameterController& controller) const
{
    if (controller.IsData())
    {
        if (controller.IsAudioSamplePath())
        {
            std::string text = controller.GetDataValueAsString();
            if (!mSampleFolder.empty() && text.compare(0, mSampleFolder.size(), mSampleFolder) == 0)
                text.erase(0, mSampleFolder.size());
            return text;
        }
        const auto [bytes, length] = controller.GetDataValue();
        return juce::Base64::toBase64(bytes, length).toStdString();
    }
    const std::vector<std::string>& names = controller.GetTextArray();
    if (!names.empty())
    {
        const int index = controller.GetDiscreteIndex();
        return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)]
                                                                    : std::string();
    }
    const MappingTools::RangedPotardMapping* mapping = controller.GetRangedMapping();
    return Fixed(mapping != nullptr ? mapping->NormalizedToValue(controller.GetValue())
                                    : controller.GetValue());
}

bool MiniPresetManager::AreConditionsMet(const MiniPresetParam& param) const
{
    for (const SaveCondition& condition : param.conditions)
    {
        const DeclarativeUI::IParameterController& controller = GetParameterController(condition.paramId);
        const std::vector<std::string>& names = controller.GetTextArray();
        const int index = controller.GetDiscreteIndex();
        if (index < 0 || index >= static_cast<int>(names.size()))
            return false;
        const std::string& current = names[static_cast<std::size_t>(index)];
        if (std::find(condition.values.begin(), condition.values.end(), current) == condition.values.end())
            return false;
    }
    return true;
}

int MiniPresetManager::SaveInternal(const std::string& path)
{
    const std::string full = WithSlashes(path);
    if (!IsInsidePresetFolders(full))
    {
        QUENMAR_LOG(kCategory, LogLevel::Error, " Failed to save preset ", full);
        return kWriteFailure;
    }
    xml_tools::Document document;
    Node* root = xml_tools::NewDocument(&document);
    if (root == nullptr)
    {
        QUENMAR_LOG(kCategory, LogLevel::Error, " Error on creating XML document.");
        return kDocumentFailure;
    }
    Node* version = xml_tools::AddChildNode(document, kVersionElement, root);
    xml_tools::AddAttribute(document, version, "value", GetProductVersionText());
    for (const MiniPresetParam& param : mParams)
    {
        if (!AreConditionsMet(param))
            continue;
        const DeclarativeUI::IParameterController& controller = GetParameterController(param.paramId);
        Node* element = xml_tools::AddChildNode(document, kParamElement, root);
        xml_tools::AddAttribute(document, element, "key", param.key);
        xml_tools::AddAttribute(document, element, "value", ValueToText(controller));
        if (!controller.IsData())
            xml_tools::AddAttribute(document, element, "normalized", Fixed(controller.GetValue()));
    }
    std::error_code error;
    const fs::path folder = fs::path(full).parent_path();
    if (!folder.empty() && !fs::exists(folder, error))
        fs::create_directory(folder, error);
    if (error || !xml_tools::SaveDocument(full, &document))
    {
        QUENMAR_LOG(kCategory, LogLevel::Error, " Failed to save preset ", full);
        return kWriteFailure;
    }
    return kSuccess;
}

std::string MiniPresetManager::ErrorMessage(int status, const std::string& path)
{
    switch (status)
    {
    case kOpenFailure:
        return "An error occured when loading file " + path + ". File could not be opened.";
    case kCorrupted:
        return "An error occured when loading file " + path + ". File content is corrupted.";
    case kDocumentFailure:
        return "An error occured when saving file " + path + ". File content could not be created.";
    case kWriteFailure:
        return "An error occured when saving file " + path + ". File could not be written on disk.";
    default:
        return {};
    }
}

void MiniPresetManager::ShowError(int status, const std::string& path)
{
    const std::string message = ErrorMessage(status, path);
    if (message.empty())
        return;
    mLastError = message;
    if (mMessagePopup == nullptr && mRoot != nullptr)
        mMessagePopup = mRoot->FindChild(kPopupName, true);
    auto* popup = dynamic_cast<IMessagePopup*>(mMessagePopup);
    if (popup == nullptr)
        return;
    popup->SetType(IMessagePopup::kError);
    popup->SetMessageText(message);
    popup->GetPopupComponent().Show();
}

void MiniPresetManager::UpdateViewFromModel(int paramId)
{
    if (paramId != mLoadParamId || mLoadParamId == -1)
        return;
    const std::string text = GetParameterController(mLoadParamId).GetDataValueAsString();
    if (mPresetManager != nullptr && mPresetManager->IsPresetLoading())
    {
        mCurrentPath = WithSlashes(text);
        return;
    }
    LoadFromPath(text, PathKind::kUnchanged);
}

} // namespace Quenmar::JuceQuenmarLib
