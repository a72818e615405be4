#pragma once

#include <optional>
#include <string>

#include "graphics/IDrawable.h"

namespace Quenmar::JuceQuenmarLib
{

/// The text part of every drawable: one string painted inside its bounds,
/// in one of three layouts (one curtailed line, word-wrapped lines, or text
/// fitted into the box with a line limit), optionally rotated, mirrored and
/// glowing. Its style properties are inherited along the parent chain; the
/// font size is its one length (scaled). Attribute table "text-drawable".
///
/// Widgets that draw text themselves take their font (GetScaledFont) and
/// measurements (MeasureText) from it.
class TextDrawable : public IDrawable
{
public:
    enum CaseMode : int
    {
        kCaseNone = 0,
        kCaseUpper = 1,
        kCaseLower = 2,
        kCaseTitle = 3,
    };
    enum LayoutMode : int
    {
        kSingleLine = 0,
        kMultiLine = 1,
        kFitted = 2,
    };
    enum RotationStyle : int
    {
        kAroundCentre = 0,
        kAroundTopLeft = 1,
    };

    static constexpr float kDefaultFontSize = 14.0f;
    static constexpr int kCentred = 36;
    static constexpr int kDefaultFittedMaxLines = 1000;

    explicit TextDrawable(std::string title = {}) : IDrawable(std::move(title)) {}
    TextDrawable(const TextDrawable&) = default;
    TextDrawable& operator=(const TextDrawable&) = default;
    ~TextDrawable() override = default;

    /// The class's table, shared by all instances.
    static const AttributeTable& GetTable();
    const AttributeTable& GetAttributeTable() const override { return GetTable(); }
    void Draw(juce::Graphics& g) override;
    /// Reads the "text..." attributes after prefix; withBounds reads the
    /// bounds from prefix + "text-x", "text-y", "text-w", "text-h". Throws
    /// CException "[TextDrawable] ..." for a bad rotation style and for
    /// exclusive layout or case attributes set together.
    void InitFromXML(const Node* node, const Node* style, const DeclarativeUI::SShared& shared,
                     const std::string& prefix, bool withBounds) override;

    /// A number (any base, non-zero, or 0 written as digits), or one or two
    /// of the letters l, r, j, t, b, c in any case; the missing direction is
    /// centred. Bad texts throw CException naming drawableName.
    static int GetJustificationFromAttribute(const std::string& text, const std::string& drawableName);
    /// The C locale's per-byte case transform of a UTF-8 text.
    static std::string ApplyCase(const std::string& text, int caseMode);

    /// The effective font at the scaled size, with spacing and underline.
    juce::Font GetScaledFont() const;
    /// The effective text after the case transform.
    std::string GetDisplayText() const;
    /// Lays the text out with the effective style inside the bounds.
    void ArrangeGlyphs(juce::GlyphArrangement& glyphs, const std::string& text, bool allowEllipsis) const;
    /// The bounding box of the laid-out text, whitespace included; empty for
    /// an empty text.
    juce::Rectangle<float> MeasureText(const std::string& text, bool allowEllipsis) const;
    /// No text, no positive size or a transparent colour.
    bool IsInvisible() const;

    std::string GetText() const;
    void SetText(const std::string& text);
    bool GetEllipsize() const;
    void SetEllipsize(bool ellipsize);
    juce::Font GetFont() const;
    void SetFont(const juce::Font& font);
    /// The effective size (14 when unset everywhere) times the GUI scale.
    float GetScaledFontSize() const;
    /// Pixels, stored divided by the GUI scale.
    void SetFontSize(float pixels);
    juce::Colour GetColour() const;
    void SetColour(juce::Colour colour);
    int GetJustification() const;
    void SetJustification(int justification);
    float GetRotation() const;
    void SetRotation(float radians);
    int GetRotationStyle() const;
    void SetRotationStyle(int style);
    int GetLayoutMode() const;
    void SetLayoutMode(int mode);
    int GetFittedMaxLines() const;
    void SetFittedMaxLines(int lines);
    float GetFittedMaxAmount() const;
    void SetFittedMaxAmount(float amount);
    bool GetAutoReduceFontSize() const;
    void SetAutoReduceFontSize(bool autoReduce);
    int GetCaseMode() const;
    void SetCaseMode(int mode);
    float GetCharSpacing() const;
    void SetCharSpacing(float spacing);
    bool GetGlow() const;
    void SetGlow(bool glow);
    bool GetUnderline() const;
    void SetUnderline(bool underline);
    bool GetFlipHorizontally() const;
    void SetFlipHorizontally(bool flip);

private:
    void ArrangeSingleLine(juce::GlyphArrangement& glyphs, juce::Font font, const juce::String& text,
                           juce::Rectangle<float> bounds, bool ellipsis) const;
    void ArrangeMultiLine(juce::GlyphArrangement& glyphs, const juce::Font& font, const juce::String& text,
                          juce::Rectangle<float> bounds, bool ellipsis) const;
    void ArrangeFitted(juce::GlyphArrangement& glyphs, juce::Font font, const juce::String& text,
                       juce::Rectangle<float> bounds) const;

    std::optional<std::string> mText;
    std::optional<bool> mEllipsize;
    std::optional<juce::Font> mFont;
    std::optional<float> mFontSize;
    std::optional<bool> mUnderline;
    std::optional<bool> mFlipHorizontally;
    std::optional<float> mCharSpacing;
    std::optional<juce::Colour> mColour;
    std::optional<bool> mGlow;
    std::optional<int> mJustification;
    std::optional<int> mCaseMode;
    std::optional<float> mRotation;
    std::optional<int> mRotationStyle;
    std::optional<int> mLayoutMode;
    std::optional<int> mFittedMaxLines;
    std::optional<float> mFittedMaxAmount;
    std::optional<bool> mAutoReduceFontSize;
};

} // namespace Quenmar::JuceQuenmarLib
