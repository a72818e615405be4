#include "Tutorials/Views/TutorialViewTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "Tutorials/Views/TutoFocusComponent.h"
#include "Tutorials/Views/TutoListComponent.h"
#include "Tutorials/Views/TutoTextDisplay.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;
using namespace ComponentTagFlags;

const ComponentTagRow kComponentRows[] = {
    {"tuto-list", "TutoListComponent", FromRegistry<TutoListComponent>, kClearsChildren},
    {"tuto_focus_component", "TutoFocusComponent", FromRegistry<TutoFocusComponent>, 0},
    {"tuto_text_display", "TutoTextDisplay", FromRegistry<TutoTextDisplay>, kClearsChildren},
};

} // namespace

TagSpans TutorialViewTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
