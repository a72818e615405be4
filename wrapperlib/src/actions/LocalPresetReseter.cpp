#include "wrapperlib/src/actions/LocalPresetReseter.h"

#include "error/CException.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "xml/xml_tools.h"
#include "DeclarativeCore/SShared.h"
#include "wrapperlib/src/Params/ParamInterface.h"
#include "wrapperlib/src/Params/ParamsLog.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ActionConstants.h"
#include "wrapperlib/src/actions/ActionHelpers.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

namespace
{

std::string JoinPath(std::string folder, const std::string& relative)
{
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    std::string joined = relative.empty() || relative.front() == '/' || relative.front() == '\\'
                             ? folder + relative
                             : folder + "/" + relative;
    std::replace(joined.begin(), joined.end(), '\\', '/');
    return joined;
}

} // namespace

void LogXmlOpenError(const char* category, const char* file, int line, const char* function,
                     const std::string& path)
{
    if (ParamsLog::IsEnabled(category, ParamsLog::kError))
        ParamsLog::LogAt(file, line, function, category, ParamsLog::kError,
                         " Error on opening XML file (" + path + ")");
}

std::unique_ptr<LocalPresetReseter> LocalPresetReseter::Create(const ActionNode& node, const std::string&,
                                                               const ParamIdResolver& resolver,
                                                               IParamManager* manager,
                                                               ActionRegistry& registry)
{
    if (manager == nullptr)
        QUENMAR_THROW("[LocalPresetReseter] needs a parameter manager");
    std::vector<ParamId> ids = ActionHelpers::ReadNamedParams(
        node, registry, resolver, "[LocalPresetReseter] preset parameter not found: ",
        [manager](ParamId id, const std::string& name)
        {
            if (!manager->GetDescriptor(id).mDefaultValue.IsFloat())
                QUENMAR_THROW("[LocalPresetReseter] preset parameters must be floats: " + name);
        });

    const bool shared = ActionHelpers::ReadBool(registry, node, "path-shared", false);
    const std::string path = ActionHelpers::ReadRequired(registry, node, "path");
    std::string presetPath;
    if (shared)
    {
        const std::string instrument =
            manager->GetInstrumentName(manager->SlotInstrument(registry.GetSlotIndex()), true);
        presetPath = JoinPath(JoinPath(Resources::GetInstance().GetSharedFolder(), instrument), path);
    }
    else
    {
        // Relative to the folder that holds the resource folder, as the
        // local preset manager writes them.
        presetPath = JoinPath(GetFolderFromPath(Resources::GetInstance().GetResourcesFolder()), path);
    }
    const ParamId enableId =
        ActionHelpers::Resolve(resolver, ActionHelpers::ReadRequired(registry, node, "reset-enable-param"));
    return std::make_unique<LocalPresetReseter>(manager, std::move(ids), std::move(presetPath), enableId);
}

LocalPresetReseter::LocalPresetReseter(IParamManager* manager, std::vector<ParamId> ids,
                                       std::string presetPath, ParamId enableId)
    : mParamManager(manager), mParamIds(std::move(ids)), mPresetPath(std::move(presetPath)),
      mEnableParamId(enableId)
{
    if (JuceQuenmarLib::IPresetManager* presets = ActionHelpers::PresetManagerOf(mParamManager))
        presets->AddListener(this);
}

LocalPresetReseter::~LocalPresetReseter()
{
    if (JuceQuenmarLib::IPresetManager* presets = ActionHelpers::PresetManagerOf(mParamManager))
        presets->RemoveListener(this);
}

void LocalPresetReseter::CurrentPresetChanged()
{
    const FrontEndState state = mParamManager->GetFrontEndState();
    const bool restoringEarly = state.restoringState && !state.initialised;
    const bool enabled = mEnableParamId == kInvalidParamId ||
                         mParamManager->GetParamInterface(mEnableParamId).GetValue().GetFloat() >= 0.5f;
    if (restoringEarly || (!state.restoringState && enabled))
        LoadLocalPreset();
}

void LocalPresetReseter::LoadLocalPreset()
{
    if (mPresetPath.empty())
    {
        PARAMS_LOG_AT(kLogCategory, ParamsLog::kError, " specified path is empty.");
        return;
    }
    xml_tools::Document document;
    std::string text;
    const xml_tools::Node* root = ActionHelpers::LoadRootNodeOrNull(mPresetPath, document, text);
    if (root == nullptr)
    {
        LogXmlOpenError(kLogCategory, __FILE__, __LINE__, __func__, mPresetPath);
        return;
    }
    std::vector<float> values;
    for (const ActionNode* param : ActionHelpers::DirectChildren(*root, "param"))
    {
        const ActionHelpers::Attribute* value = ActionHelpers::FindAttribute(*param, "value");
        if (value == nullptr)
            return;
        try
        {
            values.push_back(static_cast<float>(ActionHelpers::ParseDouble(ActionHelpers::RawValue(*value))));
        }
        catch (const std::exception& error)
        {
            PARAMS_LOG_AT(kLogCategory, ParamsLog::kError,
                          "Error, unreadable value in " + mPresetPath + ": " + error.what());
            return;
        }
    }
    if (values.size() != mParamIds.size())
    {
        PARAMS_LOG_AT(
            kLogCategory, ParamsLog::kError,
            "Error, the number of params declared does not correspond to the number of parameters in "
            "the preset file");
        return;
    }
    for (size_t i = 0; i < values.size(); ++i)
        mParamManager->SetParamValue(OriginCode(ChangeOrigin::kProgram), mParamIds[i], ParamValue(values[i]));
}

} // namespace Quenmar::WrapperLib
