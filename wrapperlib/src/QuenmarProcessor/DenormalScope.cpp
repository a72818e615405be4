#include "wrapperlib/src/QuenmarProcessor/DenormalScope.h"

// x86-64 only: the control word is MXCSR.
#include <xmmintrin.h>

namespace Quenmar::WrapperLib
{

namespace
{
// Flush-to-zero (bit 15) and denormals-are-zero (bit 6).
constexpr uint32_t kDenormalBits = 0x8040u;
} // namespace

// Writing the control word is slow on some processors: it is written only
// when the bits change.
DenormalScope::DenormalScope() noexcept
{
    mSaved = _mm_getcsr();
    if ((mSaved & kDenormalBits) != kDenormalBits)
        _mm_setcsr(mSaved | kDenormalBits);
}

DenormalScope::~DenormalScope() noexcept
{
    const uint32_t now = _mm_getcsr();
    const uint32_t restored = (now & ~kDenormalBits) | (mSaved & kDenormalBits);
    if (restored != now)
        _mm_setcsr(restored);
}

uint32_t DenormalScope::GetCurrentDenormalBits() noexcept
{
    return _mm_getcsr() & kDenormalBits;
}

} // namespace Quenmar::WrapperLib
