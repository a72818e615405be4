#include "DeclarativeUI/Layout/ComponentFlasher.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "error/CException.h"
#include "DeclarativeCore/AttributeDesc.h"
#include "DeclarativeCore/AttributeValue.h"
#include "DeclarativeCore/AttributesHolder.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kRefreshRateAttribute = "refresh-rate";
constexpr const char* kFadeInAttribute = "fade-in";
constexpr const char* kFadeOutAttribute = "fade-out";
constexpr const char* kHoldAttribute = "hold";
constexpr const char* kFlashColourAttribute = "flash-color";
constexpr const char* kRefreshColourAttribute = "refresh-comp-color-on-flash";
constexpr const char* kItemTag = "smartcomponent";
constexpr const char* kTitleAttribute = "title";
constexpr const char* kFlashTypeAttribute = "flash-type";
constexpr double kDefaultRefreshRate = 20.0;
constexpr double kDefaultFadeOutMs = 1000.0;
constexpr double kMsPerSecond = 1000.0;
constexpr float kOpaque = 255.0f;
constexpr int kFadeIn = 0;
constexpr int kHold = 1;
constexpr int kFadeOut = 2;

double ReadNumber(const Node& element, const Node* style, const char* name, double defaultValue,
                  const DeclarativeUI::SShared& registry)
{
    return XMLUtils::GetAttributeWithMax<double>(name, &element, style, registry.GetDoubleConstants(),
                                                 defaultValue, std::numeric_limits<double>::max());
}

/// Ticks of a phase of that many milliseconds, in whole steps.
unsigned StepsOf(unsigned refreshRate, unsigned durationMs)
{
    return refreshRate * durationMs / static_cast<unsigned>(kMsPerSecond);
}

} // namespace

ComponentFlasher::ComponentFlasher(const std::string& title, const ComponentFlasherAttributes& attributes)
    : ISmartComponentListener(title), ComponentFlasherAttributes(attributes)
{
    if (refreshRate <= 0)
        QUENMAR_THROW("[ComponentFlasher] " + title + ": refresh-rate must be above 0, not " +
                      std::to_string(refreshRate));
    if (fadeOutSteps == 0)
        fadeOutSteps = 1;
    RegisterSlot<>(kFlashSlot, std::function<void()>([this] { StartFlash(); }));
    RegisterSlot<int>(kFlashIntSlot, std::function<void(int)>([this](int) { StartFlash(); }));
    RegisterSlot<>(kFinishSlot, std::function<void()>([this] { StopFlash(); }));
}

ComponentFlasher::~ComponentFlasher()
{
    stopTimer();
    for (auto& entry : mEntries)
        entry.first->RemoveListener(this);
}

std::unique_ptr<ComponentFlasher> ComponentFlasher::Create(const Node& element, const std::string& title,
                                                           DeclarativeUI::SShared& registry)
{
    const Node* style = registry.GetPredefinedStyleNode(&element);
    const double rate = ReadNumber(element, style, kRefreshRateAttribute, kDefaultRefreshRate, registry);
    const double fadeIn = ReadNumber(element, style, kFadeInAttribute, 0.0, registry);
    const double fadeOut = ReadNumber(element, style, kFadeOutAttribute, kDefaultFadeOutMs, registry);
    const double hold = ReadNumber(element, style, kHoldAttribute, 0.0, registry);
    ComponentFlasherAttributes attributes;
    attributes.refreshRate = static_cast<int>(rate);
    if (attributes.refreshRate <= 0)
        QUENMAR_THROW("[ComponentFlasher] " + title + ": refresh-rate must be above 0, not " +
                      std::to_string(attributes.refreshRate));
    const auto perSecond = static_cast<unsigned>(attributes.refreshRate);
    attributes.fadeInSteps = StepsOf(perSecond, static_cast<unsigned>(fadeIn));
    attributes.holdSteps = StepsOf(perSecond, static_cast<unsigned>(hold));
    attributes.fadeOutSteps = std::max(1u, StepsOf(perSecond, static_cast<unsigned>(fadeOut)));
    if (const auto* colour = XMLUtils::FindAttribute(kFlashColourAttribute, &element, nullptr))
    {
        const juce::Colour parsed = AColour::ColourFromXmlAttribute(colour, registry);
        attributes.flashAlpha = static_cast<float>(parsed.getAlpha()) / kOpaque;
        attributes.flashColour = parsed.withAlpha(static_cast<std::uint8_t>(255));
    }
    attributes.refreshComponentColourOnFlash = XMLUtils::GetBoolAttribute(
        kRefreshColourAttribute, &element, style, true, registry.GetDoubleConstants());

    auto flasher = std::make_unique<ComponentFlasher>(title, attributes);
    for (const Node* child = element.first_node(kItemTag); child != nullptr;
         child = child->next_sibling(kItemTag))
    {
        const std::string name =
            XMLUtils::GetRequiredAttribute(registry, kTitleAttribute, child, nullptr, "");
        const std::string attributeName =
            XMLUtils::GetRequiredStringAttribute(kFlashTypeAttribute, child, nullptr, "");
        const auto found = registry.GetComponents().find(name);
        auto* component = found == registry.GetComponents().end()
                              ? nullptr
                              : dynamic_cast<DeclarativeUI::SmartComponent*>(found->second);
        if (component == nullptr)
            QUENMAR_THROW("[ComponentFlasher] Unknown component " + name);
        const AttributeDesc* row = nullptr;
        try
        {
            row = &AttributesHolder::FindAttribute(component->GetAttributeTable(), attributeName);
        }
        catch (const std::out_of_range&)
        {
            QUENMAR_THROW(std::string("[ComponentFlasher] Unknown ") + kFlashTypeAttribute +
                          " in component-flasher " + title + ": " + attributeName);
        }
        if (row->mType != AttributeType::Colour || (row->mFlags & AttributeDesc::kReadOnly) != 0)
            QUENMAR_THROW("[ComponentFlasher] Attribute " + attributeName + " for SmartComponent " + name +
                          " is not a color or is read only");
        juce::Colour own = juce::Colours::transparentWhite;
        if (const auto* colour = XMLUtils::FindAttribute(kFlashColourAttribute, child, nullptr))
            own = AColour::ColourFromXmlAttribute(colour, registry);
        flasher->AddComponent(component, attributeName, own);
    }
    return flasher;
}

juce::Colour ComponentFlasher::ColourOf(const DeclarativeUI::SmartComponent& component,
                                        const std::string& name)
{
    return component.GetAttribute(name).AsColour();
}

void ComponentFlasher::Write(DeclarativeUI::SmartComponent& component, const std::string& name,
                             juce::Colour colour)
{
    component.SetAttribute(name, AttributeValue(colour));
    component.repaint();
}

void ComponentFlasher::AddComponent(DeclarativeUI::SmartComponent* component,
                                    const std::string& attributeName, juce::Colour colour)
{
    if (component == nullptr)
        return;
    FlashEntry entry;
    entry.attributeName = attributeName;
    if (colour == juce::Colours::transparentWhite)
    {
        entry.entryColour = flashColour;
        entry.entryAlpha = flashAlpha;
    }
    else
    {
        entry.entryAlpha = static_cast<float>(colour.getAlpha()) / kOpaque;
        entry.entryColour = colour.withAlpha(static_cast<std::uint8_t>(255));
    }
    entry.savedColour = entry.currentColour = ColourOf(*component, attributeName);
    mEntries[component] = entry;
    component->AddListener(this);
}

void ComponentFlasher::EnterStartingPhase()
{
    if (fadeInSteps != 0)
    {
        phase = kFadeIn;
        step = 0;
    }
    else if (holdSteps != 0)
    {
        phase = kHold;
        step = 0;
    }
    else
    {
        phase = kFadeOut;
        step = static_cast<int>(fadeOutSteps);
    }
}

float ComponentFlasher::Strength(const FlashEntry& entry) const
{
    if (phase == kHold)
        return entry.entryAlpha;
    const unsigned divisor = phase == kFadeIn ? fadeInSteps : fadeOutSteps;
    return static_cast<float>(step) * entry.entryAlpha / static_cast<float>(divisor);
}

void ComponentFlasher::Show(DeclarativeUI::SmartComponent& component, FlashEntry& entry)
{
    entry.currentColour = entry.savedColour.interpolatedWith(entry.entryColour, Strength(entry));
    Write(component, entry.attributeName, entry.currentColour);
}

int ComponentFlasher::GetTimerPeriodMs() const
{
    return static_cast<int>(kMsPerSecond / static_cast<double>(refreshRate));
}

void ComponentFlasher::StartFlash()
{
    StopFlash();
    EnterStartingPhase();
    for (auto& [component, entry] : mEntries)
    {
        if (refreshComponentColourOnFlash)
            entry.savedColour = ColourOf(*component, entry.attributeName);
        entry.flashing = true;
        Show(*component, entry);
    }
    startTimer(GetTimerPeriodMs());
}

void ComponentFlasher::FlashComponent(DeclarativeUI::SmartComponent* component)
{
    const auto found = mEntries.find(component);
    if (found == mEntries.end())
        return;
    StopFlash();
    EnterStartingPhase();
    FlashEntry& entry = found->second;
    entry.savedColour = ColourOf(*component, entry.attributeName);
    entry.flashing = true;
    Show(*component, entry);
    startTimer(GetTimerPeriodMs());
}

void ComponentFlasher::StopFlash()
{
    stopTimer();
    step = 0;
    for (auto& [component, entry] : mEntries)
        if (entry.flashing)
            Write(*component, entry.attributeName, entry.savedColour);
}

void ComponentFlasher::Tick()
{
    // A phase that ends hands over to the next one within the same tick.
    if (phase == kFadeIn)
    {
        if (static_cast<unsigned>(step) >= fadeInSteps)
        {
            phase = kHold;
            step = 0;
        }
        else
            ++step;
    }
    if (phase == kHold)
    {
        if (static_cast<unsigned>(step) >= holdSteps)
        {
            phase = kFadeOut;
            step = static_cast<int>(fadeOutSteps);
        }
        else
            ++step;
    }
    if (phase == kFadeOut)
    {
        if (step == 0)
        {
            stopTimer();
            return;
        }
        --step;
    }
    for (auto& [component, entry] : mEntries)
    {
        if (!entry.flashing)
            continue;
        if (ColourOf(*component, entry.attributeName) != entry.currentColour)
        {
            // Someone else set the colour: theirs wins.
            entry.flashing = false;
            continue;
        }
        Show(*component, entry);
        if (phase == kFadeOut && step == 0)
            entry.flashing = false;
    }
}

void ComponentFlasher::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    mEntries.erase(component);
}

} // namespace Quenmar::JuceQuenmarLib
