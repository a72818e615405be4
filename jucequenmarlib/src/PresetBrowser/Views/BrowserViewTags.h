#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The rows of the browser panel's result list header, its search field and
/// its filter-list variants (the active filters, the icon and bank lists).
TagSpans BrowserViewTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
