#include "DeclarativeCore/MessageThreadRefresh.h"

#include <utility>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

MessageThreadRefresh::MessageThreadRefresh(std::function<void()> refresh) : mRefresh(std::move(refresh)) {}

MessageThreadRefresh::~MessageThreadRefresh()
{
    cancelPendingUpdate();
}

void MessageThreadRefresh::Request()
{
    const juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || manager->isThisTheMessageThread())
    {
        // Asked here: what was posted before is covered by this run.
        cancelPendingUpdate();
        mRefresh();
        return;
    }
    triggerAsyncUpdate();
}

void MessageThreadRefresh::handleAsyncUpdate()
{
    mRefresh();
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
