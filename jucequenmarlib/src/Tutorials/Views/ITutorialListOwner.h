#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// What the tutorial list asks of the action that runs the tutorials: the
/// action implements it, so the list never depends on the action's folder.
/// Message thread only.
class ITutorialListOwner
{
public:
    /// The name the GUI description gives the action.
    static constexpr const char* kActionName = "Tutorial";

    virtual ~ITutorialListOwner() = default;
    /// Some tutorial file has a category: the list shows headers only then.
    virtual bool HasCategory() const = 0;
    /// The host's help tutorial; empty until the host is known.
    virtual const std::string& GetHostName() const = 0;
    /// The text at the top of the list.
    virtual const std::string& GetTitle() const = 0;
    /// Asks first when the current preset has unsaved changes.
    /// True when the tutorial started at once.
    virtual bool LaunchTutoByName(const std::string& name) = 0;
    virtual bool GoToStep(bool forward) = 0;
    virtual bool CloseTuto() = 0;
};

} // namespace Quenmar::JuceQuenmarLib
