#include "widgets/undo/UndoWidgetTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/undo/CopyBlockComponent.h"
#include "widgets/undo/UndoSystemDisplay.h"
#include "widgets/undo/UndoSystemDisplayList.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"copyblockcomp", "CopyBlockComponent", FromRegistry<CopyBlockComponent>, 0},
    {"undosystemdisplay", "UndoSystemDisplay", FromRegistry<UndoSystemDisplay>, 0},
    {"undosystemdisplaylist", "UndoSystemDisplayList", FromRegistry<UndoSystemDisplayList>, 0},
};

} // namespace

TagSpans UndoWidgetTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
