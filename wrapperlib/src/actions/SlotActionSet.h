#pragma once

#include "wrapperlib/src/actions/EngineCache.h"
#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/ParamLinked.h"
#include "wrapperlib/src/actions/PolyLimiter.h"
#include "wrapperlib/src/actions/PresetParametersLock.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The actions of one processor slot, as its actions file created them. One
/// per slot, owned by the front end; created, replaced and destroyed on the
/// thread that runs initialize, terminate or the slot's instrument change.
struct SlotActionSet
{
    explicit SlotActionSet(uint32_t slot = 0) : mSlot(slot) {}
    SlotActionSet(const SlotActionSet&) = delete;
    SlotActionSet& operator=(const SlotActionSet&) = delete;
    ~SlotActionSet() { Clear(); }

    /// Destroys what a new actions file of the slot replaces: the actions, the
    /// preset locks, the linked parameters and the samples manager (the engine
    /// cache and the poly limiter stay).
    void ClearForReload()
    {
        mActions.clear();
        mPresetLocks.clear();
        mLinkedParams.clear();
        mSamplesManager.reset();
    }
    /// Destroys everything; a running poly limiter is stopped first.
    void Clear()
    {
        ClearForReload();
        if (mPolyLimiter)
            mPolyLimiter->ApplyInstrument(0, 0);
        mPolyLimiter.reset();
        mEngineCache.reset();
    }

    uint32_t mSlot;
    /// In file order.
    std::vector<std::unique_ptr<IParamAction>> mActions;
    std::vector<std::unique_ptr<PresetParametersLock>> mPresetLocks;
    std::vector<std::unique_ptr<ParamLinked>> mLinkedParams;
    /// At most one; a later "samplesmanager" element replaces it.
    std::unique_ptr<IParamAction> mSamplesManager;
    /// At most one; a later "engine_cache" element replaces it.
    std::unique_ptr<EngineCache> mEngineCache;
    /// The limiter whose "slot_id" names this slot; a second one is discarded.
    std::unique_ptr<PolyLimiter> mPolyLimiter;
};

} // namespace Quenmar::WrapperLib
