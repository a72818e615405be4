#pragma once

#include <string>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// The preset browser's search field ("searchbar" in the GUI description),
/// kept by the GUI builder after a build beside the preset toolbar.
class SmartSearchBarPresetBrowser : public DeclarativeUI::SmartComponent
{
public:
    explicit SmartSearchBarPresetBrowser(const std::string& name);
    ~SmartSearchBarPresetBrowser() override;
};

} // namespace Quenmar::JuceQuenmarLib
