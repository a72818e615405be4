#pragma once

#include <cstdint>
#include <string>

namespace Quenmar::IPC
{

/// The result of a client operation.
class IPCErrorCode
{
public:
    enum Code : int32_t
    {
        kSuccess = 0,
        kNotSet = 1,     ///< also a reply too long to take, or a receive stream that cannot be read
        kPipeFailed = 2, ///< could not connect, or a send or receive failed (the connection is closed)
        kTimedOut = 3,   ///< no answer within the time-out (the connection is closed)
        kBusy = 4,       ///< an earlier result has not been collected, or the client stopped first
        kNoRequest = 5,  ///< no request waits for a reply
        kMalformed = 6,  ///< the reply was not a well-formed message
    };
    IPCErrorCode() = default;
    explicit IPCErrorCode(int32_t code) : mCode(code) {}
    virtual ~IPCErrorCode() = default;
    IPCErrorCode(const IPCErrorCode&) = default;
    IPCErrorCode& operator=(const IPCErrorCode&) = default;
    int32_t GetCode() const { return mCode; }
    const std::string& GetMessage() const { return mMessage; }
    bool operator==(Code code) const { return mCode == code; }

private:
    int32_t mCode = kNotSet;
    std::string mMessage;
};

} // namespace Quenmar::IPC
