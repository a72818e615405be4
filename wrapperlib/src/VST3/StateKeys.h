#pragma once

#include <string>

namespace Quenmar::WrapperLib::StateKeys
{

/// Entries of a state record's data map that are not parameters.
inline constexpr const char* kModified = "__STATE__RESERVED__MODIFIED";
inline constexpr const char* kLiked = "__STATE__RESERVED__LIKED";
inline constexpr const char* kPlaylist = "__STATE__RESERVED__PL";
inline constexpr const char* kPlaylistEntry = "__STATE__RESERVED__PL__UUID";
inline constexpr const char* kStageView = "__STATE__RESERVED__STAGE_VIEW";
inline constexpr const char* kMidiConfig = "__STATE__RESERVED__MIDICONFIG";

/// The MIDI controller name a state saved, as this version names the controller.
std::string NormaliseControllerName(const std::string& name);

} // namespace Quenmar::WrapperLib::StateKeys
