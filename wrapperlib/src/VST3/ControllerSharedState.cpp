#include "wrapperlib/src/VST3/ControllerSharedState.h"

#include "Preset/PresetManager.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/IEngineHost.h"

namespace Quenmar::WrapperLib
{

ControllerSharedState::ControllerSharedState(const ControllerPeers& peers) : ControllerPeers(peers) {}

ControllerSharedState::~ControllerSharedState() = default;

} // namespace Quenmar::WrapperLib
