#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The tag of the per-voice dispersion panel.
TagSpans DispersionTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
