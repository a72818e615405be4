#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "DeclarativeCore/IViewControlled.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class SmartComponent;

/// The bubble a message manager shows its tooltips in, as the manager sees
/// it: the widget folder that draws it implements this, so that the manager
/// needs no header from there. Message thread only.
class ITooltipOverlay
{
public:
    using Entries = std::vector<IViewControlled::ParamEntry>;

    virtual ~ITooltipOverlay() = default;

    /// The overlay itself, to be added to the tooltip root and styled.
    virtual SmartComponent& GetOverlayComponent() = 0;
    /// The bubble's fill and the colour of entries that carry no colour.
    virtual void SetColours(juce::Colour bubble, juce::Colour text) = 0;
    /// A template component to fill with the entry, or none for the bubble.
    virtual void SetTemplate(SmartComponent* templ) = 0;
    /// Follows source (none: keeps its place), with the source's offsets
    /// already scaled, and places itself again.
    virtual void AimAt(SmartComponent* source, float leftOffset, float rightOffset, float verticalOffset) = 0;
    /// Shows one of the entries; nothing for an empty list.
    virtual void Show(const Entries& entries) = 0;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
