#include "widgets/steproll/StepRollTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/steproll/PianoRoll.h"
#include "widgets/steproll/PianoRuler.h"
#include "widgets/steproll/VelocityRollWithFloatParams.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"pianoroll", "PianoRoll", FromRegistry<PianoRoll>, 0},
    {"pianoruler", "PianoRuler", FromRegistry<PianoRuler>, 0},
    {"velocityroll", "VelocityRollWithFloatParams", FromRegistry<VelocityRollWithFloatParams>, 0},
};

} // namespace

TagSpans StepRollTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
