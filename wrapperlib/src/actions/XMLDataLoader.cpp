#include "wrapperlib/src/actions/XMLDataLoader.h"

#include "error/CException.h"
#include "resources/Resources.h"
#include "stlutils/NumberText.h"
#include "xml/xml_tools.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "wrapperlib/src/Params/ParamsLog.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ActionConstants.h"
#include "wrapperlib/src/actions/ActionHelpers.h"

#include <filesystem>
#include <stdexcept>

namespace Quenmar::WrapperLib
{

namespace
{

/// The "id" attribute as std::stoi reads it; none when absent.
std::optional<int> ReadId(const ActionNode& node)
{
    const ActionHelpers::Attribute* attribute = ActionHelpers::FindAttribute(node, "id");
    if (attribute == nullptr)
        return std::nullopt;
    return Stoi(ActionHelpers::RawValue(*attribute));
}

} // namespace

std::unique_ptr<XMLDataLoader> XMLDataLoader::Create(const ActionNode& node, const std::string& tag,
                                                     const ParamIdResolver& resolver, IParamManager* manager,
                                                     ActionRegistry& registry)
{
    const ParamId source =
        ActionHelpers::Resolve(resolver, ActionHelpers::ReadOptional(registry, node, "src").value_or(""));
    const ParamId destination =
        ActionHelpers::Resolve(resolver, ActionHelpers::ReadOptional(registry, node, "dest").value_or(""));
    if (manager == nullptr)
        QUENMAR_THROW("[XMLDataLoader] needs a parameter manager");
    const ParamDescriptor& descriptor = manager->GetDescriptor(source);
    if (descriptor.mIsDiscrete == 0)
        QUENMAR_THROW("[XMLDataLoader] SrcParam must be discrete: " + descriptor.mName);

    std::vector<std::string> paths;
    JuceQuenmarLib::DeclarativeUI::UIBuilderUtils::ForEachChild(
        node, registry,
        [&](ActionNode& child)
        {
            const std::string childTag = ActionHelpers::NodeName(child);
            if (childTag != "child")
                QUENMAR_THROW("[XMLDataLoader] Unknown node " + childTag);
            const std::string path = ActionHelpers::ReadRequired(registry, child, "path");
            std::string folder;
            if (Resources::GetInstance().FindFile(path, folder, true))
                paths.push_back(folder + path);
        },
        JuceQuenmarLib::DeclarativeUI::UIBuilderUtils::kExpandNumericAliases);

    const size_t values = descriptor.GetItemList().Size();
    if (paths.size() != values)
        QUENMAR_THROW("[XMLDataLoader] Number of child:  " + std::to_string(paths.size()) +
                      " != Numbers of param values: " + std::to_string(values));
    return std::make_unique<XMLDataLoader>(source, destination, std::move(paths), manager);
}

XMLDataLoader::XMLDataLoader(ParamId source, ParamId destination, std::vector<std::string> paths,
                             IParamManager* manager)
    : mSourceId(source), mDestinationId(destination), mPaths(std::move(paths)), mManager(manager)
{
    mManager->AddParamListener(mSourceId, this, false);
}

void XMLDataLoader::ParamChangedNotification(ParamId id, const ParamValue& value, int)
{
    if (id != mSourceId)
        return;
    if (value.IsFloat() && value.GetFloat() == mLastSourceValue)
        return;
    mLastSourceValue = value.GetFloat();

    const size_t n = mManager->GetDescriptor(mSourceId).GetItemList().Size();
    const size_t index = ActionHelpers::DiscreteIndex(n, value.GetFloat());
    if (index >= mPaths.size())
        return;
    LoadMatrix(mPaths[index]);
}

void XMLDataLoader::LoadMatrix(const std::string& path)
{
    if (!IsExistingFile(path))
    {
        ParamsLog::Log("description", ParamsLog::kError, "[XML] Error on parse algorithm file " + path);
        return;
    }
    try
    {
        xml_tools::Document document;
        std::string text;
        const xml_tools::Node* root = ActionHelpers::LoadRootNodeOrNull(path, document, text);
        if (root == nullptr)
        {
            ParamsLog::Log("midi", ParamsLog::kError, " Error on opening XML file : algorithm = " + path);
            return;
        }
        mMatrix.assign(kMatrixBytes, 0);
        for (const ActionNode* dest : ActionHelpers::DirectChildren(*root, "dest"))
        {
            const std::optional<int> d = ReadId(*dest);
            if (!d)
                return;
            for (const ActionNode* src : ActionHelpers::DirectChildren(*dest, "src"))
            {
                const std::optional<int> s = ReadId(*src);
                if (!s)
                    return;
                // Only 8 destinations of 6 sources fit the 6 bytes: a file
                // naming anything else is refused as a whole.
                if (*d < 0 || *d >= kDestinationCount || *s < 1 || *s > kSourceCount)
                    throw std::out_of_range("matrix pair outside the 8 x 6 matrix: dest " +
                                            std::to_string(*d) + ", src " + std::to_string(*s));
                const int bit = *d * kSourceCount + (*s - 1);
                mMatrix[static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(1u << (bit % 8));
            }
        }
        mManager->SetParamValue(OriginCode(ChangeOrigin::kProgram), mDestinationId,
                                ParamValue(mMatrix.data(), mMatrix.size()));
    }
    catch (const std::exception& error)
    {
        ParamsLog::Log("description", ParamsLog::kError,
                       "[XML] Error on parse XML data file " + path + " : " + error.what());
    }
    catch (...)
    {
        ParamsLog::Log("description", ParamsLog::kError, "[XML] Error on parse XML data file " + path);
    }
}

} // namespace Quenmar::WrapperLib
