#pragma once

#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <array>
#include <set>
#include <utility>
#include <unordered_map>
#include <unordered_set>

namespace Quenmar::WrapperLib
{

class IParamListener;

/// Calls the listeners registered on a parameter id, one set of maps per
/// processor slot. Pending registrations wait until the slot's new content is
/// committed. One per plug-in instance; message thread only, no lock.
class ParameterNotifier
{
public:
    static constexpr uint32_t kSlotCount = 3;

    ParameterNotifier() = default;
    ParameterNotifier(const ParameterNotifier&) = delete;
    ParameterNotifier& operator=(const ParameterNotifier&) = delete;
    /// Tells every listener still registered to forget this notifier.
    ~ParameterNotifier();

    void AddListener(IParamListener* listener, ParamId id, bool pending);
    void CommitPendingListeners(uint32_t slot);
    void RemoveListener(ParamId id, IParamListener* listener);
    /// Calls the listeners active on id when the round starts. A listener
    /// removed (or destroyed) during the round is not called afterwards, and
    /// one added during the round waits for the next. An exception from a
    /// listener is logged and the round goes on: none leaves this call.
    void NotifyListeners(ParamId id, const ParamValue& value, int origin);
    void Clear();

    bool IsBusy() const { return mBusy != 0; }
    bool IsCleared() const { return mCleared; }
    size_t GetListenerCount(ParamId id, bool pending) const;

private:
    using ListenerSet = std::unordered_set<IParamListener*>;
    using ListenerMap = std::unordered_map<ParamId, ListenerSet>;

    bool IsActiveOn(ParamId id, IParamListener* listener) const;
    static bool RemoveFromMap(ListenerMap& map, ParamId id, IParamListener* listener);

    std::array<ListenerMap, kSlotCount> mActive;
    std::array<ListenerMap, kSlotCount> mPending;
    /// (id, listener) pairs removed while a round runs; they are skipped until
    /// the outermost round ends, even if the address is registered again.
    std::set<std::pair<ParamId, IParamListener*>> mRemovedDuringRound;
    int mBusy = 0;
    bool mCleared = false;
};

} // namespace Quenmar::WrapperLib
