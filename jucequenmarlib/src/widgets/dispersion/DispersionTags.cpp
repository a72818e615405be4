#include "widgets/dispersion/DispersionTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/dispersion/DispersionPanel.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"dispersion_panel", "DispersionPanel", FromRegistry<DispersionPanel>, 0},
};

} // namespace

TagSpans DispersionTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
