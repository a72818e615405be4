#pragma once

#include "DeclarativeCore/IParameterController.h"

namespace Quenmar::JuceQuenmarLib
{

/// A widget's parameter in the developer tools: every answer comes from the
/// stand-alone table (BasicParametersDescriptors), so widgets build without
/// a plug-in. Message thread only.
class BasicParameterController : public DeclarativeUI::IParameterController
{
public:
    BasicParameterController(int paramId, DeclarativeUI::IViewControlled* view);
    ~BasicParameterController() override;

    /// Serves another parameter (the view moves to its record).
    void Retarget(int paramId);

    float GetValue() const override;
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override;
    std::string GetDataValueAsString() const override;
    bool IsValid() const override;
    bool IsDiscrete() const override;
    int GetNbValues() const override;
    float GetDisplayValue() const override;
    float GetDefaultValue() const override;
    const std::string& GetName() const override;
    const std::string& GetTitle() const override;
    std::string GetValueText() const override;
    const std::string& GetDescription() const override;
    const std::vector<std::string>& GetTextArray() const override;
    const MappingTools::IPotardMapping* GetMapping() const override;
    const MappingTools::RangedPotardMapping* GetRangedMapping() const override;
    bool IsData() const override;
    int GetDataSize() const override;
    int GetIntProperty() const override;
    std::string GetUnit() const override;
    bool BeginEdit() override { return false; }
    bool EndEdit() override { return false; }
    bool SelectForAssignment(bool release, bool notify) override;
    void SetValue(float value, bool refresh) override;
    void SetDataValue(const std::vector<std::uint8_t>& block, bool refresh) override;

private:
    unsigned Id() const { return static_cast<unsigned>(GetParamId()); }

    /// Set while the view is asked for its own value text: a view without
    /// one asks this controller back, which then answers as without a view.
    mutable bool mAskingView = false;
};

} // namespace Quenmar::JuceQuenmarLib
