#pragma once

#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/modulation/ModulationSlotsParamController.h"
#include "widgets/modulation/SourceEditorBase.h"

namespace Quenmar::JuceQuenmarLib
{

/// The source editor of the slot layout ("source-editor-with-slots"): each
/// destination has `src-limit` slots of a source selector and an amount; no
/// sidechains. Message thread only.
class SourceEditorWithSlots : public SourceEditorBase,
                              public DeclarativeUI::SmartViewOwner,
                              public ModulationSlotsParamController
{
public:
    SourceEditorWithSlots(const rapidxml::xml_node<>& node, const std::string& name,
                          DeclarativeUI::SShared& shared, const std::vector<int>& ids,
                          const std::vector<std::string>& titles);

    std::vector<ModulationAssignment> GetAssignedSources(int destination) override;
    std::optional<int> AssignSource(int source, int destination) override;
    std::optional<int> AssignSidechain(int, int, int) override { return std::nullopt; }
    void ResetAmount(int amountId) override;
    void ClearParam(int) override {}
    void CleanUpSidechain(int, int) override {}
    void UpdateViewFromModel(int) override {}
};

} // namespace Quenmar::JuceQuenmarLib
