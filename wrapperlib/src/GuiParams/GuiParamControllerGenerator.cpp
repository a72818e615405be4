#include "wrapperlib/src/GuiParams/GuiParamControllerGenerator.h"

#include "log/CLog.h"
#include "wrapperlib/src/GuiParams/JucedGuiParamController.h"

namespace Quenmar::WrapperLib
{

std::unique_ptr<JuceQuenmarLib::DeclarativeUI::IParameterController>
GuiParamControllerGenerator::CreateParamController(int paramId,
                                                   JuceQuenmarLib::DeclarativeUI::IViewOwner* owner,
                                                   JuceQuenmarLib::DeclarativeUI::IViewControlled* view)
{
    return std::make_unique<JucedGuiParamController>(mManager, paramId, owner, view);
}

void GuiParamControllerGenerator::RetargetParamController(
    JuceQuenmarLib::DeclarativeUI::IParameterController& controller, int paramId,
    JuceQuenmarLib::DeclarativeUI::IViewControlled* view)
{
    if (auto* own = dynamic_cast<JucedGuiParamController*>(&controller))
    {
        own->Retarget(paramId, view);
        return;
    }
    CLog::GetInstance().Log("internal", LogLevel::Error,
                            "Cannot retarget a parameter controller of another generator to id:" +
                                std::to_string(paramId));
}

} // namespace Quenmar::WrapperLib
