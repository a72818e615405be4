#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The tags of the sliders, knobs and joysticks that the component tag factory makes (the slider factory
/// makes the others).
TagSpans SliderTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
