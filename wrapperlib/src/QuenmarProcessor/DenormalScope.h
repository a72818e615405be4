#pragma once

// Flushes denormal floats to zero on the calling thread while it lives (the
// MXCSR flush-to-zero and denormals-are-zero bits), and puts the thread's
// previous setting back when it ends, also when the guarded call throws. The
// engine runs inside one; nothing else in the process sees the change.

#include <cstdint>

namespace Quenmar::WrapperLib
{

class DenormalScope
{
public:
    DenormalScope() noexcept;
    ~DenormalScope() noexcept;
    DenormalScope(const DenormalScope&) = delete;
    DenormalScope& operator=(const DenormalScope&) = delete;

    /// The calling thread's denormal bits now (for tests): 0 when denormals are kept.
    static uint32_t GetCurrentDenormalBits() noexcept;

private:
    uint32_t mSaved;
};

} // namespace Quenmar::WrapperLib
