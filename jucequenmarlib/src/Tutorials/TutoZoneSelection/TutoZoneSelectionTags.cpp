#include "Tutorials/TutoZoneSelection/TutoZoneSelectionTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "Tutorials/TutoZoneSelection/TutoZoneSelection.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;
using namespace ComponentTagFlags;

const ComponentTagRow kComponentRows[] = {
    {TutoZoneSelection::kTag, "TutoZoneSelection", FromRegistry<TutoZoneSelection>,
     kClearsChildren | kTutoZoneSelection},
};

} // namespace

TagSpans TutoZoneSelectionTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
