#include "wrapperlib/src/Params/IParamListener.h"

#include "wrapperlib/src/Params/ParameterNotifier.h"

#include <vector>

namespace Quenmar::WrapperLib
{

IParamListener::~IParamListener()
{
    mDestroying = 1;
    std::vector<std::pair<ParamId, ParameterNotifier*>> registrations(mRegistrations.begin(),
                                                                      mRegistrations.end());
    for (const auto& [id, notifier] : registrations)
        notifier->RemoveListener(id, this);
    mRegistrations.clear();
}

void IParamListener::ForgetNotifier(ParameterNotifier* notifier)
{
    if (mDestroying != 0)
        return;
    for (auto it = mRegistrations.begin(); it != mRegistrations.end();)
    {
        if (it->second == notifier)
            it = mRegistrations.erase(it);
        else
            ++it;
    }
}

} // namespace Quenmar::WrapperLib
