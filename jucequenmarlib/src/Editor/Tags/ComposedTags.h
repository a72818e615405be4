#pragma once

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class TagTable;

/// Every widget subsystem's tags, joined in one table for the GUI builds.
const TagTable& ComposedTagTable();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
