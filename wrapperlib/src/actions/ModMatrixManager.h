#pragma once

#include "Preset/IPresetManager.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The "modmatrixmanager" element: turns the modulation matrix the user
/// edits (rows selecting an engine source, columns selecting an engine
/// destination, amounts at declared positions) into the engine's matrix of
/// one amount per (source, destination) pair. The engine amount of a pair is
/// (sum of the mapped user amounts routing it + 1) / 2, clamped to 0..1, so it
/// saturates beyond +-1; a pair no longer routed goes back to 0.5. A preset
/// change rebuilds everything. Message thread only.
class ModMatrixManager : public IParamAction, public JuceQuenmarLib::IPresetManager::IListener
{
public:
    /// None, or an engine source (rows) or destination (columns) index.
    using Selection = std::optional<uint32_t>;
    using Position = std::pair<uint32_t, uint32_t>;

    /// Reads the element; throws CException on bad input.
    static std::unique_ptr<ModMatrixManager> Create(const ActionNode& node, const ParamIdResolver& resolver,
                                                    IParamManager* manager, ActionRegistry& registry);

    /// amountOrder lists the user-side amounts in the order they were placed.
    ModMatrixManager(uint32_t rows, uint32_t columns, int32_t engineSources, int32_t engineDestinations,
                     ParamId firstEngineAmountId, ParamId firstGuiSrcId, ParamId firstGuiDestId,
                     IParamManager* manager, std::unordered_map<ParamId, Position> amountPositions,
                     std::unordered_map<uint32_t, ParamId> amountIds, std::vector<ParamId> amountOrder);
    ~ModMatrixManager() override;

    /// The engine amount of (source, destination); CException when out of range.
    ParamId GetEngineAmountParamId(uint32_t source, uint32_t destination) const;
    /// The selection a selector value makes among count entries.
    static Selection SelectionOf(float value, uint32_t count);

    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;
    /// The current preset changed: rebuilds the whole engine matrix.
    void CurrentPresetChanged() override { RebuildFromParameters(); }
    void PresetManagerChanged() override {}
    void RebuildFromParameters();

    const std::vector<Selection>& GetGuiSrcSelections() const { return mGuiSrcSelections; }
    const std::vector<Selection>& GetGuiDestSelections() const { return mGuiDestSelections; }
    const std::unordered_map<ParamId, Position>& GetAmountPositions() const { return mAmountPositions; }

private:
    void SetGuiSource(uint32_t row, float value);
    void SetGuiDestination(uint32_t column, float value);
    void UpdateEngineAmount(uint32_t row, uint32_t column);
    void SetEngineAmount(uint32_t source, uint32_t destination, float value);

    IParamManager* mParamManager;
    uint32_t mNbGuiDest;
    uint32_t mNbGuiSrc;
    int32_t mNbEngineSrc;
    int32_t mNbEngineDest;
    ParamId mFirstEngineAmountId;
    ParamId mFirstGuiSrcId;
    ParamId mFirstGuiDestId;
    std::vector<Selection> mGuiSrcSelections;
    std::vector<Selection> mGuiDestSelections;
    std::unordered_map<ParamId, Position> mAmountPositions;
    std::unordered_map<uint32_t, ParamId> mAmountIds;
    std::vector<ParamId> mAmountOrder;
    bool mReady = false;
};

} // namespace Quenmar::WrapperLib
