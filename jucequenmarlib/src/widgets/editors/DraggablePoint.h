#pragma once

#include <cstdint>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A point of a curve or envelope editor that the user drags. It tells its
/// owner of drags (with the centre the pointer asks for, in the owner's
/// coordinates, a quarter of the travel while Ctrl is held, kept inside the
/// owner), releases, presses, double-clicks, the mouse entering and leaving it
/// and wheel moves over it; the owner decides where the point goes.
/// A point of an owner that read a point style draws from its copy of that
/// style (outline, fill, ring, dot, shadow or image, and its text label when
/// "text-display" is on); otherwise, without a
/// "bg-image", it draws a disc half its size, in its highlight colour while
/// the owner highlights it.
class DraggablePoint : public DeclarativeUI::SmartComponent, private juce::Timer
{
public:
    enum class PointShape : std::int32_t
    {
        Circle = 0,
        Square = 1
    };

    /// How the points of one owner draw; each point copies it when made.
    struct PointStyle
    {
        PointShape mShape = PointShape::Circle;
        bool mFill = false;
        juce::Colour mColour{0xffffffffu};
        juce::Colour mFillColour{0x00ffffffu};
        juce::Colour mCircleColour{0x00ffffffu};
        bool mCircled = false;
        std::string mImagePath;
        bool mDisplayImage = false;
        bool mDisplayOnHover = false;
        bool mDisplayShadow = false;
        juce::Colour mShadowColour{0xff000000u};
        float mShadowSize = 0.0f;
        float mShadowX = 0.0f;
        float mShadowY = 0.0f;
        float mBorderThickness = 2.0f;
        juce::Colour mDotColour{0x00000000u};
        float mDotSize = 0.0f;
        bool mFlatDesign = false;
    };

    /// Every widget that owns draggable points. Each callback names the point
    /// and its index; positions are point centres in the owner's pixels, kept
    /// inside the owner. Only drags must be handled; the other gestures are
    /// ignored unless the owner takes them.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void PointDragged(DraggablePoint& point, int index, juce::Point<int> centre,
                                  const juce::MouseEvent& event) = 0;
        /// centre: the point's centre at the release.
        virtual void PointReleased(DraggablePoint& /*point*/, int /*index*/, juce::Point<int> /*centre*/,
                                   const juce::MouseEvent& /*event*/)
        {
        }
        /// centre: the point's centre at the press, where a drag starts from.
        virtual void PointPressed(DraggablePoint& /*point*/, int /*index*/, juce::Point<int> /*centre*/,
                                  const juce::MouseEvent& /*event*/)
        {
        }
        virtual void PointDoubleClicked(DraggablePoint& /*point*/, int /*index*/,
                                        const juce::MouseEvent& /*event*/)
        {
        }
        virtual void PointMouseEnter(DraggablePoint& /*point*/, int /*index*/,
                                     const juce::MouseEvent& /*event*/)
        {
        }
        virtual void PointMouseExit(DraggablePoint& /*point*/, int /*index*/,
                                    const juce::MouseEvent& /*event*/)
        {
        }
        /// True when the owner used the wheel; otherwise it goes on to the
        /// point's parent as any component's wheel does. The owner is asked
        /// first so that a wheel it uses does not also scroll an enclosing view.
        virtual bool PointMouseWheelMoved(DraggablePoint& /*point*/, int /*index*/,
                                          const juce::MouseEvent& /*event*/,
                                          const juce::MouseWheelDetails& /*wheel*/)
        {
            return false;
        }
        /// True when a press at position (in the owner's pixels) should pass
        /// this point by and go to the one under it: owners whose points can
        /// lie on one another keep every stack separable this way.
        virtual bool PointLetsPressThrough(DraggablePoint& /*point*/, int /*index*/,
                                           juce::Point<int> /*position*/)
        {
            return false;
        }
        /// The normalised right edge of the owner's last point, for owners that track one.
        virtual float GetLastPointPosition() const { return 0.0f; }

        /// Fills the style from the owner's element ("pt-shape", "pt-color", ...);
        /// absent attributes keep the current values. Call before making points.
        void ReadPointStyle(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared);
        const PointStyle& GetPointStyle() const { return mPointStyle; }
        /// True once ReadPointStyle ran: points then draw from the style.
        bool HasPointStyle() const { return mPointStyleRead; }

    protected:
        PointStyle mPointStyle;

    private:
        bool mPointStyleRead = false;
    };

    /// A point of 26 x 26 pixels centred on centre, in its owner's style.
    DraggablePoint(const std::string& name, Owner& owner, int index, juce::Point<int> centre);
    ~DraggablePoint() override;

    int GetIndex() const { return mIndex; }
    void SetIndex(int index) { mIndex = index; }
    /// Places the point centred on (x, y) of its owner.
    void SetCentrePosition(float x, float y);
    /// The centre over the owner's width and height, as last placed.
    float GetNormX() const { return mNormX; }
    float GetNormY() const { return mNormY; }
    /// Moves the centre along one axis, the other kept.
    void SetCentreX(int x);
    void SetCentreY(int y);
    /// Takes an owner's style (again), and draws from it from now on.
    void ApplyStyle(const PointStyle& style);
    void SetShowImage(bool on);
    /// The inner dot's colour and diameter (a share of the point's).
    void SetDot(juce::Colour colour, float size);
    /// The centre as the editors count it: the top-left corner plus half the
    /// width on both axes (points are square), truncated.
    juce::Point<int> GetCentre() const;
    /// The centre captured at mouse-down, from which a drag computes the new position.
    juce::Point<int> GetDragAnchor() const { return mCentreAtPress; }
    /// Moves the drag's origin along x, for a view that scrolls under a held drag.
    void ShiftDragAnchorX(int pixels) { mCentreAtPress.x += pixels; }
    void SetColour(juce::Colour colour);
    /// The point's own copy of its owner's style.
    const PointStyle& GetStyle() const { return mStyle; }
    /// The highlight ring of the edited point.
    void SetCircled(bool on);
    bool IsCircled() const { return mStyle.mCircled; }
    /// The owner's highlight (a sustain point, say), apart from the mouse hover.
    void SetPointHighlighted(bool on);
    bool IsPointHighlighted() const { return mHighlighted; }
    void SetHighlightColour(juce::Colour colour);
    juce::Colour GetHighlightColour() const { return mHighlightColour; }

    /// The drawn diameter of a styled point: 0.4 of its height at rest, up to
    /// 0.6 while the mouse is over it (one pixel per hover tick).
    float GetDiameter() const { return mDiameter; }
    /// Advances the hover animation by one tick (the timer's work).
    void StepHoverAnimation();
    bool IsHoverAnimating() const { return isTimerRunning(); }

    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    /// The point takes the mouse while enabled (with its parents), or when
    /// set to react to the mouse while disabled, unless its owner passes the
    /// press on to a point under it.
    bool hitTest(int x, int y) override;

    /// Travel kept of a drag while Ctrl is held.
    static constexpr float kFineDragFactor = 0.25f;
    /// The point height at which the drawing sizes below hold.
    static constexpr float kReferenceSize = 26.0f;
    static constexpr float kRestDiameter = 10.4f;
    static constexpr float kHoverDiameter = 15.6f;
    static constexpr int kHoverTickMs = 20;
    /// The unstyled disc's diameter over the point's size.
    static constexpr float kDiscProportion = 0.5f;

private:
    void timerCallback() override { StepHoverAnimation(); }
    void RequestHoverStep(bool& request);
    void PaintFromStyle(juce::Graphics& g);
    void PaintStyledCircle(juce::Graphics& g, juce::Colour line, juce::Colour fill, float thickness);
    void PaintStyledSquare(juce::Graphics& g, juce::Colour line, juce::Colour fill, float thickness);
    void PaintShadow(juce::Graphics& g);
    /// The drawable's text, centred, in the point colour, while "text-display" is on.
    void PaintLabel(juce::Graphics& g);
    /// Puts the style's image ("pt-img") under "bg-image", found by the image
    /// manager; none when the style has none or it is not found.
    void TakeStyleImage();
    /// The style's image; invalid when there is none.
    juce::Image GetStyleImage() const;
    void StoreNormalised(juce::Point<float> centre, bool x, bool y);
    /// The owner as a component, whose size bounds the centre; null when it is none.
    const juce::Component* OwnerComponent() const;
    /// A centre kept inside the owner: 0..width and 0..height.
    juce::Point<int> ClampToOwner(juce::Point<int> centre) const;

    Owner& mOwner;
    PointStyle mStyle;
    bool mStyled;
    int mIndex;
    juce::Point<int> mCentreAtPress;
    juce::Colour mColour{0xFFE0E0E0u};
    bool mHighlighted = false;
    float mDiameter = 0.0f;
    float mNormX = 1.0f;
    float mNormY = 1.0f;
    bool mGrowing = false;
    bool mShrinking = false;
    /// The style image name now under "bg-image" (empty: none taken).
    std::string mStyleImageName;
    /// Transparent white: not set.
    juce::Colour mHighlightColour{0x00FFFFFFu};
};

} // namespace Quenmar::JuceQuenmarLib
