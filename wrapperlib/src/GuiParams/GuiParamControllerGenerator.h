#pragma once

#include "DeclarativeCore/IParameterControllerGenerator.h"

namespace Quenmar::WrapperLib
{

class IParamManager;

/// Makes the plug-in parameter controllers of a GUI's widgets over one
/// parameter manager. Message thread only.
class GuiParamControllerGenerator : public JuceQuenmarLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    explicit GuiParamControllerGenerator(IParamManager& manager) : mManager(manager) {}

    std::unique_ptr<JuceQuenmarLib::DeclarativeUI::IParameterController>
    CreateParamController(int paramId, JuceQuenmarLib::DeclarativeUI::IViewOwner* owner,
                          JuceQuenmarLib::DeclarativeUI::IViewControlled* view) override;
    /// A controller made elsewhere is left alone (logged).
    void RetargetParamController(JuceQuenmarLib::DeclarativeUI::IParameterController& controller, int paramId,
                                 JuceQuenmarLib::DeclarativeUI::IViewControlled* view) override;

private:
    IParamManager& mManager;
};

} // namespace Quenmar::WrapperLib
