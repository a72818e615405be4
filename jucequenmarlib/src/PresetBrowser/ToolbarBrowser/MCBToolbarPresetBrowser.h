#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MultiColumnBrowser/MCBToolbarBrowserModel.h"
#include "PresetBrowser/ToolbarBrowser/MCBControllerPresetSource.h"
#include "widgets/mcb/IMCBBrowser.h"

namespace Quenmar::JuceQuenmarLib
{

class IPresetManager;

/// The preset toolbar's multi-column browser ("MCBToolbarPresetBrowser"):
/// "All", "Filter" and one entry per preset type (or subtype) in the first
/// column, their presets in the second. Choosing a preset makes it the
/// current preset of the preset browser controller and keeps the
/// controller's filters in step. Message thread only.
class MCBToolbarPresetBrowser : public IMCBBrowser
{
public:
    MCBToolbarPresetBrowser(const std::string& name, Settings settings, const ParamListArgs& args,
                            IPresetManager& presetManager, std::vector<std::string> subtypeTypes);

    /// The creator of "MCBToolbarPresetBrowser"; the registry must hold the preset manager.
    static std::unique_ptr<MCBToolbarPresetBrowser> Create(const Node& node, const std::string& name,
                                                           DeclarativeUI::SShared& shared);

    MultiColumnBrowser::MCBToolbarBrowserModel& GetToolbarModel() const
    {
        return static_cast<MultiColumnBrowser::MCBToolbarBrowserModel&>(GetModel());
    }

private:
    MultiColumnBrowser::MCBControllerPresetSource mSource;
};

} // namespace Quenmar::JuceQuenmarLib
