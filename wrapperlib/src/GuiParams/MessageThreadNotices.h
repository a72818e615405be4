#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include <juce_events/juce_events.h>

#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"

namespace Quenmar::WrapperLib
{

/// The parameter notifications of one GUI listener that arrive off the JUCE
/// message thread (a host thread setting a parameter). Widgets repaint only
/// on the message thread, so these are kept, the latest per parameter, and
/// delivered there by one posted callback however many arrive meanwhile.
/// Keeping one allocates nothing once its parameter has been kept before
/// (the posted message is the updater's own).
///
/// Threads: any thread keeps, the message thread delivers; the listener is
/// destroyed on the message thread or while it waits for the caller.
class MessageThreadNotices : private juce::AsyncUpdater
{
public:
    using Delivery = std::function<void(ParamId, const ParamValue&, int)>;

    explicit MessageThreadNotices(Delivery delivery);
    ~MessageThreadNotices() override;
    MessageThreadNotices(const MessageThreadNotices&) = delete;
    MessageThreadNotices& operator=(const MessageThreadNotices&) = delete;

    /// True when a message thread runs and the caller is another thread: the
    /// notification waits for the message thread. False: deliver it now.
    bool KeepIfOffMessageThread(ParamId id, const ParamValue& value, int origin);
    /// Delivers what waits, oldest parameter first (the posted callback's work).
    void DeliverPending();
    std::size_t GetPendingCount() const;

private:
    struct Notice
    {
        ParamId mId = kInvalidParamId;
        ParamValue mValue;
        int mOrigin = 0;
    };

    void handleAsyncUpdate() override { DeliverPending(); }

    Delivery mDelivery;
    mutable std::mutex mMutex;
    std::vector<Notice> mPending;
    /// The batch being delivered; swapped with mPending so both keep their capacity.
    std::vector<Notice> mDelivering;
    /// Cleared when this object goes during a delivery it made.
    bool* mAlive = nullptr;
};

} // namespace Quenmar::WrapperLib
