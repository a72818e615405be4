#pragma once

#include <functional>

#include <juce_events/juce_events.h>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// A view's refresh, which repaints and so belongs to the message thread,
/// asked for by a model that may be told on another thread (a host's). On
/// the message thread, or while none runs, it runs at once; from another
/// thread it is posted, once however often it is asked before it runs (the
/// posted message is the updater's own: asking allocates nothing).
/// Destroyed on the message thread or while the asking thread waits for it.
class MessageThreadRefresh : private juce::AsyncUpdater
{
public:
    explicit MessageThreadRefresh(std::function<void()> refresh);
    ~MessageThreadRefresh() override;
    MessageThreadRefresh(const MessageThreadRefresh&) = delete;
    MessageThreadRefresh& operator=(const MessageThreadRefresh&) = delete;

    void Request();

private:
    void handleAsyncUpdate() override;

    std::function<void()> mRefresh;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
