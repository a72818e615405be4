#include "wrapperlib/src/Macros/MappingSnapshot.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

float MappingResponse(const MappingEnvelopeValues& envelope, float c, bool twoValued)
{
    float response = c;
    const int64_t n = std::min<int64_t>(envelope.mPoints, MappingEnvelopeValues::kMaxPoints);
    int64_t segments = 0;
    if (n != 0)
    {
        segments = std::min(static_cast<int64_t>(static_cast<float>(n) * envelope.mStep), n - 1);
        if (segments < 1)
            segments = 0;
    }
    for (int64_t i = 0; i < segments; ++i)
    {
        const float x0 = envelope.mX[static_cast<size_t>(i)];
        const float x1 = envelope.mX[static_cast<size_t>(i + 1)];
        const float y0 = envelope.mY[static_cast<size_t>(i)];
        const float y1 = envelope.mY[static_cast<size_t>(i + 1)];
        if (x0 == x1)
            continue;
        if (x0 <= c && c < x1)
            response = twoValued ? y0 : y0 + (y1 - y0) * (c - x0) / (x1 - x0);
        else if (c == 1.0f && x1 == 1.0f)
            response = y1;
    }
    return response;
}

const MappingSnapshot::Source* MappingSnapshot::FindSource(ParamId id) const
{
    const auto found = std::lower_bound(mSources.begin(), mSources.end(), id,
                                        [](const Source& source, ParamId key) { return source.mId < key; });
    return found != mSources.end() && found->mId == id ? &*found : nullptr;
}

const MappingSnapshot::Target* MappingSnapshot::FindTarget(ParamId id) const
{
    const auto found = std::lower_bound(mTargets.begin(), mTargets.end(), id,
                                        [](const Target& target, ParamId key) { return target.mId < key; });
    return found != mTargets.end() && found->mId == id ? &*found : nullptr;
}

void MappingSnapshot::Seal()
{
    std::sort(mSources.begin(), mSources.end(),
              [](const Source& a, const Source& b) { return a.mId < b.mId; });
    std::sort(mTargets.begin(), mTargets.end(),
              [](const Target& a, const Target& b) { return a.mId < b.mId; });
}

} // namespace Quenmar::WrapperLib
