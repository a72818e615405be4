#include "wrapperlib/src/Params/GuiParamController.h"

#include "wrapperlib/src/Params/IParamManager.h"

namespace Quenmar::WrapperLib
{

GuiParamController::GuiParamController(IParamManager& manager, ParamId id, void* opaque)
    : mManager(manager), mId(id), mOrigin(manager.RegisterController(id, this)), mOpaque(opaque)
{
}

GuiParamController::~GuiParamController()
{
    mManager.UnregisterController(mId, this);
}

void GuiParamController::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    if (origin == mOrigin || id != mId)
        return;
    if (origin == OriginCode(ChangeOrigin::kNotifyOnly))
        OnParamChangedKind6(value);
    else if (origin == OriginCode(ChangeOrigin::kMidiLearn)) // a controller moving a macro parameter
        OnMacroParamChanged(value);
    else
        OnParamChanged(value);
}

} // namespace Quenmar::WrapperLib
