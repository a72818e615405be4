#pragma once

#include "Undo/IUndoSystem.h"

namespace Quenmar::JuceQuenmarLib
{

/// How widgets, shortcuts and actions reach the undo history of their plug-in
/// instance. Message thread only.
class IUndoSystemGetter
{
public:
    virtual void AddUndoSystemListener(IUndoSystem::Listener* listener) = 0;
    virtual void RemoveUndoSystemListener(IUndoSystem::Listener* listener) = 0;
    virtual IUndoSystem* GetUndoSystem() = 0;

protected:
    ~IUndoSystemGetter() = default;
};

} // namespace Quenmar::JuceQuenmarLib
