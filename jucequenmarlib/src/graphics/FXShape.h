#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Quenmar::JuceQuenmarLib
{

/// The shape a shadow is cast from, in the owner's own coordinates: a
/// rectangle, a rounded rectangle (its corner size) or any path.
struct FXShape
{
    enum class Kind
    {
        Rectangle,
        RoundedRectangle,
        Path,
    };

    Kind mKind = Kind::Rectangle;
    juce::Rectangle<float> mBounds;
    float mCornerSize = 0.0f;
    juce::Path mPath;

    static FXShape Rectangle(juce::Rectangle<float> bounds) { return {Kind::Rectangle, bounds, 0.0f, {}}; }
    static FXShape RoundedRectangle(juce::Rectangle<float> bounds, float cornerSize)
    {
        return {Kind::RoundedRectangle, bounds, cornerSize, {}};
    }
    static FXShape FromPath(juce::Path path)
    {
        const auto bounds = path.getBounds();
        return {Kind::Path, bounds, 0.0f, std::move(path)};
    }

    /// The shape as a path (the rounded rectangle with its corner size).
    juce::Path ToPath() const
    {
        juce::Path path;
        switch (mKind)
        {
        case Kind::Rectangle:
            path.addRectangle(mBounds);
            break;
        case Kind::RoundedRectangle:
            path.addRoundedRectangle(mBounds, mCornerSize);
            break;
        case Kind::Path:
            path = mPath;
            break;
        }
        return path;
    }
};

/// What an effect needs of the component it belongs to: the GUI scale and
/// the two shapes of its drawable, the outline and the shape inside the
/// border. The widget base provides them from its drawable.
class IFXOwner
{
public:
    virtual ~IFXOwner() = default;
    /// 1.0 at 100 %.
    virtual float GetFXGuiScale() const = 0;
    virtual FXShape GetFXOutlineShape() const = 0;
    virtual FXShape GetFXInnerShape() const = 0;
};

} // namespace Quenmar::JuceQuenmarLib
