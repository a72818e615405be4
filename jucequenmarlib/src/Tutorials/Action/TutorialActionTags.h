#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The tutorial action's tag row ("tuto_action").
TagSpans TutorialActionTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
