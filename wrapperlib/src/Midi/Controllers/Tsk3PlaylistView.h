#pragma once

// The third-generation keyboard's list of the user's playlists, read when the
// page is built; choosing one asks the hardware output manager to make it the
// active playlist.

#include "wrapperlib/src/Midi/Controllers/Tsk3ListView.h"

#include <variant>

namespace Quenmar::WrapperLib
{

class Tsk3PlaylistView : public Tsk3ListView<std::monostate>
{
public:
    /// Without the preset browser (or its playlists) the list is empty.
    Tsk3PlaylistView(std::string name, OutputHWManager& manager);

    bool SelectElement(size_t index) override;
};

} // namespace Quenmar::WrapperLib
