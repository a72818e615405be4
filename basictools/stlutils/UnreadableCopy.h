#pragma once

#include <string>
#include <system_error>

namespace Quenmar
{

/// Copies kept of one file that could not be read, before it is written over.
inline constexpr int kMaxUnreadableCopies = 99;

/// Copies the file at path beside it as "<path>.unreadable", or, when that is
/// taken, "<path>.unreadable-1" up to "-<kMaxUnreadableCopies>", so that a file
/// that could not be read is never lost when it is replaced. Returns the path
/// of the copy; empty when none could be made (error tells why).
std::string KeepUnreadableCopy(const std::string& path, std::error_code& error);

} // namespace Quenmar
