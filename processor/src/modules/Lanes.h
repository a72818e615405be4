#pragma once
// Four lanes of doubles as one GCC vector, for kernels that run four
// independent computations side by side (four voices, four outputs). Each
// lane sees exactly the operations a scalar loop would do, in the same order;
// built without AVX the compiler splits the vectors into pairs, and the
// results are the same bit for bit. The helpers are always inlined into
// their kernel, so no vector crosses a call boundary.

#include <cstring>

namespace Quenmar::Processor
{

using Lane4 = double __attribute__((vector_size(32)));
using Mask4 = long long __attribute__((vector_size(32))); // what comparing two Lane4 gives
using Index4 = int __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Lane4 Load4(const double* p)
{
    Lane4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void Store4(double* p, Lane4 v)
{
    std::memcpy(p, &v, sizeof v);
}

[[gnu::always_inline]] inline Lane4 Splat4(double x)
{
    return Lane4{x, x, x, x};
}

} // namespace Quenmar::Processor
