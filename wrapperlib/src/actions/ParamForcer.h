#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The "param_forcer" element: pins its parameters to one normalized value;
/// whatever else changes one of them, the forcer writes the value back.
/// Message thread only; its writes carry its own origin code.
class ParamForcer : public IParamAction
{
public:
    /// Reads the element; throws CException on bad input.
    static std::unique_ptr<ParamForcer> Create(const ActionNode& node, const ParamIdResolver& resolver,
                                               IParamManager* manager, ActionRegistry& registry);

    ParamForcer(float value, std::vector<ParamId> ids, IParamManager* manager);

    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;

    float GetValue() const { return mValue; }
    int GetOrigin() const { return mOrigin; }

private:
    float mValue;
    std::vector<ParamId> mParamIds;
    IParamManager* mParamManager;
    int mOrigin;
};

/// The "proxy_param" element: keeps its parameters equal; a change of any is
/// copied to the others. At most one of them is host-visible. Message thread
/// only; its writes carry its own origin code.
class ProxyParam : public IParamAction
{
public:
    /// Reads the element; throws CException on bad input.
    static std::unique_ptr<ProxyParam> Create(const ActionNode& node, const std::string& tag,
                                              const ParamIdResolver& resolver, IParamManager* manager,
                                              ActionRegistry& registry);

    ProxyParam(std::vector<ParamId> ids, IParamManager* manager);

    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;

    int GetOrigin() const { return mOrigin; }

private:
    IParamManager* mParamManager;
    std::vector<ParamId> mParamIds;
    int mOrigin;
};

} // namespace Quenmar::WrapperLib
