#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The maker's standalone application as the plug-in sees it: it receives
/// the plug-in's messages (kind, bytes).
class IStandaloneApplication
{
public:
    virtual ~IStandaloneApplication() = default;
    virtual void OnPluginMessage(int32_t kind, const std::vector<uint8_t>& bytes) = 0;
};

/// What the standalone application tells the plug-in (type, data, size).
class IStandaloneHostListener
{
public:
    virtual ~IStandaloneHostListener() = default;
    virtual void OnStandaloneHostNotification(int32_t type, const void* data, int32_t size) = 0;
};

/// The plug-in's side of the in-process link to the standalone application:
/// a message goes out at once while the application's listener is connected;
/// before that the latest bytes of each kind wait and go out when it connects.
///
/// Threads: any thread; the pending messages are kept under a mutex, and the
/// application is called outside it.
class StandaloneHostNotifier
{
public:
    /// Message kinds of the link.
    enum Kind : int32_t
    {
        kRateRangeDone = 0,
        kOpenMidiPort = 1,
        kOpenOutputPort = 2,
        kEnableMidiOutput = 4,
        kExcludedInputs = 5,
        kExcludedOutputs = 6,
        kPortOverrides = 8,
        kGlobalInputChannel = 14,
        kCollectedValues = 16,
        kRateRange = 17,
    };

    virtual ~StandaloneHostNotifier() = default;

    /// Connects (or, with null, disconnects) the application and delivers what waits.
    virtual void SetStandaloneListener(IStandaloneApplication* listener);
    void SendToStandalone(int32_t kind, const std::vector<uint8_t>& bytes);
    bool HasStandaloneListener() const;

    /// The supported sample-rate range shown to the application (kind 17).
    void SetSampleRateRange(int32_t minimum, int32_t maximum);
    /// A value for the application, sent with the others at the next connection (kind 16).
    void CollectStandaloneValue(int32_t value);

    static std::vector<uint8_t> Int32Bytes(const std::vector<int32_t>& values);

protected:
    /// Takes the values collected since the last connection.
    std::vector<int32_t> TakeCollectedValues();
    std::pair<int32_t, int32_t> GetSampleRateRange() const;

private:
    mutable std::mutex mMutex;
    IStandaloneApplication* mListener = nullptr;
    std::map<int32_t, std::vector<uint8_t>> mPending;
    std::vector<int32_t> mCollected;
    int32_t mMinimumRate = 0;
    int32_t mMaximumRate = 0;
};

} // namespace Quenmar::WrapperLib
