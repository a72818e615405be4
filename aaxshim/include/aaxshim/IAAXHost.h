#pragma once

#include <cstdint>

namespace Quenmar::AAXShim
{

/// What the AAX shim's in-process host offers the hosted plug-in's editor:
/// the mouse gestures on a parameter control, which the shim passes to the
/// AAX host (its own modifier-click handling, automation touch and release).
/// Called on the AAX host's GUI thread.
class IAAXHost
{
public:
    /// The kinds of gesture HandleParameterMouse reports.
    enum MouseKind : int32_t
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseDrag = 2,
    };

    /// A gesture (MouseKind) on the control bound to the parameter (its id,
    /// which is its index).
    virtual void HandleParameterMouse(int32_t paramIndex, int32_t kind) = 0;

protected:
    IAAXHost() = default;
    ~IAAXHost() = default;
    IAAXHost(const IAAXHost&) = default;
    IAAXHost& operator=(const IAAXHost&) = default;
};

} // namespace Quenmar::AAXShim
