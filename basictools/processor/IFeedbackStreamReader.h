#pragma once

#include <cstddef>

namespace Quenmar
{

/// The read side of one engine feedback stream, as the displays see it: the
/// stream parameter carries the address of this interface. The audio thread
/// writes the stream's ring without any lock; a reader takes the stream's
/// spin lock around every access, because the ring may be replaced (a new
/// stream rate) while no lock is held. Never hold two stream locks at once.
class IFeedbackStreamReader
{
public:
    virtual ~IFeedbackStreamReader() = default;

    /// The stream rate in samples per second (0 before the first rate).
    virtual float GetRate() const = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    /// With the lock held: samples waiting.
    virtual std::size_t Available() const = 0;
    /// With the lock held: takes up to count samples; returns how many.
    virtual std::size_t Read(float* out, std::size_t count) = 0;
};

} // namespace Quenmar
