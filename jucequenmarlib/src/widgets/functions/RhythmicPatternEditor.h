#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

class Button;

/// A step pattern of up to 16 on/off steps with a selectable length, kept in
/// one data parameter ("pattern": the length byte, then one byte a step). Its
/// toggle-button children are the steps: the editor keeps their states and
/// the parameter in step and enables only the steps inside the length, which
/// the discrete "length" parameter chooses among its value names.
/// Message thread only.
class RhythmicPatternEditor : public DeclarativeUI::SmartComponent,
                              public DeclarativeUI::SmartViewOwner,
                              public DeclarativeUI::IViewControlledWithParamList,
                              public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr std::size_t kMaxSteps = 16;
    static constexpr std::size_t kRecordBytes = 1 + kMaxSteps;
    /// Role positions.
    static constexpr std::size_t kPattern = 0;
    static constexpr std::size_t kLength = 1;

    using Record = std::array<std::uint8_t, kRecordBytes>;

    RhythmicPatternEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                          const std::vector<int>& ids, const std::vector<std::string>& titles);
    ~RhythmicPatternEditor() override;

    static std::unique_ptr<SmartComponent> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;

    const Record& GetRecord() const { return mRecord; }
    const std::vector<std::uint8_t>& GetAllowedLengths() const { return mAllowedLengths; }
    std::size_t GetStepCount() const { return mSteps.size(); }

private:
    void CollectSteps(juce::Component& parent);
    /// Writes the record: as one host edit gesture for a click on a step,
    /// plainly when it follows a change of the length parameter.
    void WriteRecord(bool asGesture);
    /// The stored pattern into the record and the step buttons.
    void ReadPattern();
    void ApplyPattern();
    void ApplyLength();
    /// Only the steps inside the record's length take clicks.
    void EnableStepsWithinLength();

    Record mRecord{};
    std::vector<Button*> mSteps;
    std::vector<std::uint8_t> mAllowedLengths;
};

} // namespace Quenmar::JuceQuenmarLib
