#pragma once

#include <stdexcept>
#include <string>

namespace Quenmar::Vst3Host
{

/// Exit codes of tarvex-host.
enum ExitCode : int
{
    kExitOk = 0,
    kExitUsage = 1,  ///< bad command line or unknown parameter
    kExitLoad = 2,   ///< the bundle cannot be found, loaded or instantiated
    kExitRender = 3, ///< rendering or writing the WAV file failed
    kExitStress = 4, ///< the stress run found a fault (non-finite output, a hang)
    kExitXError = 5, ///< with --fatal-x-errors: an X error ended the host
};

/// A failure reported to the user as one line of text, with the exit code it ends the program with.
class HostError : public std::runtime_error
{
public:
    HostError(ExitCode code, const std::string& message) : std::runtime_error(message), mCode(code) {}

    ExitCode GetCode() const noexcept { return mCode; }

private:
    ExitCode mCode;
};

} // namespace Quenmar::Vst3Host
