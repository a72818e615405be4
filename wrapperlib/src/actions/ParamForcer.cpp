#include "wrapperlib/src/actions/ParamForcer.h"

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ActionHelpers.h"

#include <cmath>

namespace Quenmar::WrapperLib
{

namespace
{

std::vector<ParamId> CollectParams(const ActionNode& node, const ParamIdResolver& resolver,
                                   ActionRegistry& registry)
{
    std::vector<ParamId> ids;
    JuceQuenmarLib::DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
        node, registry, "multiple_params",
        [&](ActionNode& child)
        {
            const ParamId id =
                ActionHelpers::Resolve(resolver, ActionHelpers::ReadRequired(registry, child, "param"));
            if (id == kInvalidParamId)
                QUENMAR_THROW("ParamForcer: unknown param ");
            ids.push_back(id);
        },
        JuceQuenmarLib::DeclarativeUI::UIBuilderUtils::kExpandNumericAliases);
    return ids;
}

} // namespace

std::unique_ptr<ParamForcer> ParamForcer::Create(const ActionNode& node, const ParamIdResolver& resolver,
                                                 IParamManager* manager, ActionRegistry& registry)
{
    std::vector<ParamId> ids = CollectParams(node, resolver, registry);
    const ActionHelpers::Attribute* valueAttribute = ActionHelpers::FindAttribute(node, "val");
    if (valueAttribute == nullptr)
        QUENMAR_THROW("ParamForcer: you must specify a val ");
    const float value =
        static_cast<float>(ActionHelpers::ParseDouble(ActionHelpers::RawValue(*valueAttribute)));
    if (std::isnan(value) || value < 0.0f || value > 1.0f)
        QUENMAR_THROW("ParamForcer: val attribute's value must be 0 <= x <= 1, but is " +
                      ActionHelpers::FixedText(value));
    if (manager == nullptr)
        QUENMAR_THROW("ParamForcer: needs a parameter manager");
    return std::make_unique<ParamForcer>(value, std::move(ids), manager);
}

ParamForcer::ParamForcer(float value, std::vector<ParamId> ids, IParamManager* manager)
    : mValue(value), mParamIds(std::move(ids)), mParamManager(manager)
{
    for (ParamId id : mParamIds)
        mParamManager->AddParamListener(id, this, false);
    mOrigin = mParamManager->RegisterController(kInvalidParamId, nullptr);
}

void ParamForcer::ParamChangedNotification(ParamId id, const ParamValue&, int origin)
{
    if (origin != mOrigin)
        mParamManager->SetParamValue(mOrigin, id, ParamValue(mValue));
}

std::unique_ptr<ProxyParam> ProxyParam::Create(const ActionNode& node, const std::string&,
                                               const ParamIdResolver& resolver, IParamManager* manager,
                                               ActionRegistry& registry)
{
    std::vector<ParamId> ids = CollectParams(node, resolver, registry);
    if (manager == nullptr)
        QUENMAR_THROW("ParamForcer: needs a parameter manager");
    return std::make_unique<ProxyParam>(std::move(ids), manager);
}

ProxyParam::ProxyParam(std::vector<ParamId> ids, IParamManager* manager)
    : mParamManager(manager), mParamIds(std::move(ids))
{
    bool hostVisibleSeen = false;
    for (ParamId id : mParamIds)
    {
        if (!IsInternalParamId(id))
        {
            if (hostVisibleSeen)
                QUENMAR_THROW(
                    "ParamForcer: Only one param should be vst(usualy the param used by engine) , others "
                    "should be internal ");
            hostVisibleSeen = true;
        }
        mParamManager->AddParamListener(id, this, false);
    }
    mOrigin = mParamManager->RegisterController(kInvalidParamId, nullptr);
}

void ProxyParam::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    if (origin == mOrigin)
        return;
    const float x = value.GetFloat();
    for (ParamId other : mParamIds)
    {
        if (other == id)
            continue;
        const float current = mParamManager->GetParamFloatValue(other);
        // A comparison with a value that is not a number counts as equal.
        if (!(current < x || current > x))
            continue;
        mParamManager->SetParamValue(mOrigin, other, value);
    }
}

} // namespace Quenmar::WrapperLib
