#pragma once

#include "math/mapping/RangedPotardMapping.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// How the destination presents itself for one item of the source.
struct ParamInfoEntry
{
    std::string mName;
    bool mResetOnChange = false;
    std::optional<float> mDefaultValue;
    std::optional<MappingTools::RangedPotardMapping> mMapping;
    std::optional<std::string> mUnit;
};

/// The "param_info_modifier" element: a discrete source parameter selects,
/// item by item, the destination's title, value mapping, unit and default
/// value (and optionally resets the destination to it). Every change of the
/// source applies, whatever its origin. The front end keeps the mapping and
/// unit as this instance's own, so that one instance's mode switch never
/// changes another's display. Message thread only.
class ParamInfoModifier : public IParamAction
{
public:
    /// Reads the element; throws CException on bad input.
    static std::unique_ptr<ParamInfoModifier> Create(const ActionNode& node, const ParamIdResolver& resolver,
                                                     IParamManager* manager, ActionRegistry& registry);

    ParamInfoModifier(ParamId source, ParamId destination, std::vector<ParamInfoEntry> entries,
                      IParamManager* manager);

    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;

    const std::vector<ParamInfoEntry>& GetEntries() const { return mEntries; }

private:
    std::vector<ParamInfoEntry> mEntries;
    IParamManager* mParamManager;
    /// Source, then destination.
    std::array<ParamId, 2> mParamIds;
};

} // namespace Quenmar::WrapperLib
