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
using Float4 = float __attribute__((vector_size(16)));
using Float8 = float __attribute__((vector_size(32)));
using Int4 = int __attribute__((vector_size(16)));
using Int8 = int __attribute__((vector_size(32)));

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

// Four floats widened, each exactly, to doubles. Built lane by lane GCC
// widens them in one instruction; its vector conversion widens two halves
// apart, the upper one by way of the stack.
[[gnu::always_inline]] inline Lane4 Widen4(Float4 v)
{
    return Lane4{v[0], v[1], v[2], v[3]};
}

// Four integers to doubles (exact), in one instruction for the same reason.
[[gnu::always_inline]] inline Lane4 Widen4(Int4 v)
{
    return Lane4{static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2]),
                 static_cast<double>(v[3])};
}

// The lanes of a and b (numbered 0-3 and 4-7) picked in the order I..L.
// GCC and clang spell the same lane move differently; it only moves bits.
template <int I, int J, int K, int L> [[gnu::always_inline]] inline Lane4 Shuffle4(Lane4 a, Lane4 b)
{
#if defined(__clang__)
    return __builtin_shufflevector(a, b, I, J, K, L);
#else
    return __builtin_shuffle(a, b, Mask4{I, J, K, L});
#endif
}

[[gnu::always_inline]] inline Float4 LoadFloat4(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void StoreFloat4(float* p, Float4 v)
{
    std::memcpy(p, &v, sizeof v);
}

[[gnu::always_inline]] inline Float4 SplatFloat4(float x)
{
    return Float4{x, x, x, x};
}

// The same kernels at one, two or four lanes: a kernel written over
// LaneSet<W> runs a lone voice or a pair in one SSE2 vector instead of a
// vector of four with idle lanes, and at width 1 it is the plain one-voice
// loop (GCC keeps a one-element vector in a scalar register). Each lane's
// operations are the same at every width.
template <int W> struct LaneSet;
template <> struct LaneSet<1>
{
    typedef double Value __attribute__((vector_size(8)));
    typedef long long Mask __attribute__((vector_size(8)));
    typedef int Index __attribute__((vector_size(4)));
};
template <> struct LaneSet<2>
{
    typedef double Value __attribute__((vector_size(16)));
    typedef long long Mask __attribute__((vector_size(16)));
    typedef int Index __attribute__((vector_size(8)));
};
template <> struct LaneSet<4>
{
    using Value = Lane4;
    using Mask = Mask4;
    using Index = Index4;
};

template <int W> [[gnu::always_inline]] inline typename LaneSet<W>::Value LoadLanes(const double* p)
{
    typename LaneSet<W>::Value v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <int W> [[gnu::always_inline]] inline void StoreLanes(double* p, typename LaneSet<W>::Value v)
{
    std::memcpy(p, &v, sizeof v);
}

template <int W> [[gnu::always_inline]] inline typename LaneSet<W>::Value SplatLanes(double x)
{
    typename LaneSet<W>::Value v;
    for (int l = 0; l < W; ++l)
        v[l] = x;
    return v;
}

template <int W> [[gnu::always_inline]] inline bool AnyLane(typename LaneSet<W>::Mask m)
{
    long long any = 0;
    for (int l = 0; l < W; ++l)
        any |= m[l];
    return any != 0;
}

} // namespace Quenmar::Processor
