#include "widgets/lists/ListTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/lists/DynaList.h"
#include "widgets/lists/SCList.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"sclist", "SCList", FromRegistry<SCList>, 0},
    {"dynalist", "DynaList", FromRegistry<DynaList>, 0},
};

} // namespace

TagSpans ListTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
