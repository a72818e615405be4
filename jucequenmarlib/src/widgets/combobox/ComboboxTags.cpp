#include "widgets/combobox/ComboboxTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/combobox/Combobox.h"
#include "widgets/combobox/ComboboxCustom.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"combobox", "Combobox", FromRegistry<Combobox>, 0},
    {"combobox-custom", "ComboboxCustom", FromRegistry<ComboboxCustom>, 0},
};

} // namespace

TagSpans ComboboxTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
