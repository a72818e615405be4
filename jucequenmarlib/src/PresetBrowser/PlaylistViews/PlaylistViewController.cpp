#include "PresetBrowser/PlaylistViews/PlaylistViewController.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"

namespace Quenmar::JuceQuenmarLib
{

std::optional<PlaylistController*> FindPlaylistController(DeclarativeUI::SShared& shared)
{
    IPresetManager* manager = shared.GetPresetManager();
    auto* browser =
        manager != nullptr ? dynamic_cast<PresetBrowserController*>(manager->GetPresetDatabase()) : nullptr;
    if (browser == nullptr)
        return std::nullopt;
    return dynamic_cast<PlaylistController*>(browser->GetPlaylistController());
}

} // namespace Quenmar::JuceQuenmarLib
