#pragma once

namespace juce
{
class ComponentPeer;
}

namespace Quenmar::WrapperLib
{

/// Xlib moves every event that has reached the connection into its own queue
/// whenever a thread waits for a reply. The OpenGL render thread does that on
/// the editor's connection (its swaps and context calls), so an event it takes
/// off the socket - the Expose that asks for the first visible frame - never
/// wakes the message thread's poll, and the editor stays black until the next
/// event arrives. While events wait in that queue, this sends a no-op client
/// message to one of the editor's windows: the message thread's X handler then
/// runs and drains the whole queue.
class XEventQueueWaker
{
public:
    /// True when events waited and the wake-up was sent. Message thread only.
    static bool WakeIfEventsWait(const juce::ComponentPeer* peer);
};

} // namespace Quenmar::WrapperLib
