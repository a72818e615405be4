#include "widgets/scopes/ScopeTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/scopes/GLAnimatedImage.h"
#include "widgets/scopes/ModulationCurve.h"
#include "widgets/scopes/OpenGLSlider.h"
#include "widgets/scopes/Oscilloscope.h"
#include "widgets/scopes/PartialSelector.h"
#include "widgets/scopes/Ribbon.h"
#include "widgets/scopes/TranceGateSequencerEditor.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;
using namespace ComponentTagFlags;

const ComponentTagRow kComponentRows[] = {
    {"glanimatedimage", "GLAnimatedImage", FromRegistry<GLAnimatedImage>, 0},
    {"modulation-curve", "ModulationCurve", FromRegistry<ModulationCurve>, kClearsChildren},
    {"opengl_knob", "OpenGLSlider", FromRegistry<OpenGLSlider>, kClearsChildren},
    {"opengl_oscilloscope", "OpenGLOscilloscope", FromRegistry<OpenGLOscilloscope>, 0},
    {"oscilloscope", "Oscilloscope", FromRegistry<Oscilloscope>, 0},
    {"partialselector", "PartialSelector", FromRegistry<PartialSelector>, 0},
    {"ribbon", "Ribbon", FromRegistry<Ribbon>, 0},
    {"trance-gate-sequencer-editor", "TranceGateSequencerEditor", FromRegistry<TranceGateSequencerEditor>, 0},
};

} // namespace

TagSpans ScopeTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
