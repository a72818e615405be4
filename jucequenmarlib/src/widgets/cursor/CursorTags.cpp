#include "widgets/cursor/CursorTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/cursor/Cursor.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"cursor", "Cursor", FromRegistry<Cursor>, 0},
};

} // namespace

TagSpans CursorTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
