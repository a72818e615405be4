#include "dialogs/DialogTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "dialogs/AboutPanel.h"
#include "dialogs/BrowserComboboxMessagePopup.h"
#include "dialogs/ProgressBarPopup.h"
#include "dialogs/SampleMissingPopup.h"
#include "dialogs/TextInputPopup.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"aboutpanel", "AboutPanel", FromRegistry<AboutPanel>, 0},
    {"combobox-popup", "BrowserComboboxMessagePopup", FromRegistry<BrowserComboboxMessagePopup>, 0},
    {"progressbar-popup", "ProgressBarPopup", FromRegistry<ProgressBarPopup>, 0},
    {"sample-missing-popup", "SampleMissingPopup", FromRegistry<SampleMissingPopup>, 0},
    {"text-input-popup", "TextInputPopup", FromRegistry<TextInputPopup>, 0},
};

} // namespace

TagSpans DialogTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
