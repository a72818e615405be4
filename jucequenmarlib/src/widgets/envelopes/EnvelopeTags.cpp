#include "widgets/envelopes/EnvelopeTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/envelopes/ADSREnvelope.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/envelopes/EnvelopeEditor.h"
#include "widgets/envelopes/EnvelopeMixer.h"
#include "widgets/envelopes/LoopableMultipointEnvelopEditor.h"
#include "widgets/envelopes/StepSequencer.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;
using namespace ComponentTagFlags;

const ComponentTagRow kComponentRows[] = {
    {"loopablemultisegment", "LoopableMultipointEnvelopEditor", FromRegistry<LoopableMultipointEnvelopEditor>,
     0},
    {"step-sequencer", "StepSequencer", FromRegistry<StepSequencer>, 0},
    {"adsrenvelope", "ADSREnvelope", FromRegistry<ADSREnvelope>, 0},
    {"envelopeeditor", "EnvelopeEditor", FromRegistry<EnvelopeEditor>, kClearsChildren},
    {"envelopemixer", "EnvelopeMixer", FromRegistry<EnvelopeMixer>, 0},
    {"multisegment", "BasicMultiPointEnvelopEditor", FromRegistry<BasicMultiPointEnvelopEditor>, 0},
};

} // namespace

TagSpans EnvelopeTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
