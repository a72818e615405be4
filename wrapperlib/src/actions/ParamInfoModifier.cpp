#include "wrapperlib/src/actions/ParamInfoModifier.h"

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/src/ContentLoader/ContentParseContext.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ActionConstants.h"
#include "wrapperlib/src/actions/ActionHelpers.h"

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kPrefix = "[DISCRETE PARAM CONVERTER] ";
} // namespace

std::unique_ptr<ParamInfoModifier> ParamInfoModifier::Create(const ActionNode& node,
                                                             const ParamIdResolver& resolver,
                                                             IParamManager* manager, ActionRegistry& registry)
{
    const std::string sourceName = ActionHelpers::ReadRequired(registry, node, "src");
    const ParamId source = ActionHelpers::Resolve(resolver, sourceName);
    const ParamId destination =
        ActionHelpers::Resolve(resolver, ActionHelpers::ReadRequired(registry, node, "dest"));
    if (manager == nullptr)
        QUENMAR_THROW(std::string(kPrefix) + "needs a parameter manager");

    // The mappings may use the actions file's constants.
    ContentParseContext context(nullptr, nullptr);
    context.mArithmeticConstants = registry.GetDoubleConstants();
    context.mStringConstants = registry.GetStringConstants();

    std::vector<ParamInfoEntry> entries;
    for (ActionNode* child : ActionHelpers::DirectChildren(node))
    {
        const std::string tag = ActionHelpers::NodeName(*child);
        if (tag != "child")
            QUENMAR_THROW(std::string(kPrefix) + "Unknown node " + tag);
        ParamInfoEntry entry;
        entry.mName = ActionHelpers::ReadRequired(registry, *child, "name");
        entry.mResetOnChange = ActionHelpers::FindAttribute(*child, "reset_on_change") != nullptr;
        entry.mMapping = ContentLoader::ReadMappingChildAttributes(child, entry.mName, context);
        const ActionHelpers::Attribute* mapped = ActionHelpers::FindAttribute(*child, "defaultvalmapped");
        const ActionHelpers::Attribute* norm = ActionHelpers::FindAttribute(*child, "defaultvalnorm");
        if (mapped != nullptr && norm != nullptr)
            QUENMAR_THROW("Param " + entry.mName + ": can't have both defaultvalnorm and defaultvalmapped.");
        if (mapped != nullptr)
        {
            if (!entry.mMapping)
                QUENMAR_THROW("Param " + entry.mName + ": can't defaultvalmapped without a mapping.");
            entry.mDefaultValue = entry.mMapping->ValueToNormalized(
                static_cast<float>(ActionHelpers::ParseDouble(ActionHelpers::RawValue(*mapped))));
        }
        else if (norm != nullptr)
        {
            entry.mDefaultValue =
                static_cast<float>(ActionHelpers::ParseDouble(ActionHelpers::RawValue(*norm)));
        }
        if (const ActionHelpers::Attribute* unit = ActionHelpers::FindAttribute(*child, "unit"))
            entry.mUnit = ActionHelpers::RawValue(*unit);
        entries.push_back(std::move(entry));
    }

    // One entry per item of a discrete source, or selections would fall outside the list.
    const ParamDescriptor& sourceDescriptor = manager->GetDescriptor(source);
    if (sourceDescriptor.mIsDiscrete == 0)
        QUENMAR_THROW(std::string(kPrefix) + "source param must be discrete: " + sourceName);
    const size_t items = sourceDescriptor.GetItemList().Size();
    if (entries.size() < items)
        QUENMAR_THROW(std::string(kPrefix) + "Number of child:  " + std::to_string(entries.size()) +
                      " < Numbers of param values: " + std::to_string(items));
    return std::make_unique<ParamInfoModifier>(source, destination, std::move(entries), manager);
}

ParamInfoModifier::ParamInfoModifier(ParamId source, ParamId destination, std::vector<ParamInfoEntry> entries,
                                     IParamManager* manager)
    : mEntries(std::move(entries)), mParamManager(manager), mParamIds{source, destination}
{
    mParamManager->AddParamListener(source, this, false);
}

void ParamInfoModifier::ParamChangedNotification(ParamId id, const ParamValue& value, int)
{
    if (id != mParamIds[0])
        return;
    const size_t n = mParamManager->GetDescriptor(mParamIds[0]).GetItemList().Size();
    if (n == 0)
        return;
    const float product = static_cast<float>(n - 1) * value.GetFloat();
    const size_t index = product > 0.0f ? static_cast<size_t>(product) : 0;
    if (index >= mEntries.size())
        return;
    const ParamInfoEntry& entry = mEntries[index];
    const ParamId destination = mParamIds[1];
    mParamManager->SetParamTitle(destination, entry.mName);
    if (entry.mMapping)
        mParamManager->SetParamMapping(destination, *entry.mMapping);
    if (entry.mUnit)
        mParamManager->SetParamUnit(destination, *entry.mUnit);
    if (entry.mDefaultValue)
    {
        mParamManager->SetParamDefaultValue(destination, *entry.mDefaultValue);
        if (entry.mResetOnChange)
            mParamManager->SetParamValue(OriginCode(ChangeOrigin::kProgram), destination,
                                         ParamValue(*entry.mDefaultValue));
    }
}

} // namespace Quenmar::WrapperLib
