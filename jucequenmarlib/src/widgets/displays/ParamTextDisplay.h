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

/// The current text of one parameter in the component's text ("paramtext"):
/// a data parameter's bytes read as text, any other parameter's value text.
/// Message thread only.
class ParamTextDisplay : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::SmartViewOwner,
                         public DeclarativeUI::IViewControlled
{
public:
    ParamTextDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     int paramId);

    /// The creator of "paramtext".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(int paramId) override;
};

} // namespace Quenmar::JuceQuenmarLib
