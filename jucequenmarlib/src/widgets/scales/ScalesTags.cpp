#include "widgets/scales/ScalesTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/scales/Scales.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"scales", "Scales", FromRegistry<Scales>, 0},
};

} // namespace

TagSpans ScalesTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
