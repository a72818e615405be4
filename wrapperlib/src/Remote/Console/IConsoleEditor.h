#pragma once

#include "wrapperlib/src/Remote/Console/IConsoleTarget.h"

#include <memory>
#include <optional>
#include <string>

namespace Quenmar::WrapperLib
{

/// The open editor as the console's GUI commands reach it: components by
/// name, the repaint-zone display and named slots. Every operation answers
/// "none" while no editor GUI is built, so a command never needs to know
/// whether one is open.
/// Threads: message thread only.
class IConsoleEditor
{
public:
    /// The editor's own signal that SendSignal fires a slot through.
    static constexpr const char* kSignalName = "__Internal_PreActionvoid";

    virtual ~IConsoleEditor() = default;
    virtual bool HasUIBuilder() = 0;
    virtual std::shared_ptr<IConsoleComponent> FindComponent(const std::string& name) = 0;
    virtual std::optional<bool> GetShowRepaintZones() = 0;
    virtual void SetShowRepaintZones(bool show) = 0;
    virtual void RepaintEditor() = 0;
    virtual SignalOutcome SendSignal(const std::string& slot, const std::string& component,
                                     std::string& registryError) = 0;
};

} // namespace Quenmar::WrapperLib
