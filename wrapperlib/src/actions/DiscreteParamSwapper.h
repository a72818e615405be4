#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The "discrete_param_swapper" element: a discrete selector chooses one of
/// several internal proxy parameters; the target and the chosen proxy follow
/// each other, and choosing another proxy hands it the target's value.
/// Message thread only; its writes carry its own origin code.
class DiscreteParamSwapper : public IParamAction
{
public:
    /// Reads the element; throws CException on bad input.
    static std::unique_ptr<DiscreteParamSwapper> Create(const ActionNode& node, const std::string& tag,
                                                        const ParamIdResolver& resolver,
                                                        IParamManager* manager, ActionRegistry& registry);

    DiscreteParamSwapper(const std::string& tag, ParamId selector, ParamId target,
                         std::vector<ParamId> proxies, IParamManager* manager);

    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;

    size_t GetCurrentIndex() const { return mCurrentIndex; }

private:
    size_t mCurrentIndex = 0;
    ParamId mSelectorId;
    ParamId mTargetId;
    std::vector<ParamId> mProxyIds;
    IParamManager* mManager;
    int mOrigin;
};

} // namespace Quenmar::WrapperLib
