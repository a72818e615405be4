#pragma once

#include "wrapperlib/src/Params/BaseParameter.h"

namespace Quenmar::WrapperLib
{

struct ParamDescriptor;

/// A parameter the host never sees. Message thread only.
class InternalParam : public BaseParameter
{
public:
    using BaseParameter::BaseParameter;

    /// Built from an internal descriptor: title = display name, items, units,
    /// default; the value starts as the descriptor's default value (so a data
    /// parameter starts with its initial bytes).
    InternalParam(ParamId id, const ParamDescriptor& descriptor, ParameterNotifier* notifier);

protected:
    void OnValueChanged(const ParamValue&, int) override {}
};

} // namespace Quenmar::WrapperLib
