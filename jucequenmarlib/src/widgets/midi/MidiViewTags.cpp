#include "widgets/midi/MidiViewTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/midi/MidiAssignmentResultList.h"
#include "widgets/midi/QuenmarToolbarMidiConfig.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

/// The MIDI configuration toolbar belongs to the main slot's GUI; the other
/// slots get a plain component in its place.
std::unique_ptr<SmartComponent> MidiConfigToolbar(const ComponentCreation& creation)
{
    if (IsSecondarySlot(creation))
        return Plain(creation);
    return QuenmarToolbarMidiConfig::Create(creation.mElement, creation.mName,
                                            creation.mContext.GetRegistry());
}

const ComponentTagRow kComponentRows[] = {
    {"midiassignmentresultlist", "MidiAssignmentResultList", FromRegistry<MidiAssignmentResultList>, 0},
    {"midiassignmentresultlistheader", "MidiAssignmentResultListHeader",
     FromRegistry<MidiAssignmentResultListHeader>, 0},
    {"toolbar_midiconfig", "QuenmarToolbarMidiConfig", MidiConfigToolbar, 0},
};

} // namespace

TagSpans MidiViewTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
