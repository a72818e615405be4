#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

namespace Quenmar::WrapperLib
{

/// The "engine_cache" element: how many sound-engine instances the engine
/// host keeps ready per processor and in all, and how a preset that changes
/// the instrument switches engines. Listens to nothing; the front end copies
/// its values into the slot manager when it sets up processing. Immutable
/// after construction.
class EngineCache : public IParamAction
{
public:
    /// mTransitionKind values.
    enum TransitionKind : int
    {
        kNoTransition = 0,
        kSwitchAtFirstNote = 1,
        kPlayBoth = 2,
        kAuto = 3,
    };
    /// Processor id -> (min count, max count).
    using CacheSettings = std::unordered_map<int, std::pair<int, int>>;

    /// Reads the element; throws CException on bad input.
    static std::unique_ptr<EngineCache> Create(const ActionNode& node, IParamManager* manager,
                                               ActionRegistry& registry);

    EngineCache(CacheSettings settings, uint32_t maxEngines, int transitionKind, bool waitForAsyncLoad);

    void ParamChangedNotification(ParamId, const ParamValue&, int) override {}

    const CacheSettings& GetCacheSettings() const { return mCacheSettings; }
    uint32_t GetMaxEngines() const { return mMaxEngines; }
    int GetTransitionKind() const { return mTransitionKind; }
    bool GetWaitForAsyncLoad() const { return mWaitForAsyncLoad; }

private:
    CacheSettings mCacheSettings;
    uint32_t mMaxEngines;
    int mTransitionKind;
    bool mWaitForAsyncLoad;
};

} // namespace Quenmar::WrapperLib
