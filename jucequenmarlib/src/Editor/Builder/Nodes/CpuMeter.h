#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The processor load as a whole percentage ("cpumeter"): the bound
/// parameter's value (0 to 1) times 100, truncated, followed by "%". It
/// repaints only when the shown number changes. Message thread only.
class CpuMeter : public SmartComponent, public SmartViewOwner, public IViewControlled
{
public:
    CpuMeter(const std::string& name, IParameterControllerGenerator* generator, int paramId);

    /// The creator of "cpumeter": the parameter under "param".
    static std::unique_ptr<SmartComponent> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                  SShared& shared);

    void UpdateViewFromModel(int paramId) override;
    void PaintBackground(juce::Graphics& g) override;

private:
    /// The percentage on show; -1 before the first value.
    int mShownPercent = -1;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
