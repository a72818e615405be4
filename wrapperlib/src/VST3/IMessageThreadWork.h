#pragma once

#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>

namespace Quenmar::WrapperLib
{

/// What the message listener hands the message thread's work to: the posted
/// messages and the timers' ticks. Message thread.
class IMessageThreadWork
{
public:
    virtual void HandlePostedMessage(int32_t kind, int32_t first, int32_t second,
                                     const ParamValue& value) = 0;
    virtual void HandleTimer(int timerId) = 0;

protected:
    ~IMessageThreadWork() = default;
};

} // namespace Quenmar::WrapperLib
