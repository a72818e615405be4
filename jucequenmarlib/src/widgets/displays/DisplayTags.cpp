#include "widgets/displays/DisplayTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/displays/CircularBandsViewer.h"
#include "widgets/displays/ClusterCombFilterScreens.h"
#include "widgets/displays/EQSpectrum.h"
#include "widgets/displays/CopyIcon.h"
#include "widgets/displays/EnvFollowerVisualizer.h"
#include "widgets/displays/FeedbackTracer.h"
#include "widgets/displays/FormantPhaserFilterScreens.h"
#include "widgets/displays/Histogram.h"
#include "widgets/displays/Led.h"
#include "widgets/displays/LiveClock.h"
#include "widgets/displays/LoFiFilterScreen.h"
#include "widgets/displays/MultiBandEQ.h"
#include "widgets/displays/MultiModeBiquadScreen.h"
#include "widgets/displays/ParamLabel.h"
#include "widgets/displays/ParamTextDisplay.h"
#include "widgets/displays/ReverbScreen.h"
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
    {"eq_spectrum", "EQSpectrum", FromRegistry<EQSpectrum>, 0},
    {"feedbacktracer", "FeedbackTracer", FromRegistry<FeedbackTracer>, 0},
    {"filterscreen_cluster", "ClusterFilterScreen", FromRegistry<ClusterFilterScreen>, 0},
    {"filterscreen_comb", "CombFilterScreen", FromRegistry<CombFilterScreen>, 0},
    {"filterscreen_formant", "FormantFilterScreen", FromRegistry<FormantFilterScreen>, 0},
    {"filterscreen_lofi", "LoFiFilterScreen", FromRegistry<LoFiFilterScreen>, 0},
    {"filterscreen_multimode", "MultiModeBiquadScreen", FromRegistry<MultiModeBiquadScreen>, 0},
    {"filterscreen_ovalis", "OvalisFilterScreen", FromRegistry<OvalisFilterScreen>, 0},
    {"filterscreen_phaser", "PhaserFilterScreen", FromRegistry<PhaserFilterScreen>, 0},
    {"filterscreen_surgeon", "SurgeonFilterScreen", FromRegistry<SurgeonFilterScreen>, 0},
    {"filterscreen_zeta20", "Zeta20FilterScreen", FromRegistry<Zeta20FilterScreen>, 0},
    {"multibandeq", "MultiBandEQ", FromRegistry<MultiBandEQ>, kClearsChildren},
    {"copyicon", "CopyIcon", FromRegistry<CopyIcon>, 0},
    {"histogram", "Histogram", FromRegistry<Histogram>, 0},
    {"reverb-screen", "ReverbScreen", FromRegistry<ReverbScreen>, 0},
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
