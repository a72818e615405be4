#pragma once

// Signals made on request by name for the mouse and drop groups.

#include <memory>
#include <string>

#include "DeclarativeCore/Signals.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// Replaces (and destroys) the signal held for name with a new one and
/// registers it in the table under that name.
template <class Signal>
void MakeGroupSignal(Signals& table, std::shared_ptr<Signal>& held, const std::string& name)
{
    if (held)
        table.UnregisterSignal(name, held.get());
    held = std::make_shared<Signal>();
    table.RegisterSignal(name, held.get());
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
