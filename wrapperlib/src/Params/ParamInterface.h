#pragma once

#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <cstddef>
#include <string>

namespace Quenmar::WrapperLib
{

/// Read access to one parameter object. Message thread only.
class ParamInterface
{
public:
    virtual ~ParamInterface() = default;
    virtual const ParamValue& GetValue() const = 0;
    virtual const std::string& GetTitle() const = 0;
    virtual ParamId GetId() const = 0;
    virtual float GetDefaultValue() const = 0;
    virtual bool IsDiscrete() const = 0;
    virtual size_t GetNbValueStrings() const = 0;
};

} // namespace Quenmar::WrapperLib
