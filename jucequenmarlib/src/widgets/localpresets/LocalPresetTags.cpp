#include "widgets/localpresets/LocalPresetTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/localpresets/LocalPresetComboboxBrowser.h"
#include "widgets/localpresets/MsegPresetBrowser.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"localpresetcombobrowser", "LocalPresetComboboxBrowser", FromRegistry<LocalPresetComboboxBrowser>, 0},
    {"localpresetcombobrowser_controlled", "LocalPresetComboboxBrowserControlled",
     FromRegistry<LocalPresetComboboxBrowserControlled>, 0},
    {"msegpresetbrowser", "MsegPresetBrowser", FromRegistry<MsegPresetBrowser>, 0},
};

} // namespace

TagSpans LocalPresetTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
