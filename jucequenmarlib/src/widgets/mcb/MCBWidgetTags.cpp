#include "widgets/mcb/MCBWidgetTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/mcb/MCBBrowserItem.h"
#include "widgets/mcb/MCBBrowserListContainer.h"
#include "widgets/mcb/MCBDispatcher.h"
#include "widgets/mcb/MCBFileBrowser.h"
#include "widgets/mcb/MCBSeparator.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"MCBBrowserlistcontainer", "MCBBrowserListContainer", FromRegistry<MCBBrowserListContainer>, 0},
    {"MCBBrowsertextitem", "MCBBrowserItem", FromRegistry<MCBBrowserItem>, 0},
    {"MCBDispatcher", "MCBDispatcher", FromRegistry<MCBDispatcher>, 0},
    {"MCBFileBrowser", "MCBFileBrowser", FromRegistry<MCBFileBrowser>, 0},
    {"MCBItemseparator", "MCBSeparator", FromRegistry<MCBSeparator>, 0},
};

} // namespace

TagSpans MCBWidgetTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
