#pragma once

#include <map>
#include <memory>
#include <string>

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/Slots.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/// The timing and colour of a flash.
struct ComponentFlasherAttributes
{
    /// Kept opaque; the strength of the blend is flashAlpha.
    juce::Colour flashColour = juce::Colours::white;
    float flashAlpha = 1.0f;
    unsigned fadeInSteps = 0;
    unsigned holdSteps = 0;
    /// At least 1.
    unsigned fadeOutSteps = 20;
    /// Timer ticks per second, above 0.
    int refreshRate = 20;
    int step = 0;
    /// 0 fade-in, 1 hold, 2 fade-out.
    int phase = 0;
    bool refreshComponentColourOnFlash = true;
};

/// Makes components blink: blends one colour attribute of each registered
/// component towards a flash colour, holds it and blends it back, on a timer.
/// A component whose colour someone else changes during a flash is left
/// alone from then on. It owns neither the components nor their colours.
/// Message thread only.
class ComponentFlasher : public DeclarativeUI::ISmartComponentListener,
                         public DeclarativeUI::Slots,
                         private juce::Timer,
                         private ComponentFlasherAttributes
{
public:
    static constexpr const char* kFlashSlot = "FlashComponents";
    static constexpr const char* kFlashIntSlot = "FlashComponentsInt";
    static constexpr const char* kFinishSlot = "FinishFlash";

    /// A refresh rate of 0 or below has no period: refused (CException).
    ComponentFlasher(const std::string& title, const ComponentFlasherAttributes& attributes);
    ~ComponentFlasher() override;

    /// The creator of "component-flasher". Faults raise CException.
    static std::unique_ptr<ComponentFlasher>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    /// Registers or updates a component; transparent white means the
    /// flasher's own colour and strength.
    void AddComponent(DeclarativeUI::SmartComponent* component, const std::string& attributeName,
                      juce::Colour colour);
    void FlashComponent(DeclarativeUI::SmartComponent* component);
    void StartFlash();
    void StopFlash();
    /// One timer step: what the timer runs.
    void Tick();

    bool IsFlashing() const { return isTimerRunning(); }
    int GetTimerPeriodMs() const;
    bool IsRegistered(DeclarativeUI::SmartComponent* component) const
    {
        return mEntries.count(component) != 0;
    }
    const ComponentFlasherAttributes& GetAttributes() const { return *this; }

    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

private:
    struct FlashEntry
    {
        std::string attributeName;
        juce::Colour entryColour;
        float entryAlpha = 1.0f;
        juce::Colour savedColour;
        juce::Colour currentColour;
        bool flashing = false;
    };

    void timerCallback() override { Tick(); }
    void EnterStartingPhase();
    /// The blend strength of the current phase and step.
    float Strength(const FlashEntry& entry) const;
    void Show(DeclarativeUI::SmartComponent& component, FlashEntry& entry);
    static juce::Colour ColourOf(const DeclarativeUI::SmartComponent& component, const std::string& name);
    static void Write(DeclarativeUI::SmartComponent& component, const std::string& name, juce::Colour colour);

    std::map<DeclarativeUI::SmartComponent*, FlashEntry> mEntries;
};

} // namespace Quenmar::JuceQuenmarLib
