#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The value of one parameter as a whole number of a range, followed by a
/// blank and a unit ("10010 Hz"). Message thread only.
class ParamLabel : public DeclarativeUI::SmartComponent,
                   public DeclarativeUI::SmartViewOwner,
                   public DeclarativeUI::IViewControlled
{
public:
    ParamLabel(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
               std::string unit, int minimum, int maximum);

    /// The creator of "param-label".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// The text shown for a normalized value.
    static std::string FormatValue(float value, int minimum, int maximum, const std::string& unit);

    void UpdateViewFromModel(int paramId) override;

private:
    void Refresh();

    int mParamId;
    std::string mUnit;
    int mMinimum;
    int mMaximum;
};

} // namespace Quenmar::JuceQuenmarLib
