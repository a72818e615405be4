#pragma once

#include "wrapperlib/src/Params/ParamId.h"

namespace Quenmar::WrapperLib
{

class IParamListener;

/// The front end's parameter operations that the parameter model calls.
/// Message thread only.
class IParamManager
{
public:
    virtual ~IParamManager() = default;

    /// Registers the listener on id (unless id is kInvalidParamId) and returns a
    /// fresh origin code by which the listener recognises its own changes.
    virtual int RegisterController(ParamId id, IParamListener* listener) = 0;
    /// Removes a registration made by RegisterController.
    virtual void UnregisterController(ParamId id, IParamListener* listener) = 0;
};

} // namespace Quenmar::WrapperLib
