#include "widgets/pianoroll/PianoRollTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/pianoroll/FreePianoRoll.h"
#include "widgets/pianoroll/FreePianoRollRangeDisplay.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/envelopes/LoopableMultipointEnvelopEditor.h"
#include "widgets/pianoroll/FreeVelocityRoll.h"
#include "widgets/pianoroll/MsegRegenDrawingFeature.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

constexpr std::size_t kNotes = 1024;

const ComponentTagRow kComponentRows[] = {
    {"freepianoroll", "FreePianoRoll<1024>", FromRegistry<FreePianoRoll<kNotes>>, 0},
    {"freepianoroll-rangedisplay", "FreePianoRollRangeDisplay<1024>",
     FromRegistry<FreePianoRollRangeDisplay<kNotes>>, 0},
    {"freevelocityroll", "FreeVelocityRoll<1024>", FromRegistry<FreeVelocityRoll<kNotes>>, 0},
    {"mseg-regen-multisegment", "MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>",
     FromRegistry<MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>>, 0},
    {"mseg-regen-loopablemultisegment", "MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>",
     FromRegistry<MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>>, 0},
};

} // namespace

TagSpans PianoRollTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
