#include "widgets/displays2/Shadower.h"

#include <cmath>
#include <limits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr float kFullAlpha = 255.0f;
constexpr float kGlowStroke = 1.0f;
/// Corner flags of ADrawable: each corner is rounded by either of two bits.
constexpr int kTopLeft = 0x5;
constexpr int kTopRight = 0x9;
constexpr int kBottomLeft = 0x6;
constexpr int kBottomRight = 0xA;

SmartComponent* OnlyChild(const SmartComponent& parent, const char* kind)
{
    if (parent.getNumChildComponents() != 1)
        QUENMAR_THROW(std::string(kind) + " component " + parent.GetTitle() + " must have only one child.");
    return dynamic_cast<SmartComponent*>(parent.getChildComponent(0));
}
} // namespace

Shadower::Shadower(const std::string& name, const Settings& settings)
    : SmartComponent(name), ISmartComponentListener(name), mSettings(settings)
{
}

Shadower::~Shadower()
{
    if (mWatched != nullptr && getIndexOfChildComponent(mWatched) >= 0)
        mWatched->RemoveListener(this);
}

std::unique_ptr<SmartComponent> Shadower::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& numbers = shared.GetDoubleConstants();
    Settings settings;
    settings.radius =
        XMLUtils::GetAttributeWithMax<float>("radius", &node, style, numbers, settings.radius, kFloatMax);
    settings.offsetX =
        XMLUtils::GetAttributeWithMax<float>("off-x", &node, style, numbers, settings.offsetX, kFloatMax);
    settings.offsetY =
        XMLUtils::GetAttributeWithMax<float>("off-y", &node, style, numbers, settings.offsetY, kFloatMax);
    settings.alpha =
        XMLUtils::GetAttributeWithMax<float>("alpha", &node, style, numbers, settings.alpha, kFloatMax);
    settings.clipShadow = XMLUtils::GetBoolAttribute("clip-shadow", &node, style, false, numbers);
    settings.toggleMode = XMLUtils::GetAttributeWithMax<int>(
        "toggle-mode", &node, style, numbers, settings.toggleMode, std::numeric_limits<int>::max());
    return std::make_unique<Shadower>(name, settings);
}

SmartComponent* Shadower::Child() const
{
    return getNumChildComponents() == 1 ? dynamic_cast<SmartComponent*>(getChildComponent(0)) : nullptr;
}

void Shadower::UpdateAfterChildrenLoading()
{
    const float h = static_cast<float>(getHeight());
    if (h > 0.0f && !mRelativeSizes)
    {
        mSettings.radius /= h;
        mSettings.offsetX /= h;
        mSettings.offsetY /= h;
        mRelativeSizes = true;
    }
    mWatched = OnlyChild(*this, "Shadower");
    if (mWatched != nullptr)
    {
        mWatched->AddListener(this);
        mShadowShown = ComputeShadowShown();
    }
}

Shadower::Settings Shadower::GetPixelSettings() const
{
    Settings pixels = mSettings;
    if (mRelativeSizes)
    {
        const float h = static_cast<float>(getHeight());
        pixels.radius *= h;
        pixels.offsetX *= h;
        pixels.offsetY *= h;
    }
    return pixels;
}

bool Shadower::ComputeShadowShown() const
{
    const SmartComponent* child = Child();
    if (child == nullptr)
        return false;
    bool shown = child->isVisible();
    if (const auto* button = dynamic_cast<const Button*>(child);
        button != nullptr && mSettings.toggleMode != 0)
        shown = shown && (mSettings.toggleMode == kShadowWhenOff ? !button->GetToggleState()
                                                                 : button->GetToggleState());
    return shown;
}

void Shadower::onSmartComponentStateChanged(SmartComponent* /*component*/)
{
    mShadowShown = ComputeShadowShown();
    repaint();
}

void Shadower::onSmartComponentVisibilityChanged(SmartComponent* /*component*/, bool /*showing*/)
{
    const bool shown = ComputeShadowShown();
    if (shown == mShadowShown)
        return;
    mShadowShown = shown;
    repaint();
}

void Shadower::onSmartComponentResized(SmartComponent* /*component*/)
{
    repaint();
}

void Shadower::onSmartComponentMoved(SmartComponent* /*component*/)
{
    repaint();
}

juce::DropShadow Shadower::CurrentShadow() const
{
    const float h = static_cast<float>(getHeight());
    const float alpha = mSettings.alpha <= 0.0f   ? 0.0f
                        : mSettings.alpha >= 1.0f ? kFullAlpha
                                                  : std::round(mSettings.alpha * kFullAlpha);
    const int radius = static_cast<int>(h * mSettings.radius);
    return juce::DropShadow(
        juce::Colours::black.withAlpha(static_cast<juce::uint8>(alpha)), radius == 0 ? 1 : radius,
        {static_cast<int>(h * mSettings.offsetX), static_cast<int>(h * mSettings.offsetY)});
}

void Shadower::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    const SmartComponent* child = Child();
    if (!mShadowShown || child == nullptr)
        return;
    const juce::Rectangle<int> area = child->getBounds();
    juce::Graphics::ScopedSaveState state(g);
    if (mSettings.clipShadow)
        g.excludeClipRegion(area);
    CurrentShadow().drawForRectangle(g, area);
}

Glower::Glower(const std::string& name, float glowThickness, juce::Colour glowColour)
    : SmartComponent(name), mGlowThickness(glowThickness), mGlowColour(glowColour)
{
}

std::unique_ptr<SmartComponent> Glower::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const float thickness = XMLUtils::GetRequiredAttributeWithMax<float>(
        "glow-thickness", &node, style, shared.GetDoubleConstants(), name, kFloatMax);
    const juce::Colour colour = AColour::GetRequiredColourAttribute("glow-color", &node, style, shared, name);
    return std::make_unique<Glower>(name, thickness, colour);
}

void Glower::UpdateAfterChildrenLoading()
{
    if (getHeight() > 0)
        mGlowThickness /= static_cast<float>(getHeight());
    OnlyChild(*this, "Glower");
}

juce::Path Glower::GlowPath() const
{
    juce::Path path;
    const auto* child = dynamic_cast<const SmartComponent*>(getChildComponent(0));
    if (child == nullptr)
        return path;
    const juce::Rectangle<float> area = child->getBounds().toFloat();
    const int flags = child->GetMainDrawable().GetRoundedCorners();
    if (flags == 0)
    {
        path.addRectangle(area);
        return path;
    }
    const float size = child->GetMainDrawable().GetRoundedCornersSize();
    path.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), size, size,
                             (flags & kTopLeft) != 0, (flags & kTopRight) != 0, (flags & kBottomLeft) != 0,
                             (flags & kBottomRight) != 0);
    return path;
}

void Glower::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    if (getNumChildComponents() == 0)
        return;
    const juce::Path path = GlowPath();
    const float thickness = static_cast<float>(getHeight()) * mGlowThickness;
    if (auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel()))
    {
        lookAndFeel->DrawPathWithGlow(g, path, kGlowStroke, thickness, mGlowColour);
        return;
    }
    g.setColour(mGlowColour);
    g.strokePath(path, juce::PathStrokeType(kGlowStroke));
}

} // namespace Quenmar::JuceQuenmarLib
