#include "widgets/highlight/HighlightTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/highlight/HighlightContainer.h"
#include "widgets/highlight/HighlightOverlay.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"highlight_overlay", "HighlightOverlay", FromRegistry<HighlightOverlay>, 0},
    {"highlightcontainer", "HighlightContainer", FromRegistry<HighlightContainer>, 0},
};

} // namespace

TagSpans HighlightTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
