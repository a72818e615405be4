#pragma once

#include <string>

namespace Quenmar::Platform
{

/// What became of a request to show a web address.
enum class WebAddressOpening
{
    Started,       ///< the desktop's opener was started with the address
    NotWebAddress, ///< refused: not an http or https address
    NoOpener,      ///< no "xdg-open" on the PATH
    NotStarted     ///< the opener could not be started
};

/// True for an address this process may hand to the desktop: "http://" or
/// "https://" (in either case) followed by something, with no control
/// characters.
bool IsWebAddress(const std::string& address);

/// IsWebAddress, and the scheme is "https://" (in either case).
bool IsSecureWebAddress(const std::string& address);

/// Shows a web address in the user's browser: "xdg-open" from the PATH is
/// executed directly, without a shell, with the address as its one argument,
/// in a process of its own that nothing here waits for. Anything but an http
/// or https address is refused. Never throws.
WebAddressOpening OpenWebAddress(const std::string& address);

} // namespace Quenmar::Platform
