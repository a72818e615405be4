#pragma once

#include "widgets/TooltipManager.h"

namespace Quenmar::JuceQuenmarLib
{

/// The parameter tooltip manager of a message display: shows the bound
/// parameters' names and value texts in the display it is created on.
class ParamTooltipManager : public TooltipManager
{
public:
    explicit ParamTooltipManager(Tooltip& display) : TooltipManager(display, DisplayMode::Values) {}
};

} // namespace Quenmar::JuceQuenmarLib
