#include "SoundStore/Views/StoreViewController.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/PresetManager.h"
#include "SoundStore/SoundStoreController.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

SoundStoreController& RequireStoreController(DeclarativeUI::SShared& shared, const std::string& view)
{
    auto* manager = dynamic_cast<PresetManager*>(shared.GetPresetManager());
    auto* store = manager != nullptr
                      ? dynamic_cast<SoundStoreController*>(manager->GetPresetBrowserController())
                      : nullptr;
    if (store == nullptr)
        throw CException("Can't use " + view + " if there's no SoundStoreController !", __FILE__, __LINE__);
    return *store;
}

} // namespace Quenmar::JuceQuenmarLib
