#include "wrapperlib/src/Params/ParameterNotifier.h"

#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParamsLog.h"

#include <exception>
#include <vector>

namespace Quenmar::WrapperLib
{

namespace
{
bool CheckSlot(uint32_t slot, ParamId id)
{
    if (slot < ParameterNotifier::kSlotCount)
        return true;
    ParamsLog::Log("internal", ParamsLog::kError,
                   "Param " + std::to_string(id) + ": slot " + std::to_string(slot) + " has no listeners");
    return false;
}
} // namespace

ParameterNotifier::~ParameterNotifier()
{
    if (!mCleared)
        Clear();
}

void ParameterNotifier::AddListener(IParamListener* listener, ParamId id, bool pending)
{
    if (listener == nullptr)
        return;
    const uint32_t slot = SlotOfParamId(id);
    if (!CheckSlot(slot, id))
        return;
    const bool inserted = listener->mRegistrations.emplace(id, this).second;
    if (!inserted)
        return;
    (pending ? mPending : mActive)[slot][id].insert(listener);
}

void ParameterNotifier::CommitPendingListeners(uint32_t slot)
{
    if (!CheckSlot(slot, slot * kParamIdsPerSlot))
        return;
    for (auto& [id, listeners] : mPending[slot])
        mActive[slot][id].insert(listeners.begin(), listeners.end());
    mPending[slot].clear();
}

bool ParameterNotifier::RemoveFromMap(ListenerMap& map, ParamId id, IParamListener* listener)
{
    auto it = map.find(id);
    if (it == map.end() || it->second.erase(listener) == 0)
        return false;
    if (it->second.empty())
        map.erase(it);
    return true;
}

void ParameterNotifier::RemoveListener(ParamId id, IParamListener* listener)
{
    if (mCleared)
        return;
    const uint32_t slot = SlotOfParamId(id);
    if (!CheckSlot(slot, id))
        return;
    const bool found =
        RemoveFromMap(mActive[slot], id, listener) || RemoveFromMap(mPending[slot], id, listener);
    if (!found)
    {
        ParamsLog::LogAt(__FILE__, __LINE__, "RemoveListener", "internal", ParamsLog::kWarning,
                         "Param " + std::to_string(id) + ":could not find listener to remove ");
        return;
    }
    if (listener->mDestroying == 0)
        listener->mRegistrations.erase(id);
    if (mBusy != 0)
        mRemovedDuringRound.emplace(id, listener);
}

bool ParameterNotifier::IsActiveOn(ParamId id, IParamListener* listener) const
{
    const auto& map = mActive[SlotOfParamId(id)];
    auto it = map.find(id);
    return it != map.end() && it->second.count(listener) != 0;
}

void ParameterNotifier::NotifyListeners(ParamId id, const ParamValue& value, int origin)
{
    const uint32_t slot = SlotOfParamId(id);
    if (slot >= kSlotCount)
        return;
    auto it = mActive[slot].find(id);
    if (it == mActive[slot].end())
        return;

    ++mBusy;
    const std::vector<IParamListener*> snapshot(it->second.begin(), it->second.end());
    for (IParamListener* listener : snapshot)
    {
        // A listener may remove or destroy another one (or itself) meanwhile.
        if (mRemovedDuringRound.count({id, listener}) != 0 || !IsActiveOn(id, listener))
            continue;
        // A notification runs inside whatever changed the parameter (the
        // host's automation, a GUI edit): a listener's error (a bad
        // expression in an action, say) is logged here and must neither
        // reach that caller nor keep the other listeners from hearing.
        try
        {
            listener->ParamChangedNotification(id, value, origin);
        }
        catch (const std::exception& error)
        {
            ParamsLog::Log("parameters", ParamsLog::kError,
                           "Param " + std::to_string(id) +
                               ": a listener failed on a change: " + error.what());
        }
        catch (...)
        {
            ParamsLog::Log("parameters", ParamsLog::kError,
                           "Param " + std::to_string(id) + ": a listener failed on a change");
        }
    }
    if (--mBusy == 0)
        mRemovedDuringRound.clear();
}

void ParameterNotifier::Clear()
{
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
    {
        for (ListenerMap* map : {&mActive[slot], &mPending[slot]})
        {
            for (auto& [id, listeners] : *map)
                for (IParamListener* listener : listeners)
                    listener->ForgetNotifier(this);
            map->clear();
        }
    }
    mCleared = true;
}

size_t ParameterNotifier::GetListenerCount(ParamId id, bool pending) const
{
    const uint32_t slot = SlotOfParamId(id);
    if (slot >= kSlotCount)
        return 0;
    const auto& map = (pending ? mPending : mActive)[slot];
    auto it = map.find(id);
    return it == map.end() ? 0 : it->second.size();
}

} // namespace Quenmar::WrapperLib
