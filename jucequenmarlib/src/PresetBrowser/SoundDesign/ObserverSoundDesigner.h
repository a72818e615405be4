#pragma once

#include <cstdint>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// What the sound-design window's views learn from the sound-designer
/// controller. Called on the message thread.
class ObserverSoundDesigner
{
public:
    virtual ~ObserverSoundDesigner() = default;
    /// Another pack (or the result list) became the selection.
    virtual void OnPackSelected() = 0;
    /// A task ended; `currentPage` is the window's shown page (0 validation, 1 utilities, 2 export).
    virtual void OnTaskFinished(std::int32_t& currentPage) = 0;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
