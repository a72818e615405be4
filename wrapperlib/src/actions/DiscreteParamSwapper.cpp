#include "wrapperlib/src/actions/DiscreteParamSwapper.h"

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "wrapperlib/src/Params/ParamInterface.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ActionConstants.h"
#include "wrapperlib/src/actions/ActionHelpers.h"

#include <boost/format.hpp>

namespace Quenmar::WrapperLib
{

std::unique_ptr<DiscreteParamSwapper>
DiscreteParamSwapper::Create(const ActionNode& node, const std::string& tag, const ParamIdResolver& resolver,
                             IParamManager* manager, ActionRegistry& registry)
{
    const std::string selectorName = ActionHelpers::ReadRequired(registry, node, "selector_param");
    const ParamId selector = ActionHelpers::Resolve(resolver, selectorName);
    if (selector == kInvalidParamId)
        QUENMAR_THROW("[DISCRETE PARAM SWAPPER] Selector: Unknown Param ID: " + selectorName);
    const std::string targetName = ActionHelpers::ReadRequired(registry, node, "target_param");
    const ParamId target = ActionHelpers::Resolve(resolver, targetName);
    if (target == kInvalidParamId)
        QUENMAR_THROW("[DISCRETE PARAM SWAPPER] Target: Unknown Param ID: " + targetName);

    std::vector<ParamId> proxies;
    JuceQuenmarLib::DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
        node, registry, "proxy_param",
        [&](ActionNode& child)
        {
            const ParamId proxy =
                ActionHelpers::Resolve(resolver, ActionHelpers::ReadRequired(registry, child, "title"));
            if (proxy == kInvalidParamId)
                QUENMAR_THROW("[DISCRETE PARAM SWAPPER]  One of the Proxy Params ID undefined");
            proxies.push_back(proxy);
        },
        JuceQuenmarLib::DeclarativeUI::UIBuilderUtils::kExpandNumericAliases);

    if (manager != nullptr)
    {
        const size_t values = manager->GetParamInterface(selector).GetNbValueStrings();
        if (values != proxies.size())
            QUENMAR_THROW(
                (boost::format("[DISCRETE PARAM SWAPPER] You should specify as much proxy_param (%1%) as "
                               "items number in selector_param (%2%)") %
                 proxies.size() % values)
                    .str());
    }
    return std::make_unique<DiscreteParamSwapper>(tag, selector, target, std::move(proxies), manager);
}

DiscreteParamSwapper::DiscreteParamSwapper(const std::string& tag, ParamId selector, ParamId target,
                                           std::vector<ParamId> proxies, IParamManager* manager)
    : mSelectorId(selector), mTargetId(target), mProxyIds(std::move(proxies)), mManager(manager),
      mOrigin(OriginCode(ChangeOrigin::kMappingAssign))
{
    if (mManager == nullptr)
        return;
    mOrigin = mManager->RegisterController(kInvalidParamId, nullptr);
    mManager->AddParamListener(mSelectorId, this, false);
    mManager->AddParamListener(mTargetId, this, false);
    for (ParamId proxy : mProxyIds)
    {
        mManager->AddParamListener(proxy, this, false);
        if (!IsInternalParamId(proxy))
            QUENMAR_THROW(
                "ParamForcer (" + tag +
                ") : Only one param should be vst (usualy the param used by engine), others should be "
                "internal");
    }
}

void DiscreteParamSwapper::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    if (origin == mOrigin || mManager == nullptr)
        return;
    if (id == mSelectorId)
    {
        mCurrentIndex = ActionHelpers::DiscreteIndex(mProxyIds.size(), value.GetFloat());
        if (mCurrentIndex < mProxyIds.size())
            mManager->SetParamValue(mOrigin, mProxyIds[mCurrentIndex],
                                    ParamValue(mManager->GetParamFloatValue(mTargetId)));
        return;
    }
    if (mCurrentIndex >= mProxyIds.size())
        return;
    if (id == mTargetId)
        mManager->SetParamValue(mOrigin, mProxyIds[mCurrentIndex], value);
    else if (id == mProxyIds[mCurrentIndex])
        mManager->SetParamValue(mOrigin, mTargetId, value);
}

} // namespace Quenmar::WrapperLib
