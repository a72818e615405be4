#pragma once

#include <optional>
#include <string>

#include "graphics/FXShape.h"
#include "graphics/FilledDrawable.h"
#include "graphics/StrokeDrawable.h"
#include "graphics/TextDrawable.h"

namespace Quenmar::JuceQuenmarLib
{

/// The look of a declarative widget: four parts sharing one rectangle and
/// painted in this order: a background fill ("bg-" attributes), the text
/// (attributes without prefix), a border stroke ("border-") and an overlay
/// fill ("fg-"). On top of the parts it keeps the outline (rounded corners,
/// inset by the border offset) and the border's geometry (which sides).
///
/// Each part inherits from the same part of the parent composite; the
/// composite's own settings inherit along the chain of composites. It is
/// also the shape source of the component's shadow effects.
///
/// Side and corner flags: 1 top, 2 bottom, 4 left, 8 right, 15 all. Message
/// thread only.
class ADrawable : public IDrawable, public IFXOwner
{
public:
    enum Sides : int
    {
        kTop = 1,
        kBottom = 2,
        kLeft = 4,
        kRight = 8,
        kAllSides = 15,
    };
    /// Most letters of a "rounded-corners" and of a "border-style" text.
    static constexpr int kMaxCornerLetters = 2;
    static constexpr int kMaxSideLetters = 3;

    explicit ADrawable(std::string title = {});
    ADrawable(const ADrawable&) = default;
    ADrawable& operator=(const ADrawable&) = default;
    ~ADrawable() override = default;

    static const AttributeTable& GetTable();
    const AttributeTable& GetAttributeTable() const override { return GetTable(); }
    void Draw(juce::Graphics& g) override;
    /// Reads the parts whose attributes are present, the outline and border
    /// settings, and, for an empty prefix only, the default gradient and the
    /// text settings under their short names ("font", "fontsize"...).
    void InitFromXML(const Node* node, const Node* style, const DeclarativeUI::SShared& shared,
                     const std::string& prefix, bool withBounds) override;
    /// The parts take this drawable's bounds as their reference area.
    void SetParentBounds(juce::Rectangle<float> bounds) override;
    juce::Rectangle<float> SetBounds(juce::Rectangle<float> bounds) override;
    /// The parts' parents become the same parts of parent (an ADrawable).
    void SetParentDrawable(IDrawable* parent) override;
    void SetScaleSource(const ScaleSource* source) override;
    void SetRepaintHandler(RepaintHandler* handler) override;

    virtual DrawableShape GetOutlineShape() const { return BuildOutlinePath(); }
    /// The outline moved inwards by the border thickness while the border is on.
    virtual DrawableShape GetInnerShape() const;
    virtual void SetText(const std::string& text);
    virtual std::string GetText() const;
    virtual void SetTextColour(juce::Colour colour);
    /// With adoptSize, the text size becomes the font's size in points.
    virtual void SetFont(const juce::Font& font, bool adoptSize);

    /// A side or corner flag text: a leading integer (1 all, anything else
    /// none), or 1 to maxLetters of a, t, b, l, r in any case. Throws
    /// CException naming the drawable otherwise.
    static int GetSidesFromAttribute(const std::string& text, const std::string& drawableName,
                                     int maxLetters);

    // ---- Geometry ------------------------------------------------------------------
    /// The outline: the area (else the bounds) inset by the border offset,
    /// with its rounded corners.
    DrawableShape BuildOutlinePath(std::optional<juce::Rectangle<float>> area = std::nullopt) const;
    /// The path the border stroke runs on: the chosen sides of the area inset
    /// by half the thickness, as one closed or open path.
    DrawableShape BuildBorderPath(std::optional<juce::Rectangle<float>> area = std::nullopt,
                                  std::optional<float> thickness = std::nullopt) const;
    bool IsBorderVisible() const;

    // ---- Painting helpers for widgets ---------------------------------------------
    void FillOutline(juce::Graphics& g, juce::Colour colour) const;
    /// Strokes the border path of area with this colour and thickness; the
    /// rest of the stroke style comes from the border part.
    void StrokeBorderWith(juce::Graphics& g, juce::Colour colour, float thickness,
                          juce::Rectangle<float> area) const;
    void SetBackgroundColour(juce::Colour colour) { mBackground.SetColour(colour); }
    void SetBorderColour(juce::Colour colour) { mBorder.SetColour(colour); }

    // ---- Settings -----------------------------------------------------------------
    bool GetBorder() const;
    void SetBorder(bool on);
    int GetBorderSides() const;
    void SetBorderSides(int sides);
    int GetRoundedCorners() const;
    void SetRoundedCorners(int corners);
    float GetRoundedCornersSize() const;
    void SetRoundedCornersSize(float pixels);
    float GetBorderOffset() const;
    void SetBorderOffset(float pixels);
    bool GetTextDisplay() const;
    void SetTextDisplay(bool display);

    FilledDrawable& GetBackground() { return mBackground; }
    const FilledDrawable& GetBackground() const { return mBackground; }
    StrokeDrawable& GetBorderPart() { return mBorder; }
    const StrokeDrawable& GetBorderPart() const { return mBorder; }
    TextDrawable& GetTextPart() { return mText; }
    const TextDrawable& GetTextPart() const { return mText; }
    FilledDrawable& GetOverlay() { return mOverlay; }
    const FilledDrawable& GetOverlay() const { return mOverlay; }

    // ---- Shapes of the component's effects ------------------------------------------
    float GetFXGuiScale() const override { return GetScale(); }
    FXShape GetFXOutlineShape() const override;
    FXShape GetFXInnerShape() const override;

    /// The four parts one by one, for widgets that paint their look in
    /// another order or with pictures between the parts.
    void DrawBackground(juce::Graphics& g);
    void DrawText(juce::Graphics& g);
    void DrawBorder(juce::Graphics& g);
    void DrawOverlay(juce::Graphics& g);

private:
    struct OutlineGeometry;
    static AttributeTable BuildTable();
    OutlineGeometry ComputeOutline(std::optional<juce::Rectangle<float>> area) const;
    void ReadTextSettings(const Node* node, const Node* style, const DeclarativeUI::SShared& shared);

    FilledDrawable mBackground;
    StrokeDrawable mBorder;
    TextDrawable mText;
    FilledDrawable mOverlay;
    std::optional<float> mRoundedCornersSize;
    std::optional<int> mRoundedCorners;
    std::optional<bool> mBorderOn;
    std::optional<bool> mTextDisplay;
    std::optional<float> mBorderOffset;
    std::optional<int> mBorderStyle;
};

} // namespace Quenmar::JuceQuenmarLib
