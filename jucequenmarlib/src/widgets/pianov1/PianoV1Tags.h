#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The velocity curve editor and the parametric EQ (older forms in the legacy
/// product's secondary slots) and the velocity curve browser.
TagSpans PianoV1Tags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
