#include "wrapperlib/src/GuiParams/MessageThreadNotices.h"

#include <algorithm>
#include <utility>

namespace Quenmar::WrapperLib
{

MessageThreadNotices::MessageThreadNotices(Delivery delivery) : mDelivery(std::move(delivery)) {}

MessageThreadNotices::~MessageThreadNotices()
{
    cancelPendingUpdate();
    if (mAlive != nullptr)
        *mAlive = false;
}

bool MessageThreadNotices::KeepIfOffMessageThread(ParamId id, const ParamValue& value, int origin)
{
    const juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || manager->isThisTheMessageThread())
        return false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto kept = std::find_if(mPending.begin(), mPending.end(),
                                       [id](const Notice& notice) { return notice.mId == id; });
        if (kept != mPending.end())
        {
            kept->mValue = value;
            kept->mOrigin = origin;
        }
        else
            mPending.push_back(Notice{id, value, origin});
    }
    triggerAsyncUpdate();
    return true;
}

void MessageThreadNotices::DeliverPending()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mDelivering.swap(mPending);
    }
    bool alive = true;
    mAlive = &alive;
    for (const Notice& notice : mDelivering)
    {
        mDelivery(notice.mId, notice.mValue, notice.mOrigin);
        if (!alive)
            return;
    }
    mAlive = nullptr;
    mDelivering.clear();
}

std::size_t MessageThreadNotices::GetPendingCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPending.size();
}

} // namespace Quenmar::WrapperLib
