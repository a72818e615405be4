#include "widgets/undo/UndoWidgetTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/undo/CopyBlockComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"copyblockcomp", "CopyBlockComponent", FromRegistry<CopyBlockComponent>, 0},
    {"undosystemdisplay", "UndoSystemDisplay", nullptr, 0},
    {"undosystemdisplaylist", "UndoSystemDisplayList", nullptr, 0},
};

} // namespace

TagSpans UndoWidgetTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
