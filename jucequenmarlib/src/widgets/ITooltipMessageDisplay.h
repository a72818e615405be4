#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DeclarativeCore/IViewControlled.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SmartComponent;
}

/// What the tooltip managers need of a message display (the editor's message
/// manager lives in a higher layer and implements it): a one-line text, a
/// pop-up of entries with a delayed show, and, for a parameter-bound display,
/// the view it describes. Message thread only.
class ITooltipMessageDisplay
{
public:
    using Entries = std::vector<DeclarativeUI::IViewControlled::ParamEntry>;
    /// The pop-up delay of a hover without a component.
    static constexpr int kDefaultPopupDelayMs = 350;

    virtual ~ITooltipMessageDisplay() = default;

    /// The display the managers talk to: the one this display forwards to, else itself.
    virtual ITooltipMessageDisplay& GetActiveTarget() { return *this; }
    /// True for a display that asks the sound engine to describe a bound view.
    virtual bool IsBound() const { return false; }
    virtual bool IsPopupActive() const = 0;
    virtual bool IsTextPopupActive() const = 0;
    /// 0: names only, 1: short entries, 2: names followed by the short values.
    virtual int GetShowDescription() const = 0;
    /// The ARGB colour of a text tooltip's pop-up entry.
    virtual std::uint32_t GetPopupTextColour() const = 0;

    virtual void ShowMessage(const std::string& text) = 0;
    virtual void ShowTooltip(const Entries& entries, DeclarativeUI::SmartComponent* component) = 0;
    virtual void AimPopupAt(DeclarativeUI::SmartComponent* component) = 0;
    /// The hovered component has something for the pop-up to show.
    virtual void SetTooltipArmed(bool armed) = 0;
    virtual void StartPopupDelay(int ms) = 0;
    virtual void StopPopupDelay() = 0;
    virtual bool IsPopupDelayRunning() const = 0;
    /// Binds the view to describe (null: none); only bound displays use it.
    virtual void SetHoveredView(DeclarativeUI::IViewControlled* /*view*/) {}
    /// Clears the text and takes the pop-up down.
    virtual void HideMessage() = 0;
};

} // namespace Quenmar::JuceQuenmarLib
