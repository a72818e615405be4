#include "widgets/cables/CableTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/cables/CableJacks.h"
#include "widgets/cables/CableManager.h"
#include "widgets/cables/EffectPedals.h"
#include "widgets/cables/ModuleManager.h"
#include "widgets/cables/Stomps.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"cableinput", "CableInput", FromRegistry<CableInput>, 0},
    {"cablemanager", "CableManager", FromRegistry<CableManager>, 0},
    {"cableoutput", "CableOutput", FromRegistry<CableOutput>, 0},
    {"effect-pedals", "EffectPedals", FromRegistry<EffectPedals>, 0},
    {"modulemanager", "ModuleManager", FromRegistry<ModuleManager>, 0},
    {"stackable_cableinput", "StackableCableInput", FromRegistry<StackableCableInput>, 0},
    {"stackable_cableoutput", "StackableCableOutput", FromRegistry<StackableCableOutput>, 0},
    {"stomp-cable", "StompCable", FromRegistry<StompCable>, 0},
    {"stomps", "Stomps", FromRegistry<Stomps>, 0},
};

} // namespace

TagSpans CableTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
