#pragma once

#include <array>
#include <optional>

#include "graphics/StrokeDrawable.h"

namespace Quenmar::JuceQuenmarLib
{

/// A stroked straight line whose ends are fractions of the reference area,
/// so it follows the owner's size. Its stroke attributes take "line-" in
/// front ("line-thickness", "line-color"...); the ends are "x1", "y1", "x2",
/// "y2" in pixels of the reference area at reading time.
class DrawableLine : public StrokeDrawable
{
public:
    using Line = std::array<float, 4>;

    explicit DrawableLine(std::string title = {}) : StrokeDrawable(std::move(title)) {}
    ~DrawableLine() override = default;

    void Draw(juce::Graphics& g) override;
    /// Ignores prefix and withBounds: the stroke with "line-", then the ends.
    void InitFromXML(const Node* node, const Node* style, const DeclarativeUI::SShared& shared,
                     const std::string& prefix, bool withBounds) override;

    /// Pixels of the reference area; stored as fractions (all 0 while the
    /// area has no positive size). No repaint request.
    void SetLine(float x1, float y1, float x2, float y2);
    /// Own or inherited fractions, else all 0.
    Line GetLine() const;
    float GetLineBeginX() const;

private:
    std::optional<Line> mLine;
};

} // namespace Quenmar::JuceQuenmarLib
