#include "wrapperlib/src/actions/ActionFileParsingHelper.h"

#include "error/CException.h"
#include "math/ArithmeticExpression.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "xml/xml_tools.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamsLog.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ActionConstants.h"
#include "wrapperlib/src/actions/ActionHelpers.h"
#include "wrapperlib/src/actions/CustomablePresetParam.h"
#include "wrapperlib/src/actions/DiscreteParamSwapper.h"
#include "wrapperlib/src/actions/LocalPresetReseter.h"
#include "wrapperlib/src/actions/ModMatrixManager.h"
#include "wrapperlib/src/actions/ParamForcer.h"
#include "wrapperlib/src/actions/ParamInfoModifier.h"
#include "wrapperlib/src/actions/ParamReseter.h"
#include "wrapperlib/src/actions/ParamSplitter.h"
#include "wrapperlib/src/actions/XMLDataLoader.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace Quenmar::WrapperLib
{

namespace
{

namespace Walk = JuceQuenmarLib::DeclarativeUI::UIBuilderUtils;

/// Everything a creator receives.
struct CreatorInput
{
    SlotActionSet& set;
    ActionNode& node;
    const std::string& tag;
    const ParamIdResolver& resolver;
    IParamManager* manager;
    ActionRegistry& registry;
};

using Creator = void (*)(const CreatorInput&);

template <class Action> void Keep(const CreatorInput& in, std::unique_ptr<Action> action)
{
    if (action)
        in.set.mActions.push_back(std::move(action));
}

/// The creators by tag. Tags that need the reader itself ("constants",
/// "xmlfile_actions", "samplesmanager", "poly_limiter") are handled by
/// CreateAction before this table is consulted.
const std::unordered_map<std::string_view, Creator>& Creators()
{
    static const std::unordered_map<std::string_view, Creator> kCreators = {
        {ActionTag::kParamInfoModifier, [](const CreatorInput& in)
         { Keep(in, ParamInfoModifier::Create(in.node, in.resolver, in.manager, in.registry)); }},
        {ActionTag::kParamReseter, [](const CreatorInput& in)
         { Keep(in, ParamReseter::Create(in.node, in.tag, in.resolver, in.manager, in.registry)); }},
        {ActionTag::kLocalPresetReseter, [](const CreatorInput& in)
         { Keep(in, LocalPresetReseter::Create(in.node, in.tag, in.resolver, in.manager, in.registry)); }},
        {ActionTag::kParamLinked,
         [](const CreatorInput& in)
         {
             if (auto linked = ParamLinked::Create(in.node, in.tag, in.resolver, in.manager, in.registry))
                 in.set.mLinkedParams.push_back(std::move(linked));
         }},
        {ActionTag::kPresetParametersLock,
         [](const CreatorInput& in)
         {
             in.set.mPresetLocks.push_back(
                 PresetParametersLock::Create(in.node, in.tag, in.resolver, in.manager, in.registry));
         }},
        {ActionTag::kModMatrixManager, [](const CreatorInput& in)
         { Keep(in, ModMatrixManager::Create(in.node, in.resolver, in.manager, in.registry)); }},
        {ActionTag::kXmlDataLoader, [](const CreatorInput& in)
         { Keep(in, XMLDataLoader::Create(in.node, in.tag, in.resolver, in.manager, in.registry)); }},
        {ActionTag::kParamForcer, [](const CreatorInput& in)
         { Keep(in, ParamForcer::Create(in.node, in.resolver, in.manager, in.registry)); }},
        {ActionTag::kProxyParam, [](const CreatorInput& in)
         { Keep(in, ProxyParam::Create(in.node, in.tag, in.resolver, in.manager, in.registry)); }},
        {ActionTag::kDiscreteParamSwapper, [](const CreatorInput& in)
         { Keep(in, DiscreteParamSwapper::Create(in.node, in.tag, in.resolver, in.manager, in.registry)); }},
        {ActionTag::kEngineCache, [](const CreatorInput& in)
         { in.set.mEngineCache = EngineCache::Create(in.node, in.manager, in.registry); }},
        {ActionTag::kParamSplitter, [](const CreatorInput& in)
         { Keep(in, ParamSplitter::Create(in.node, in.resolver, in.manager, in.registry)); }},
        {ActionTag::kCustomablePresetParam, [](const CreatorInput& in)
         { Keep(in, CustomablePresetParam::Create(in.node, in.resolver, in.manager, in.registry)); }},
        {ActionTag::kParamReseterOnLoad, [](const CreatorInput& in)
         { Keep(in, ParamReseterOnLoad::Create(in.node, in.tag, in.resolver, in.manager, in.registry)); }},
    };
    return kCreators;
}

std::string JoinFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/' || folder.back() == '\\')
        return folder + name;
    return folder + "/" + name;
}

/// The path that identifies a file whatever way it was named.
std::string CanonicalPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

/// Marks a file as being read while it lives; a file already being read (a
/// file that includes itself, directly or through others) is refused.
class OpenFileScope
{
public:
    OpenFileScope(std::vector<std::string>* openFiles, const std::string& path) : mOpenFiles(openFiles)
    {
        if (mOpenFiles == nullptr)
            return;
        const std::string canonical = CanonicalPath(path);
        if (std::find(mOpenFiles->begin(), mOpenFiles->end(), canonical) != mOpenFiles->end())
        {
            std::string chain;
            for (const std::string& open : *mOpenFiles)
                chain += open + " -> ";
            QUENMAR_THROW("[XML] Include cycle between actions files: " + chain + canonical);
        }
        mOpenFiles->push_back(canonical);
    }
    ~OpenFileScope()
    {
        if (mOpenFiles != nullptr)
            mOpenFiles->pop_back();
    }
    OpenFileScope(const OpenFileScope&) = delete;
    OpenFileScope& operator=(const OpenFileScope&) = delete;

private:
    std::vector<std::string>* mOpenFiles;
};

ActionNode* RequireRootNode(xml_tools::Document& document)
{
    ActionNode* root = document.first_node(xml_tools::kRootNodeName.data(), xml_tools::kRootNodeName.size());
    if (root == nullptr)
        QUENMAR_THROW("Node (rootnode) required not defined ");
    return root;
}

/// Parses an actions file into document (whose text lives in text).
void ParseActionsDocument(const std::string& path, xml_tools::Document& document, std::string& text)
{
    if (!xml_tools::LoadDocument(path, document, text))
        QUENMAR_THROW("Failed to read file " + path);
}

} // namespace

ActionFileParsingHelper::ActionFileParsingHelper(Context context) : mContext(std::move(context)) {}

ActionFileParsingHelper::~ActionFileParsingHelper() = default;

std::optional<std::string> ActionFileParsingHelper::FindSlotActionsFile(const std::string& instrumentName)
{
    const std::string name = instrumentName + std::string(kActionsFileSuffix);
    std::string folder;
    if (!Resources::GetInstance().FindFile(name, folder, false))
        return std::nullopt;
    return folder + name;
}

ParamIdResolver ActionFileParsingHelper::MakeResolver(uint32_t slot) const
{
    IParamManager* manager = mContext.mParamManager;
    return [manager, slot](const std::string& name) -> ParamId
    {
        if (manager == nullptr)
            return kInvalidParamId;
        return GetSlotParamIdFromName(manager->SlotInstrument(slot), slot, name).value_or(kInvalidParamId);
    };
}

void ActionFileParsingHelper::LoadSlotActions(SlotActionSet& set, const std::string& instrumentName)
{
    std::string path;
    if (set.mSlot != 0)
    {
        set.ClearForReload();
        path = FindSlotActionsFile(instrumentName).value_or(std::string());
    }
    else
    {
        path = mContext.mSlot0ActionsFile;
    }
    if (path.empty())
        return;
    LoadActionsFile(set, path);
}

void ActionFileParsingHelper::LoadActionsFile(SlotActionSet& set, const std::string& filePath)
{
    std::string path = filePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    try
    {
        mOpenFiles.clear();
        OpenFileScope scope(&mOpenFiles, path);
        xml_tools::Document document;
        std::string text;
        ParseActionsDocument(path, document, text);
        ActionNode* root = RequireRootNode(document);

        ActionRegistry registry;
        registry.SetSlotIndex(set.mSlot);
        registry.SetResourceFolder(mContext.mResourceFolder);
        registry.SetParamControllerGenerator(mContext.mParamControllerGenerator);
        registry.SetParamIdResolver(
            [resolver = MakeResolver(set.mSlot)](const std::string&, const std::string& name, bool&)
            {
                const ParamId id = resolver(name);
                return id == kInvalidParamId ? -1 : static_cast<int>(id);
            });
        registry.SetSyntaxVersion(ActionRegistry::ReadSyntaxVersion(root));

        const std::string folder = GetFolderFromPath(path);
        ParseActionConstants(*root, registry, folder, &mOpenFiles);
        ParseActions(set, *root, registry, folder);
    }
    catch (const std::exception& error)
    {
        ParamsLog::Log("description", ParamsLog::kError,
                       "[XML] Error on parse file " + path + " : " + error.what());
        mOpenFiles.clear();
        throw;
    }
    catch (...)
    {
        ParamsLog::Log("description", ParamsLog::kError, "[XML] Error on parse file " + path);
        mOpenFiles.clear();
        throw;
    }
    mOpenFiles.clear();
}

bool ActionFileParsingHelper::ParseActionConstants(const ActionNode& root, ActionRegistry& registry,
                                                   const std::string& folder,
                                                   std::vector<std::string>* openFiles)
{
    const std::vector<ActionNode*> sections = ActionHelpers::DirectChildren(root, ActionTag::kConstants);
    if (sections.empty())
        return true;
    for (ActionNode* constant : ActionHelpers::DirectChildren(*sections.front()))
    {
        const std::string tag = ActionHelpers::NodeName(*constant);
        if (tag == "xmlfile")
        {
            const std::string path =
                JoinFolder(folder, ActionHelpers::ReadRequired(registry, *constant, "filename"));
            if (!IsExistingFile(path))
                QUENMAR_THROW("Could not find file " + path);
            OpenFileScope scope(openFiles, path);
            xml_tools::Document document;
            std::string text;
            bool read = false;
            try
            {
                read = xml_tools::LoadDocument(path, document, text);
            }
            catch (const std::exception&)
            {
                read = false;
            }
            if (!read)
                QUENMAR_THROW("Failed to read file " + path);
            const ActionNode* fileRoot = document.first_node();
            while (fileRoot != nullptr && fileRoot->type() != rapidxml::node_element)
                fileRoot = fileRoot->next_sibling();
            if (fileRoot == nullptr)
                QUENMAR_THROW("File " + path + " has no root node.");
            if (!ParseActionConstants(*fileRoot, registry, folder, openFiles))
                return false;
            continue;
        }
        // The name is taken as written: substituting earlier constants into
        // it would turn a repeated name into its own value.
        const ActionHelpers::Attribute* nameAttribute = ActionHelpers::FindAttribute(*constant, "name");
        if (nameAttribute == nullptr)
            QUENMAR_THROW("Attribute (name) required not defined");
        const std::string name = ActionHelpers::RawValue(*nameAttribute);
        if (name.empty() || name.front() == '-' || (name.front() >= '0' && name.front() <= '9'))
            QUENMAR_THROW("Constants can't begin with a '-' or a number: " + name);
        const ActionHelpers::Attribute* ignore = ActionHelpers::FindAttribute(*constant, "ignore-if-exists");
        const bool ignoreIfExists = ignore != nullptr && ActionHelpers::RawValue(*ignore) == "1";
        if (tag == "double")
        {
            const std::string expression = ActionHelpers::ReadRequired(registry, *constant, "value");
            registry.AddDoubleConstant(
                name, ArithmeticExpression::Evaluate(expression, registry.GetDoubleConstants()),
                ignoreIfExists);
        }
        else if (tag == "string")
        {
            const ActionHelpers::Attribute* value = ActionHelpers::FindAttribute(*constant, "value");
            if (value == nullptr)
                QUENMAR_THROW("Attribute (value) required not defined");
            registry.AddStringConstant(name, ActionHelpers::RawValue(*value), ignoreIfExists);
        }
        else
        {
            ParamsLog::Log("gui", ParamsLog::kError,
                           "[XML] Constants Node not supported in param xml: " + tag + " title = " + name);
            return false;
        }
    }
    return true;
}

void ActionFileParsingHelper::ParseActions(SlotActionSet& set, const ActionNode& root,
                                           ActionRegistry& registry, const std::string& folder)
{
    Walk::ForEachChildExpanded(
        root, registry, {}, [&](ActionNode& node) { CreateAction(set, node, registry, folder); },
        Walk::kExpandNumericAliases | Walk::kExpandNoArrays);
}

void ActionFileParsingHelper::IncludeActionsFile(SlotActionSet& set, const ActionNode& node,
                                                 ActionRegistry& registry, const std::string& folder)
{
    const std::string filename = ActionHelpers::ReadRequired(registry, node, "filename");
    const std::string path = JoinFolder(folder, filename);
    if (!IsExistingFile(path))
    {
        ParamsLog::Log("description", ParamsLog::kError, "[XML] Could not get file: " + filename);
        return;
    }
    OpenFileScope scope(&mOpenFiles, path);
    xml_tools::Document document;
    std::string text;
    ParseActionsDocument(path, document, text);
    ActionNode* root = RequireRootNode(document);
    ParseActionConstants(*root, registry, folder, &mOpenFiles);
    ParseActions(set, *root, registry, folder);
}

void ActionFileParsingHelper::CreateAction(SlotActionSet& set, ActionNode& node, ActionRegistry& registry,
                                           const std::string& folder)
{
    const std::string rawTag = ActionHelpers::NodeName(node);
    const std::string tag = XMLUtils::ResolveConstants(registry, rawTag);
    IParamManager* manager = mContext.mParamManager;

    if (rawTag == ActionTag::kConstants)
        return;
    if (rawTag == ActionTag::kXmlFileActions)
    {
        IncludeActionsFile(set, node, registry, folder);
        return;
    }
    if (rawTag == ActionTag::kSamplesManager)
    {
        if (!mContext.mSamplesManagerFactory)
        {
            ParamsLog::Log("description", ParamsLog::kError,
                           "[XML] samplesmanager: no samples manager in this build, element skipped");
            return;
        }
        set.mSamplesManager = mContext.mSamplesManagerFactory(node, registry, set.mSlot);
        return;
    }
    if (rawTag == ActionTag::kPolyLimiter)
    {
        std::unique_ptr<PolyLimiter> limiter = PolyLimiter::Create(node, set.mSlot, manager, registry);
        SlotActionSet* owner = limiter->GetSlot() == set.mSlot ? &set : nullptr;
        if (owner == nullptr && mContext.mSlotSetOf)
            owner = mContext.mSlotSetOf(limiter->GetSlot());
        if (owner == nullptr)
        {
            ParamsLog::Log("description", ParamsLog::kError,
                           "[XML] poly_limiter: slot " + std::to_string(limiter->GetSlot()) +
                               " does not exist, element skipped");
            return;
        }
        if (!owner->mPolyLimiter)
            owner->mPolyLimiter = std::move(limiter);
        return;
    }

    const ParamIdResolver resolver = MakeResolver(set.mSlot);
    const auto& creators = Creators();
    auto creator = creators.find(rawTag);
    if (creator != creators.end())
    {
        creator->second(CreatorInput{set, node, tag, resolver, manager, registry});
        return;
    }
    std::unique_ptr<IParamAction> custom = CreateCustomAction(node, tag, resolver, registry);
    if (!custom)
        QUENMAR_THROW("Unknown action: " + tag);
    set.mActions.push_back(std::move(custom));
}

std::unique_ptr<IParamAction> ActionFileParsingHelper::CreateCustomAction(const ActionNode&,
                                                                          const std::string&,
                                                                          const ParamIdResolver&,
                                                                          ActionRegistry&)
{
    return nullptr;
}

} // namespace Quenmar::WrapperLib
