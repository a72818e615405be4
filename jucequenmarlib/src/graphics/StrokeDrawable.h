#pragma once

#include <optional>

#include "graphics/DrawableShape.h"
#include "graphics/Gradient.h"
#include "graphics/IDrawable.h"

namespace Quenmar::JuceQuenmarLib
{

/// A stroke: colour or gradient along the outline of a shape (by default a
/// rectangle of its bounds), solid or dashed. Attribute table
/// "stroke-drawable": "thickness", "color", "gradient", "dash-length" and
/// the gradient attributes. Thickness and dash length are lengths (design
/// units, scaled on read).
class StrokeDrawable : public IDrawable
{
public:
    /// Thinner positive strokes are drawn this wide.
    static constexpr float kMinimumThickness = 0.1f;

    explicit StrokeDrawable(std::string title = {}) : IDrawable(std::move(title)) {}
    StrokeDrawable(const StrokeDrawable&) = default;
    StrokeDrawable& operator=(const StrokeDrawable&) = default;
    ~StrokeDrawable() override = default;

    /// The class's table, shared by all instances.
    static const AttributeTable& GetTable();
    const AttributeTable& GetAttributeTable() const override { return GetTable(); }
    void Draw(juce::Graphics& g) override;
    /// prefix + "thickness", "color", "gradient", the gradient attributes,
    /// "dash-length", then the bounds when asked.
    void InitFromXML(const Node* node, const Node* style, const DeclarativeUI::SShared& shared,
                     const std::string& prefix, bool withBounds) override;

    /// Strokes the shape; nothing without area, thickness or visible colour.
    void StrokeShape(juce::Graphics& g, const DrawableShape& shape) const;
    DrawableShape GetShapeToPaint() const;

    /// The scaled thickness raised to kMinimumThickness when positive; 0 otherwise.
    float GetPaintedThickness() const;

    juce::Colour GetColour() const;
    void SetColour(juce::Colour colour);
    float GetScaledThickness() const;
    void SetThickness(float pixels);
    float GetScaledDashLength() const;
    void SetDashLength(float pixels);
    bool GetUseGradient() const;
    void SetUseGradient(bool useGradient);
    const Gradient& GetGradient() const;
    Gradient& GetGradientForWrite();
    void SetShape(const DrawableShape& shape);

private:
    std::optional<float> mThickness;
    std::optional<juce::Colour> mColour;
    std::optional<Gradient> mGradient;
    std::optional<DrawableShape> mShape;
    std::optional<bool> mUseGradient;
    std::optional<float> mDashLength;
};

} // namespace Quenmar::JuceQuenmarLib
