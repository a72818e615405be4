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
// The regeneration editors are known to existing GUI descriptions only by
// these tag hashes; our readable tags name the same rows.
constexpr std::uint64_t kMsegRegenMultisegmentHash = 0x3259FD741BEAF1ECu;
constexpr std::uint64_t kMsegRegenLoopableMultisegmentHash = 0xFC44418AFF73A1BAu;

const ComponentTagRow kComponentRows[] = {
    {"freepianoroll", "FreePianoRoll<1024>", FromRegistry<FreePianoRoll<kNotes>>, 0},
    {"freepianoroll-rangedisplay", "FreePianoRollRangeDisplay<1024>",
     FromRegistry<FreePianoRollRangeDisplay<kNotes>>, 0},
    {"freevelocityroll", "FreeVelocityRoll<1024>", FromRegistry<FreeVelocityRoll<kNotes>>, 0},
    {"mseg-regen-multisegment", "MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>",
     FromRegistry<MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>>, 0, kMsegRegenMultisegmentHash},
    {"mseg-regen-loopablemultisegment", "MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>",
     FromRegistry<MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>>, 0,
     kMsegRegenLoopableMultisegmentHash},
};

} // namespace

TagSpans PianoRollTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
