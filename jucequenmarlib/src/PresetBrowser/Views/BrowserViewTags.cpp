#include "PresetBrowser/Views/BrowserViewTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "PresetBrowser/Views/ActiveFiltersComponent.h"
#include "PresetBrowser/Views/PresetBrowserResultListHeader.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"
#include "PresetBrowser/Views/SmartFilledBank.h"
#include "PresetBrowser/Views/SmartFilledIcon.h"
#include "PresetBrowser/Views/SmartSearchBar.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"activefilterscomponent", "ActiveFiltersComponent", FromRegistry<ActiveFiltersComponent>, 0},
    {"presetbrowserresultlistheader", "PresetBrowserResultListHeader",
     FromRegistry<PresetBrowserResultListHeader>, 0},
    {"smartfilledbanklist", "SmartFilledBankList", FromRegistry<SmartFilledBankList>, 0},
    {"smartfilledicon", "SmartFilledIcon", FromRegistry<SmartFilledIcon>, 0},
    {"smartsearchbar", "SmartSearchBar", FromRegistry<SmartSearchBar>, 0},
};

} // namespace

TagSpans BrowserViewTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
