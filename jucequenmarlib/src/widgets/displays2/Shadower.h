#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// A container of exactly one child that paints a drop shadow under it
/// ("shadower"). The shadow follows the child's visibility and, for a
/// button, its toggle state. Sizes are pixels at creation and fractions of
/// the height once the child is loaded, so they follow resizes. Message
/// thread only.
class Shadower : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    /// Toggle modes: ignore a button's state, shadow only while it is off, only while it is on.
    enum ToggleMode
    {
        kIgnoreToggle = 0,
        kShadowWhenOff = 1
    };

    struct Settings
    {
        float offsetX = 2.0f;
        float offsetY = 2.0f;
        float radius = 4.0f;
        float alpha = 0.4f;
        bool clipShadow = false;
        int toggleMode = kShadowWhenOff;
    };

    Shadower(const std::string& name, const Settings& settings);
    ~Shadower() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;

    void onSmartComponentStateChanged(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentMoved(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentVisibilityChanged(DeclarativeUI::SmartComponent* component, bool showing) override;

    bool IsShadowShown() const { return mShadowShown; }
    /// The settings it was made with: sizes in pixels at its current height.
    Settings GetPixelSettings() const;
    /// The drop shadow for the current height (radius and offset in pixels).
    juce::DropShadow CurrentShadow() const;

private:
    DeclarativeUI::SmartComponent* Child() const;
    bool ComputeShadowShown() const;

    bool mShadowShown = true;
    Settings mSettings;
    /// The sizes are fractions of the height once the child is loaded.
    bool mRelativeSizes = false;
    DeclarativeUI::SmartComponent* mWatched = nullptr;
};

/// A container of exactly one child that paints a coloured glow around it,
/// following its rounded corners ("glower"). Message thread only.
class Glower : public DeclarativeUI::SmartComponent
{
public:
    Glower(const std::string& name, float glowThickness, juce::Colour glowColour);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;

    /// The outline the glow follows: the child's rectangle with its rounded corners.
    juce::Path GlowPath() const;
    float GetGlowThickness() const { return mGlowThickness; }

private:
    float mGlowThickness;
    juce::Colour mGlowColour;
};

} // namespace Quenmar::JuceQuenmarLib
