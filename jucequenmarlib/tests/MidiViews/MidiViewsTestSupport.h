#pragma once

// Fixtures of the MIDI view tests: a front end in miniature (learn state,
// parameter names, an assignment-notice parameter whose writes are kept), a
// parameter model whose controllers have names, prefixes and units, and a
// preset manager that lists the parameters of part 0.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../Midi/MidiTestSupport.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/IParameterControllerGenerator.h"
#include "Midi/MidiAssignmentNotice.h"
#include "Preset/IPresetManager.h"
#include "../Preset/QuietPresetManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

/// The id of the data parameter that announces assignments.
constexpr int kNoticeParamId = 9000;

struct ViewParameter
{
    std::string name;
    std::string prefix;
    std::string unit;
    bool assignable = true;
    std::vector<MidiAssignmentNotice> notices;
};

class ViewController : public DeclarativeUI::IParameterController
{
public:
    ViewController(int id, ViewParameter& parameter)
        : IParameterController(id, nullptr), mParameter(parameter)
    {
    }
    float GetValue() const override { return 0.0f; }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override { return {nullptr, 0}; }
    bool IsValid() const override { return true; }
    bool IsDiscrete() const override { return false; }
    int GetNbValues() const override { return 0; }
    float GetDisplayValue() const override { return 0.0f; }
    float GetDefaultValue() const override { return 0.0f; }
    const std::string& GetName() const override { return mParameter.name; }
    const std::string& GetTitle() const override { return mParameter.name; }
    std::string GetValueText() const override { return {}; }
    const std::string& GetDescription() const override { return mParameter.name; }
    const std::vector<std::string>& GetTextArray() const override { return mNoItems; }
    const MappingTools::IPotardMapping* GetMapping() const override { return nullptr; }
    bool IsData() const override { return GetParamId() == kNoticeParamId; }
    int GetDataSize() const override { return IsData() ? 24 : 0; }
    std::string GetUnit() const override { return mParameter.unit; }
    std::string GetPrefix() const override { return mParameter.prefix; }
    bool IsMidiAssignable() const override { return mParameter.assignable; }
    bool BeginEdit() override { return true; }
    bool EndEdit() override { return true; }
    bool SelectForAssignment(bool, bool) override { return false; }
    void SetValue(float, bool) override {}
    void SetDataValue(const std::vector<std::uint8_t>& block, bool) override
    {
        MidiAssignmentNotice::Bytes bytes{};
        std::copy_n(block.begin(), std::min(block.size(), bytes.size()), bytes.begin());
        mParameter.notices.push_back(MidiAssignmentNotice::Decode(bytes));
    }

private:
    ViewParameter& mParameter;
    const std::vector<std::string> mNoItems;
};

class ViewGenerator : public DeclarativeUI::IParameterControllerGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled*) override
    {
        ViewParameter& parameter = mParameters[id];
        if (parameter.name.empty())
            parameter.name = "Param " + std::to_string(id);
        return std::make_unique<ViewController>(id, parameter);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }
    std::vector<MidiAssignmentNotice>& Notices() { return mParameters[kNoticeParamId].notices; }

    std::map<int, ViewParameter> mParameters;
};

/// The front end's answers, with the notice parameter.
class ViewAssignmentManager : public MidiTest::TestAssignmentManager
{
public:
    int32_t GetAssignmentNotificationParamId() const override { return kNoticeParamId; }
    /// Makes a user configuration current with one CC slot per (param, controller, channel).
    void UseAssignments(const std::string& name, const std::vector<std::array<int32_t, 3>>& slots)
    {
        MidiAssignmentConfig config = MidiTest::NamedConfig(name);
        for (const auto& [param, cc, channel] : slots)
            config.AssignCC(cc, channel, param, false, false);
        UseConfig(config);
    }
};

class ViewPresetManager : public Testing::QuietPresetManager
{
public:
    std::vector<IPresetParamWrapper::ParamId> GetParamIds(unsigned part) override
    {
        return part == 0 ? mIds : std::vector<IPresetParamWrapper::ParamId>();
    }
    std::vector<IPresetParamWrapper::ParamId> mIds;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
