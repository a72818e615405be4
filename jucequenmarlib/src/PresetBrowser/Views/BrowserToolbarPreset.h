#pragma once

#include <string>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// The preset toolbar over the panel ("ToolbarPreset" in the GUI
/// description). The GUI builder keeps it after a build so the browser's
/// save and tutorial paths can reach it without a search by name.
class BrowserToolbarPreset : public DeclarativeUI::SmartComponent
{
public:
    explicit BrowserToolbarPreset(const std::string& name);
    ~BrowserToolbarPreset() override;
};

} // namespace Quenmar::JuceQuenmarLib
