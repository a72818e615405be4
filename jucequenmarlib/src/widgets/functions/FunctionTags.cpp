#include "widgets/functions/FunctionTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/functions/ParamDataFunctionEditor.h"
#include "widgets/functions/RhythmicPatternEditor.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"paramdata-functioneditor", "ParamDataFunctionEditor", FromRegistry<ParamDataFunctionEditor>, 0},
    {"rhythmic-pattern-editor", "RhythmicPatternEditor", FromRegistry<RhythmicPatternEditor>, 0},
};

} // namespace

TagSpans FunctionTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
