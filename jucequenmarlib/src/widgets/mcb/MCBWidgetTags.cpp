#include "widgets/mcb/MCBWidgetTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/mcb/MCBBrowserItem.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"MCBBrowsertextitem", "MCBBrowserItem", FromRegistry<MCBBrowserItem>, 0},
};

} // namespace

TagSpans MCBWidgetTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
