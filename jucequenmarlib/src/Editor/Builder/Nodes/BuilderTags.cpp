#include "Editor/Builder/Nodes/BuilderTags.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "Editor/Builder/Nodes/CpuMeter.h"
#include "Editor/Builder/Nodes/ParamChangedNotifier.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/TagCreators.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kParamAttribute = "param";
constexpr const char* kTimerIntervalAttribute = "timer-interval";

/// Bound to the element's parameters; fires "oneParamChanged" once per burst of changes.
std::unique_ptr<ISmartComponentListener> MakeParamChangedNotifier(const ActionCreation& creation)
{
    SShared& registry = creation.mContext.GetRegistry();
    const ParametersAttributes binding =
        ParametersAttributes::Parse(creation.mElement, creation.mTitle, registry, kParamAttribute);
    const double interval = XMLUtils::GetAttributeWithMax<double>(
        kTimerIntervalAttribute, &creation.mElement, nullptr, registry.GetDoubleConstants(),
        ParamChangedNotifier::kDefaultIntervalMs, std::numeric_limits<double>::max());
    // Truncated toward zero; a negative or oversized interval would make no timer.
    const int intervalMs =
        static_cast<int>(std::clamp(interval, 0.0, double(std::numeric_limits<int>::max())));
    // The main parameter first, then those of the parameter list.
    std::vector<int> ids = binding.ids;
    if (binding.id != -1 && std::find(ids.begin(), ids.end(), binding.id) == ids.end())
        ids.insert(ids.begin(), binding.id);
    return std::make_unique<ParamChangedNotifier>(creation.mTitle, registry.GetParamControllerGenerator(),
                                                  ids, intervalMs);
}

const ComponentTagRow kComponentRows[] = {
    {"cpumeter", "CpuMeter", TagCreators::FromRegistry<CpuMeter>, 0},
};

const ActionTagRow kActionRows[] = {
    {"param_changed_notifier", "ParamChangedNotifier", MakeParamChangedNotifier},
};

} // namespace

TagSpans BuilderTags()
{
    return {kComponentRows, kActionRows};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
