#include "Tutorials/Action/TutorialActionTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "Tutorials/Action/TutorialAction.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

const ActionTagRow kActionRows[] = {
    {TutorialAction::kTag, "TutorialAction", TagCreators::ActionFromRegistry<TutorialAction>},
};

} // namespace

TagSpans TutorialActionTags()
{
    return {{}, kActionRows};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
