#pragma once

#include <string>

namespace Quenmar
{

/// The plug-in's accessibility option, one flag per loaded library. The front
/// end sets it from its saved state and when the user switches the option.
void SetAccessibilityState(bool on);
bool GetAccessibilityState();

/// Receives the texts to speak. The UI framework installs one that hands them
/// to its accessibility service; without one (or where the platform has no
/// screen-reader bridge) announcements are silent.
using AnnouncementHandler = void (*)(const std::string& text);
void SetAnnouncementHandler(AnnouncementHandler handler);

/// Speaks a UTF-8 text to screen-reader users when the accessibility option
/// is on; nothing at all otherwise. Never reports a failure.
void AnnounceForAccessibility(const std::string& text);

} // namespace Quenmar
