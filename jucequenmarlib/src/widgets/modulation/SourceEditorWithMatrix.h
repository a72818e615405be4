#pragma once

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/modulation/ModulationRoutes.h"
#include "widgets/modulation/SourceEditorBase.h"

namespace Quenmar::JuceQuenmarLib
{

/// The source editor of the matrix layout ("source-editor-with-matrix"):
/// one amount, activation, sidechain source, sidechain amount and sidechain
/// activation per (source, destination) pair, the pair (s, d) at first + s
/// + sources × d. With routes (ModulationRoutes: "mod-source-cables" and
/// "mod-inputs") a pair is instead the destination input whose cable carries
/// the source, and its amount that input's own (0 for none). It stays closed
/// while a source or destination is selected on the panel. Message thread only.
class SourceEditorWithMatrix : public SourceEditorBase,
                               public DeclarativeUI::SmartViewOwner,
                               public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Role : std::size_t
    {
        kFirstAmount = 0,
        kFirstActivated,
        kFirstSidechain,
        kFirstSidechainAmount,
        kFirstSidechainActivated,
        kCurrentModSrc,
        kCurrentModDest,
        kParamGetter,
    };
    static constexpr float kSidechainAmount = 0.75f;
    /// The input amount a dropped routed source starts with.
    static constexpr float kRoutedTentativeAmount = 0.5f;

    SourceEditorWithMatrix(const rapidxml::xml_node<>& node, const std::string& name,
                           DeclarativeUI::SShared& shared, const std::vector<int>& ids,
                           const std::vector<std::string>& titles);

    /// The parameter of a role for (source, destination); -1 when unbound or out of range (logged).
    int PairId(Role role, int source, int destination) const;
    bool IsSuppressed() const { return suppressed; }
    const ModulationRoutes& GetRoutes() const { return mRoutes; }

    std::vector<ModulationAssignment> GetAssignedSources(int destination) override;
    bool IsActivated(int source, int destination) override;
    bool IsSidechainActivated(int source, int destination) override;
    std::optional<int> AssignSource(int source, int destination) override;
    std::optional<int> AssignSidechain(int source, int destination, int sidechainSource) override;
    void ResetAmount(int amountId) override;
    void ClearParam(int paramId) override;
    void CleanUpSidechain(int source, int destination) override;
    void UpdateViewFromModel(int paramId) override;

private:
    int RoleId(Role role) const { return GetParamList().at(role); }
    /// The amount parameter of (source, destination), routed or in the matrix block.
    int AmountId(int source, int destination);
    float NeutralAmount() const
    {
        return mRoutes.IsEmpty() ? kNeutralAmount : ModulationRoutes::kNeutralAmount;
    }
    /// The value of a parameter read through the spare entry; 0 for -1.
    float Read(int paramId);
    int ReadStep(int paramId);
    /// Every write is a musician's edit (a drop, a removal): one host gesture
    /// per parameter, begin, the value, end.
    void Write(int paramId, float value);

    ModulationRoutes mRoutes;
};

} // namespace Quenmar::JuceQuenmarLib
