#pragma once

#include <utility>
#include <vector>

namespace Quenmar::AAXShim
{

/// The plug-in state the AAX host asks for in two calls: first its size, then
/// the bytes. The size request reads the state and the write that follows
/// stores exactly those bytes, so the two agree even when the hosted plug-in
/// changes its state in between (it applies parameter changes on its own
/// thread). A write without a size request before it reads afresh.
class HostStateSnapshot
{
public:
    /// The bytes for this call: read through `read(std::vector<char>&)` on a
    /// size request or when none is held; a write hands the held bytes out
    /// and the next call reads again.
    template <typename Read> const std::vector<char>& ForCall(bool sizeRequest, Read&& read)
    {
        if (sizeRequest || !mHeld)
        {
            mBytes.clear();
            std::forward<Read>(read)(mBytes);
            mHeld = true;
        }
        if (!sizeRequest)
            mHeld = false;
        return mBytes;
    }

    /// The state was replaced (restored): a measure taken before is stale, and
    /// the next write reads afresh.
    void Forget() { mHeld = false; }

private:
    std::vector<char> mBytes;
    bool mHeld = false;
};

} // namespace Quenmar::AAXShim
