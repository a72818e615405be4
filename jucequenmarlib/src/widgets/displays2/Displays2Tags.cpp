#include "widgets/displays2/Displays2Tags.h"

#include "DeclarativeCore/SharedComponentMakers.h"
#include "DeclarativeUI/TagCreators.h"
#include "widgets/displays2/CurveEditor.h"
#include "widgets/displays2/CurveSmallView.h"
#include "widgets/displays2/EnvelopeShapeScreen.h"
#include "widgets/displays2/GraduationComponent.h"
#include "widgets/displays2/HighlightMenu.h"
#include "widgets/displays2/LfoShapeScreen.h"
#include "widgets/displays2/MatrixLine.h"
#include "widgets/displays2/Shadower.h"
#include "widgets/displays2/SyncedTimeRuler.h"
#include "widgets/displays2/TooltipComponent.h"
#include "widgets/displays2/VocalFilterComponentXY.h"
#include "widgets/displays2/XYPad.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"curve-editor", "CurveEditor", FromRegistry<CurveEditor>, 0},
    {"curve-small-view", "CurveSmallView", FromRegistry<CurveSmallView>, 0},
    {"distortion-screen", "DistortionScreen", FromRegistry<DistortionScreen>, 0},
    {"glower", "Glower", FromRegistry<Glower>, 0},
    {"grainshapescreen", "GrainShapeScreen", FromRegistry<GrainShapeScreen>, 0},
    {"graduation", "GraduationComponent", FromRegistry<GraduationComponent>, 0},
    {"highlightmenu", "HighlightMenu", FromRegistry<HighlightMenu>, 0},
    {"lfoscreen", "LfoShapeScreen", FromRegistry<LfoShapeScreen>, 0},
    {"matrixhighlight", "MatrixHighlight", FromRegistry<MatrixHighlight>, 0},
    {"matrixline", "MatrixLine", FromRegistry<MatrixLine>, 0},
    {"shadower", "Shadower", FromRegistry<Shadower>, 0},
    {"syncedtimeruler", "SyncedTimeRuler", FromRegistry<SyncedTimeRuler>, 0},
    {"trancegateshapescreen", "TranceGateShapeScreen", FromRegistry<TranceGateShapeScreen>, 0},
    {"vocalfilter", "VocalFilterComponentXY", FromRegistry<VocalFilterComponentXY>, 0},
    {"xypad", "XYPad", FromRegistry<XYPad>, 0},
    {"xyparameterpin", "XYParameterPin", FromRegistry<XYParameterPin>, 0},
};

std::unique_ptr<ITooltipOverlay> TooltipOverlay(const std::string& name)
{
    return std::make_unique<TooltipComponent>(name);
}

// Constant, so that no table can be composed before it is filled in; the
// message manager that is handed the bubble comes with the panels.
constexpr SharedComponentMakers kSharedComponents{nullptr, nullptr, nullptr,       nullptr,
                                                  nullptr, nullptr, TooltipOverlay};

} // namespace

TagSpans Displays2Tags()
{
    return {kComponentRows, {}, nullptr, &kSharedComponents};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
