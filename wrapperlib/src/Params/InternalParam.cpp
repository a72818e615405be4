#include "wrapperlib/src/Params/InternalParam.h"

#include "wrapperlib/src/Params/ParamDescriptor.h"

namespace Quenmar::WrapperLib
{

InternalParam::InternalParam(ParamId id, const ParamDescriptor& descriptor, ParameterNotifier* notifier)
    : BaseParameter(id, descriptor.mDisplayName, descriptor.mIsDiscrete != 0,
                    &descriptor.GetItemList().mItems, descriptor.mUnit, descriptor.GetDefaultFloat(),
                    notifier)
{
    mValue = descriptor.mDefaultValue;
}

} // namespace Quenmar::WrapperLib
