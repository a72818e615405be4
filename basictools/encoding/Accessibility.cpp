#include "encoding/Accessibility.h"

#include <atomic>

namespace Quenmar
{

namespace
{

std::atomic<bool> gAccessibilityState{false};
std::atomic<AnnouncementHandler> gHandler{nullptr};

} // namespace

void SetAccessibilityState(bool on)
{
    gAccessibilityState.store(on, std::memory_order_relaxed);
}

bool GetAccessibilityState()
{
    return gAccessibilityState.load(std::memory_order_relaxed);
}

void SetAnnouncementHandler(AnnouncementHandler handler)
{
    gHandler.store(handler);
}

void AnnounceForAccessibility(const std::string& text)
{
    if (!GetAccessibilityState())
    {
        return;
    }
    if (AnnouncementHandler handler = gHandler.load())
    {
        try
        {
            handler(text);
        }
        catch (...)
        {
            // A missing or failing speech service means silence.
        }
    }
}

} // namespace Quenmar
