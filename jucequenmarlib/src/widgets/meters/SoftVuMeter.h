#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "widgets/meters/IVuMeter.h"

namespace Quenmar::JuceQuenmarLib
{

/// The level meter drawn with vector graphics ("softvumeter"): the bar is cut
/// into colour zones at rising thresholds, a clipping zone recolours the whole
/// bar once the level or the peak reaches it, with optional backlight, glow,
/// gaps between zones and a peak cursor. Message thread only.
class SoftVuMeter : public IVuMeter
{
public:
    struct ColourZone
    {
        float threshold = 0.0f;
        juce::Colour colour;
        juce::Colour secondColour;
        bool hasGradient = false;
    };

    SoftVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                int paramId);

    static const AttributeTable& GetSoftTable();
    const AttributeTable& GetAttributeTable() const override { return GetSoftTable(); }

    void SetViewAttributes(const Node& node, DeclarativeUI::SShared& shared) override;
    bool NeedsRepaint(float oldValue, float newValue, bool isPeak) const override;
    void PaintBackground(juce::Graphics& g) override;

    /// A threshold given in decibels, converted as the description's are.
    void SetOptionalColorThresholdDB(double value, int index);
    /// A threshold given as a linear value.
    void SetOptionalColorThreshold(double value, int index);

    const std::vector<ColourZone>& GetZones() const { return mZones; }
    bool HasClippingZone() const { return mHasClippingZone; }
    const ColourZone& GetClippingZone() const { return mClippingZone; }
    /// The peak cursor's rectangle (integers, component coordinates).
    juce::Rectangle<int> GetPeakCursorBounds() const;
    /// The colour the peak cursor is drawn in.
    juce::Colour GetPeakCursorColour() const;

    float GetBacklight() const { return mBacklight; }
    void SetBacklight(float value) { SetLook(mBacklight, value); }
    float GetGlow() const { return mGlow; }
    void SetGlow(float value) { SetLook(mGlow, value); }
    float GetGlowAlpha() const { return mGlowAlpha; }
    void SetGlowAlpha(float value) { SetLook(mGlowAlpha, value); }
    float GetSeparationThickness() const { return mSeparationThickness; }
    void SetSeparationThickness(float value) { SetLook(mSeparationThickness, value); }

private:
    void SetLook(float& member, float value);
    ColourZone ReadZone(const Node& child, float defaultThreshold, DeclarativeUI::SShared& shared) const;
    float DecibelsToPosition(double decibels) const;
    ColourZone DefaultZone();
    bool IsClipping() const;
    void PaintSegment(juce::Graphics& g, float start, float end, const ColourZone& zone, bool first);
    juce::Rectangle<float> Track() const;
    void RegisterThresholdSlots();

    std::vector<ColourZone> mZones;
    ColourZone mClippingZone;
    bool mHasClippingZone = false;
    float mBacklight = 0.0f;
    float mGlow = 0.0f;
    float mGlowAlpha = 0.2f;
    float mSeparationThickness = 1.0f;
};

} // namespace Quenmar::JuceQuenmarLib
