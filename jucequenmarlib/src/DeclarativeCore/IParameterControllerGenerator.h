#pragma once

#include <memory>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class IParameterController;
class IViewControlled;
class IViewOwner;

/// Makes the parameter controllers of the widgets of one GUI (the builder of
/// the plug-in's editor, or the developer tools). Message thread only.
class IParameterControllerGenerator
{
public:
    virtual ~IParameterControllerGenerator() = default;

    /// A new controller bound to paramId (-1: bound to nothing); the caller
    /// owns it. owner and view may be null (non-visual actions).
    virtual std::unique_ptr<IParameterController> CreateParamController(int paramId, IViewOwner* owner,
                                                                        IViewControlled* view) = 0;
    /// Rebinds an existing controller to another id; -1 detaches it.
    virtual void RetargetParamController(IParameterController& controller, int paramId,
                                         IViewControlled* view) = 0;
    /// Diagnostic hook.
    virtual void DumpParams(int) {}
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
