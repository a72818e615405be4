#include "widgets/editors/EditorTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/editors/BasicCurveEditor.h"
#include "widgets/editors/FilePathFormatter.h"
#include "widgets/editors/NoteCurveEditor.h"
#include "widgets/editors/TimeRuler.h"
#include "widgets/editors/ZoomRuler.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"notecurveeditor", "NoteCurveEditor", FromRegistry<NoteCurveEditor>, 0},
    {"timeruler", "TimeRuler", FromRegistry<TimeRuler>, 0},
    {"zoomruler", "ZoomRuler", FromRegistry<ZoomRuler>, 0},
    {"basiccurveeditor", "BasicCurveEditor", FromRegistry<BasicCurveEditor>, 0},
};

const ActionTagRow kActionRows[] = {
    {"file-path-formatter", "FilePathFormatter", ActionFromRegistry<FilePathFormatter>},
};

} // namespace

TagSpans EditorTags()
{
    return {kComponentRows, kActionRows};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
