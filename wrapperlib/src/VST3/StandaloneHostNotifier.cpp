#include "wrapperlib/src/VST3/StandaloneHostNotifier.h"

namespace Quenmar::WrapperLib
{

namespace
{
/// Kinds that mean something only at the moment they are sent: a pointer
/// pair and a pass-through, never kept for a later connection.
constexpr int32_t kPointerPairKind = 3;
constexpr int32_t kPassThroughKind = 11;

/// Whether a message sent while no application is connected is kept for it.
bool WaitsForTheApplication(int32_t kind, const std::vector<uint8_t>& bytes)
{
    if (kind == kPointerPairKind || kind == kPassThroughKind)
        return false;
    // A port to open names a port of the application's current session.
    const bool portText =
        kind == StandaloneHostNotifier::kOpenMidiPort || kind == StandaloneHostNotifier::kOpenOutputPort;
    return !(portText && !bytes.empty());
}
} // namespace

void StandaloneHostNotifier::SetStandaloneListener(IStandaloneApplication* listener)
{
    std::map<int32_t, std::vector<uint8_t>> pending;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mListener = listener;
        if (listener)
            pending.swap(mPending);
    }
    // The values collected while detached are not replayed: the connection
    // handling sends the instance's own list once the application is there.
    pending.erase(kCollectedValues);
    for (const auto& [kind, bytes] : pending)
        listener->OnPluginMessage(kind, bytes);
}

void StandaloneHostNotifier::SendToStandalone(int32_t kind, const std::vector<uint8_t>& bytes)
{
    IStandaloneApplication* listener = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        listener = mListener;
        if (!listener)
        {
            if (WaitsForTheApplication(kind, bytes))
                mPending[kind] = bytes;
            return;
        }
    }
    listener->OnPluginMessage(kind, bytes);
}

bool StandaloneHostNotifier::HasStandaloneListener() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mListener != nullptr;
}

void StandaloneHostNotifier::SetSampleRateRange(int32_t minimum, int32_t maximum)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mMinimumRate = minimum;
    mMaximumRate = maximum;
}

void StandaloneHostNotifier::CollectStandaloneValue(int32_t value)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCollected.push_back(value);
}

std::vector<int32_t> StandaloneHostNotifier::TakeCollectedValues()
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<int32_t> values;
    values.swap(mCollected);
    return values;
}

std::pair<int32_t, int32_t> StandaloneHostNotifier::GetSampleRateRange() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return {mMinimumRate, mMaximumRate};
}

std::vector<uint8_t> StandaloneHostNotifier::Int32Bytes(const std::vector<int32_t>& values)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(values.size() * 4);
    for (const int32_t value : values)
    {
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>((bits >> shift) & 0xFF));
    }
    return bytes;
}

} // namespace Quenmar::WrapperLib
