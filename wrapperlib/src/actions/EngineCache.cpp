#include "wrapperlib/src/actions/EngineCache.h"

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/actions/ActionHelpers.h"

#include <limits>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr std::string_view kComponent = "engine_cache";
constexpr unsigned kNoLimit = std::numeric_limits<unsigned>::max();
} // namespace

std::unique_ptr<EngineCache> EngineCache::Create(const ActionNode& node, IParamManager* manager,
                                                 ActionRegistry& registry)
{
    const unsigned maxEngines = XMLUtils::GetRequiredAttributeWithMax<unsigned>(
        "max_count", &node, nullptr, registry.GetDoubleConstants(), kComponent, kNoLimit);

    CacheSettings settings;
    JuceQuenmarLib::DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
        node, registry, "instrument",
        [&](ActionNode& instrument)
        {
            const std::string name = ActionHelpers::ReadRequired(registry, instrument, "name");
            const int processorId = ProcessorDescriptors::GetInstance().GetProcessor(name).mProcessorId;
            if (processorId == -1)
                QUENMAR_THROW("Instrument name '" + name + "' not linked to an audio processor.");
            auto [entry, inserted] = settings.try_emplace(processorId, 0, 4);
            auto& [minCount, maxCount] = entry->second;
            minCount = static_cast<int>(XMLUtils::GetAttributeWithMax<unsigned>(
                "min_count", &instrument, nullptr, registry.GetDoubleConstants(),
                static_cast<unsigned>(minCount), static_cast<unsigned>(std::numeric_limits<int>::max())));
            maxCount = static_cast<int>(XMLUtils::GetAttributeWithMax<unsigned>(
                "max_count", &instrument, nullptr, registry.GetDoubleConstants(),
                static_cast<unsigned>(maxCount), static_cast<unsigned>(std::numeric_limits<int>::max())));
        },
        0);

    int transitionKind = kNoTransition;
    if (ActionHelpers::ReadBool(registry, node, "smooth_transition", false))
    {
        const ActionHelpers::Attribute* kind = ActionHelpers::FindAttribute(node, "transition_kind");
        const std::string text = kind != nullptr ? ActionHelpers::RawValue(*kind) : "auto";
        if (text == "auto")
            transitionKind = kAuto;
        else if (text == "switch_at_first_note")
            transitionKind = kSwitchAtFirstNote;
        else if (text == "play_both")
            transitionKind = kPlayBoth;
        else
            QUENMAR_THROW("EngineCache: unknown preset transition kind: \"" + text + "\"");
    }
    const bool wait = ActionHelpers::ReadBool(registry, node, "wait_for_async_load", false);
    return std::make_unique<EngineCache>(std::move(settings), maxEngines, transitionKind, wait);
}

EngineCache::EngineCache(CacheSettings settings, uint32_t maxEngines, int transitionKind,
                         bool waitForAsyncLoad)
    : mCacheSettings(std::move(settings)), mMaxEngines(maxEngines), mTransitionKind(transitionKind),
      mWaitForAsyncLoad(waitForAsyncLoad)
{
}

} // namespace Quenmar::WrapperLib
