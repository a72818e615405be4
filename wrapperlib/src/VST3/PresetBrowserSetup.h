#pragma once

#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The instruments whose presets the preset browser lists, as the GUI
/// description's "database" element (under "rootnode") names them: its
/// "instruments" attribute lists instrument names or display names separated
/// by commas; without the attribute the product's own name is the one listed.
/// Without the element, and when the description cannot be read or has no
/// "rootnode" (logged), the browser lists the main instrument. The browser's
/// database is the presets folder's in every case: without one it would list
/// nothing, find no opening preset and file saved presets nowhere.
/// A name the instrument catalogue does not know throws CException.
std::vector<std::string> ReadPresetBrowserInstruments(const std::string& guiXml, unsigned mainInstrumentId);

} // namespace Quenmar::WrapperLib
