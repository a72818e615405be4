#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The tags of the parameter-drawn displays: graduations, matrix lines, the
/// XY pads and pins, the vocal filter and distortion screens.
TagSpans Displays2Tags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
