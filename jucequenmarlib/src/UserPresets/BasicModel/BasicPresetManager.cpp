#include "UserPresets/BasicModel/BasicPresetManager.h"

#include "UserPresets/BasicModel/BasicPresetParamWrapper.h"

#include <memory>

namespace Quenmar::JuceQuenmarLib
{

BasicPresetManager::BasicPresetManager()
{
    SetPresetParamWrapper(std::make_unique<BasicPresetParamWrapper>(this));
}

} // namespace Quenmar::JuceQuenmarLib
