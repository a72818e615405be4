#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The tag row of the tutorial editor's zone overlay.
TagSpans TutoZoneSelectionTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
