#include "WebAddressOpener.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Quenmar::Platform
{

namespace
{

constexpr const char* kOpener = "xdg-open";
constexpr const char* kSchemes[] = {"http://", "https://"};
constexpr const char* kSecureScheme = "https://";
/// The search path when the environment has none (as the C library's).
constexpr const char* kDefaultPath = "/bin:/usr/bin";
/// What the opener's process ends with when the opener could not be executed.
constexpr int kNotExecuted = 127;
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
    {
        if (LowerAscii(text[i]) != prefix[i])
            return false;
    }
    return true;
}

/// The opener's full path from the PATH; empty when none is executable. An
/// empty entry (the current folder) is never searched.
std::string FindOpener()
{
    const char* variable = std::getenv("PATH");
    const std::string path = variable != nullptr && *variable != '\0' ? variable : kDefaultPath;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string folder = path.substr(start, end - start);
        if (!folder.empty())
        {
            const std::string candidate = folder + "/" + kOpener;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

/// Runs in the forked child, where only async-signal-safe calls are allowed:
/// a grandchild executes the opener and the child ends at once, so the host
/// is left no process to reap and the opener is adopted by the system.
[[noreturn]] void StartDetached(const char* opener, char* const* arguments)
{
    const pid_t grandchild = ::fork();
    if (grandchild == 0)
    {
        ::setsid();
        // The host's files and sockets are not the browser's.
        ::close_range(STDERR_FILENO + 1, ~0U, 0);
        ::execve(opener, arguments, environ);
        ::_exit(kNotExecuted);
    }
    ::_exit(grandchild < 0 ? kNotExecuted : 0);
}

} // namespace

bool IsWebAddress(const std::string& address)
{
    for (const char c : address)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < kFirstPrintable || byte == kDelete)
            return false;
    }
    for (const std::string scheme : kSchemes)
    {
        if (address.size() > scheme.size() && StartsWithIgnoringCase(address, scheme))
            return true;
    }
    return false;
}

bool IsSecureWebAddress(const std::string& address)
{
    return IsWebAddress(address) && StartsWithIgnoringCase(address, kSecureScheme);
}

WebAddressOpening OpenWebAddress(const std::string& address)
{
    if (!IsWebAddress(address))
        return WebAddressOpening::NotWebAddress;
    const std::string opener = FindOpener();
    if (opener.empty())
        return WebAddressOpening::NoOpener;

    // Everything the child uses is made before the fork.
    std::string name = kOpener;
    std::string argument = address;
    char* const arguments[] = {name.data(), argument.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0)
        return WebAddressOpening::NotStarted;
    if (child == 0)
        StartDetached(opener.c_str(), arguments);

    int status = 0;
    pid_t waited = -1;
    do
    {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // A host that reaps every child itself leaves nothing to wait for.
    if (waited < 0)
        return errno == ECHILD ? WebAddressOpening::Started : WebAddressOpening::NotStarted;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? WebAddressOpening::Started
                                                         : WebAddressOpening::NotStarted;
}

} // namespace Quenmar::Platform
