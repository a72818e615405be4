#pragma once

#include <string>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// The list of preset tags beside the preset toolbar ("Tags List" in the GUI
/// description), kept by the GUI builder after a build.
class TagsListComponent : public DeclarativeUI::SmartComponent
{
public:
    explicit TagsListComponent(const std::string& name);
    ~TagsListComponent() override;
};

} // namespace Quenmar::JuceQuenmarLib
