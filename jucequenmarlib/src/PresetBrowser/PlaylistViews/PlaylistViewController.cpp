#include "PresetBrowser/PlaylistViews/PlaylistViewController.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"

namespace Quenmar::JuceQuenmarLib
{

PresetBrowserController* FindPresetBrowserController(const DeclarativeUI::SShared& shared)
{
    IPresetManager* manager = shared.GetPresetManager();
    return manager != nullptr ? dynamic_cast<PresetBrowserController*>(manager->GetPresetDatabase())
                              : nullptr;
}

std::optional<PlaylistController*> FindPlaylistController(DeclarativeUI::SShared& shared)
{
    PresetBrowserController* browser = FindPresetBrowserController(shared);
    if (browser == nullptr)
        return std::nullopt;
    return dynamic_cast<PlaylistController*>(browser->GetPlaylistController());
}

} // namespace Quenmar::JuceQuenmarLib
