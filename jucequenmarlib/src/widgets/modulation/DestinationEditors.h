#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/modulation/DestinationEditorBase.h"
#include "widgets/modulation/ModulationSlotsParamController.h"

namespace Quenmar::JuceQuenmarLib
{

/// The destination editor of the slot layout ("destination-editor-with-slots").
class DestinationEditorWithSlots : public DestinationEditorBase,
                                   public DeclarativeUI::SmartViewOwner,
                                   public ModulationSlotsParamController
{
public:
    DestinationEditorWithSlots(const rapidxml::xml_node<>& node, const std::string& name,
                               DeclarativeUI::SShared& shared, const std::vector<int>& ids,
                               const std::vector<std::string>& titles);

    std::vector<DestinationEntry> GetModulatedDestinations(int source) override;
    int GetSourceActivationParam(int source) override;
    void UpdateViewFromModel(int) override {}
};

/// The parameter binding of the matrix layout as the destination editor
/// reads it: per-pair roles at first + s + sources × d and single roles.
class ModulationMatrixParamController : public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Role : std::size_t
    {
        kFirstAmount = 0,
        kFirstActivated,
        kFirstCurve,
        kFirstSourceActivated,
        kFirstMinRange,
        kFirstMaxRange,
        kDestNames,
        kPresetLoading,
        kParamGetter,
    };
    static const std::vector<std::string>& RoleNames();

    ModulationMatrixParamController(DeclarativeUI::IViewOwner* owner, const std::vector<int>& ids,
                                    const std::vector<std::string>& titles,
                                    DeclarativeUI::IParameterControllerGenerator* generator);

    void SetMatrixSize(unsigned int destinations, unsigned int sources)
    {
        mDestinations = destinations;
        mSources = sources;
    }
    int RoleId(Role role) const { return GetParamList().at(role); }
    /// -1 when the role is unbound or an index is out of range (logged).
    int GetPairParamId(Role role, int source, int destination) const;
    /// The value of a parameter read through the spare entry.
    float ReadThroughGetter(int paramId);

private:
    unsigned int mDestinations = 0;
    unsigned int mSources = 0;
};

/// The destination editor of the matrix layout ("destination-editor-with-matrix").
class DestinationEditorWithMatrix : public DestinationEditorBase,
                                    public DeclarativeUI::SmartViewOwner,
                                    public ModulationMatrixParamController
{
public:
    DestinationEditorWithMatrix(const rapidxml::xml_node<>& node, const std::string& name,
                                DeclarativeUI::SShared& shared, const std::vector<int>& ids,
                                const std::vector<std::string>& titles);

    std::vector<DestinationEntry> GetModulatedDestinations(int source) override;
    int GetSourceActivationParam(int source) override;
    void UpdateViewFromModel(int) override {}
    const std::vector<std::uint8_t>& GetHiddenFlags() const { return mHidden; }

private:
    std::vector<std::uint8_t> mHidden;
};

} // namespace Quenmar::JuceQuenmarLib
