#pragma once

#include "aax/AAX_Midi.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace Quenmar::AAXShim
{

class CVST3Loader;
class ControllerQueue;

/// Turns the AAX MIDI of one buffer into what a VST3 processor expects: notes
/// and polyphonic pressure as events, controllers, channel aftertouch and
/// pitch bend as changes of the parameters the plug-in maps them to, and
/// program changes as changes of the channel's program-change parameter.
/// Mapped values also go to the controller queue, for the editor.
///
/// Render thread: allocates nothing, takes no lock, logs nothing.
class CHandleMidi
{
public:
    /// Nothing when the node is absent; notes are dropped without an event list.
    static void PushInputMidiEvents(AAX_IMIDINode* node, Steinberg::Vst::IEventList* events,
                                    Steinberg::Vst::IParameterChanges& changes, CVST3Loader& loader,
                                    ControllerQueue& controllerQueue);
};

} // namespace Quenmar::AAXShim
