#include "widgets/slots/SlotTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/slots/DraggableSlot.h"
#include "widgets/slots/DraggableSlotContainer.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"draggable_slot", "DraggableSlot", FromRegistry<DraggableSlot>, 0},
    {"draggable_slot_container", "DraggableSlotContainer", FromRegistry<DraggableSlotContainer>, 0},
};

} // namespace

TagSpans SlotTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
