#include "DeclarativeUI/ISmartComponentListener.h"

#include <vector>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

ISmartComponentListener::~ISmartComponentListener()
{
    mDestroying = true;
    // RemoveListener calls ForgetComponent, which does nothing while
    // destroying, so the set is walked from a copy and cleared afterwards.
    const std::vector<SmartComponent*> watched(mWatched.begin(), mWatched.end());
    for (SmartComponent* component : watched)
        component->RemoveListener(this);
    mWatched.clear();
}

bool ISmartComponentListener::IsWatching(const SmartComponent* component) const
{
    return mWatched.find(const_cast<SmartComponent*>(component)) != mWatched.end();
}

void ISmartComponentListener::WatchComponent(SmartComponent* component)
{
    if (component != nullptr && !mDestroying)
        mWatched.insert(component);
}

void ISmartComponentListener::ForgetComponent(SmartComponent* component)
{
    if (component == nullptr || mDestroying)
        return;
    mWatched.erase(component);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
