#include "widgets/viewport/ViewportTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/viewport/ZoomableComponent.h"
#include "widgets/viewport/ZoomableHeader.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"zoomablecomponent", "ZoomableComponent", FromRegistry<ZoomableComponent>, 0},
    {"zoomableheader", "ZoomableHeader", FromRegistry<ZoomableHeader>, 0},
};

} // namespace

TagSpans ViewportTags()
{
    return {kComponentRows, {}, nullptr, nullptr};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
