#pragma once

#include <optional>

#include "graphics/DrawableShape.h"
#include "graphics/Gradient.h"
#include "graphics/IDrawable.h"

namespace Quenmar::JuceQuenmarLib
{

/// A fill: colour or gradient over a shape (by default its own bounds).
/// Attribute table "filled-drawable": "color", "gradient" and the gradient
/// attributes. Unset everywhere, the colour is transparent black and nothing
/// is painted.
class FilledDrawable : public IDrawable
{
public:
    explicit FilledDrawable(std::string title = {}) : IDrawable(std::move(title)) {}
    FilledDrawable(const FilledDrawable&) = default;
    FilledDrawable& operator=(const FilledDrawable&) = default;
    ~FilledDrawable() override = default;

    /// The class's table, shared by all instances.
    static const AttributeTable& GetTable();
    const AttributeTable& GetAttributeTable() const override { return GetTable(); }
    void Draw(juce::Graphics& g) override;
    /// prefix + "color" (colour expression), prefix + "gradient" (bool), the
    /// gradient attributes, then the bounds when asked.
    void InitFromXML(const Node* node, const Node* style, const DeclarativeUI::SShared& shared,
                     const std::string& prefix, bool withBounds) override;

    /// Fills the shape (nothing for a shape without area or a transparent
    /// colour without gradient).
    void FillShape(juce::Graphics& g, const DrawableShape& shape) const;
    /// The own or inherited shape, else a rectangle of the bounds.
    DrawableShape GetShapeToPaint() const;

    juce::Colour GetColour() const;
    /// Whether a colour is set on this fill itself (not inherited).
    bool HasOwnColour() const { return mColour.has_value(); }
    void SetColour(juce::Colour colour);
    bool GetUseGradient() const;
    void SetUseGradient(bool useGradient);
    /// Own, inherited, else the default gradient.
    const Gradient& GetGradient() const;
    /// The own gradient, made from the inherited one on first write; no repaint.
    Gradient& GetGradientForWrite();
    /// The gradient set on this drawable itself, if any.
    const std::optional<Gradient>& GetOwnGradient() const { return mGradient; }
    /// Stores the gradient as the own one (unless equal) and asks for a repaint.
    void SetGradient(const Gradient& gradient);
    void SetShape(const DrawableShape& shape);

private:
    std::optional<juce::Colour> mColour;
    std::optional<Gradient> mGradient;
    std::optional<bool> mUseGradient;
    std::optional<DrawableShape> mShape;
};

/// Fills the shape with the graphics' current fill (rectangle, ellipse or
/// path); nothing for an empty path or an empty clip.
void FillDrawableShape(juce::Graphics& g, const DrawableShape& shape);

/// Sets the graphics' fill: the gradient over area when useGradient, else the
/// colour. False, with the fill left as it was, when that is a transparent
/// colour: nothing is to be painted.
bool SetDrawableFill(juce::Graphics& g, bool useGradient, const Gradient& gradient,
                     juce::Rectangle<float> area, juce::Colour colour);

} // namespace Quenmar::JuceQuenmarLib
