#include "widgets/displays/DisplayTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/displays/CircularBandsViewer.h"
#include "widgets/displays/CopyIcon.h"
#include "widgets/displays/EnvFollowerVisualizer.h"
#include "widgets/displays/Histogram.h"
#include "widgets/displays/Led.h"
#include "widgets/displays/LiveClock.h"
#include "widgets/displays/MultiModeBiquadScreen.h"
#include "widgets/displays/ParamLabel.h"
#include "widgets/displays/ParamTextDisplay.h"
#include "widgets/displays/VelocityViewer.h"
#include "widgets/displays/Spinner.h"
#include "widgets/displays/TwoPoleFilterScreens.h"
#include "widgets/displays/VelmoraWaveDrawer.h"
#include "widgets/displays/WaveformDisplay.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;
using namespace ComponentTagFlags;

const ComponentTagRow kComponentRows[] = {
    {"param-label", "ParamLabel", FromRegistry<ParamLabel>, 0},
    {"spinner", "Spinner", FromRegistry<Spinner>, 0},
    {"velmora-wavedrawer", "VelmoraWaveDrawer", FromRegistry<VelmoraWaveDrawer>, 0},
    {"waveformdisplay", "WaveformDisplay", FromRegistry<WaveformDisplay>, 0},
    {"circular-bands-view", "CircularBandsViewer", FromRegistry<CircularBandsViewer>, 0},
    {"env-follower-visualizer", "EnvFollowerVisualizer", FromRegistry<EnvFollowerVisualizer>, 0},
    {"eq_spectrum", "EQSpectrum", nullptr, 0},
    {"feedbacktracer", "FeedbackTracer", nullptr, 0},
    {"filterscreen_cluster", "ClusterFilterScreen", nullptr, 0},
    {"filterscreen_comb", "CombFilterScreen", nullptr, 0},
    {"filterscreen_formant", "FormantFilterScreen", nullptr, 0},
    {"filterscreen_lofi", "LoFiFilterScreen", nullptr, 0},
    {"filterscreen_multimode", "MultiModeBiquadScreen", FromRegistry<MultiModeBiquadScreen>, 0},
    {"filterscreen_ovalis", "OvalisFilterScreen", FromRegistry<OvalisFilterScreen>, 0},
    {"filterscreen_phaser", "PhaserFilterScreen", nullptr, 0},
    {"filterscreen_surgeon", "SurgeonFilterScreen", FromRegistry<SurgeonFilterScreen>, 0},
    {"filterscreen_zeta20", "Zeta20FilterScreen", FromRegistry<Zeta20FilterScreen>, 0},
    {"multibandeq", "MultiBandEQ", nullptr, kClearsChildren},
    {"copyicon", "CopyIcon", FromRegistry<CopyIcon>, 0},
    {"glanimatedimage", "GLAnimatedImage", nullptr, 0},
    {"histogram", "Histogram", FromRegistry<Histogram>, 0},
    {"opengl_oscilloscope", "OpenGLOscilloscope", nullptr, 0},
    {"oscilloscope", "Oscilloscope", nullptr, 0},
    {"reverb-screen", "ReverbScreen", nullptr, 0},
    {"led", "Led", FromRegistry<Led>, 0},
    {"liveclock", "LiveClock", FromRegistry<LiveClock>, 0},
    {"paramtext", "ParamTextDisplay", FromRegistry<ParamTextDisplay>, 0},
    {"velocityviewer", "VelocityViewer", Named<VelocityViewer>, 0},
};

} // namespace

TagSpans DisplayTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
