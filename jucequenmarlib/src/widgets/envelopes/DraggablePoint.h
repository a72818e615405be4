#pragma once

#include <string>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// A point of an envelope editor that the user drags; it reports its
/// presses, drags, releases and double-clicks to its owner, which decides
/// where it goes. Drawn as a disc, in its highlight colour while highlighted.
class DraggablePoint : public DeclarativeUI::SmartComponent
{
public:
    class Owner
    {
    public:
        virtual ~Owner() = default;
        /// The centre the point would have if it followed the mouse.
        virtual void PointDragged(int index, juce::Point<float> centre, const juce::MouseEvent& event) = 0;
        virtual void PointReleased(int index) = 0;
        virtual void PointPressed(int index, juce::Point<float> centre, const juce::MouseEvent& event) = 0;
        virtual void PointDoubleClicked(int index) = 0;
    };

    DraggablePoint(const std::string& name, int index, Owner& owner);

    void SetIndex(int index) { mIndex = index; }
    int GetIndex() const { return mIndex; }
    /// Places the point centred on (x, y).
    void SetCentrePosition(float x, float y);
    juce::Point<float> GetCentre() const { return getBounds().toFloat().getCentre(); }
    void SetHighlighted(bool on);
    bool IsHighlighted() const { return mHighlighted; }
    void SetHighlightColour(juce::Colour colour) { mHighlightColour = colour; }
    juce::Colour GetHighlightColour() const { return mHighlightColour; }
    void SetColour(juce::Colour colour) { mColour = colour; }

    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

private:
    int mIndex;
    Owner& mOwner;
    juce::Point<float> mCentreAtPress;
    bool mHighlighted = false;
    /// Transparent white: not set.
    juce::Colour mHighlightColour{0x00ffffffu};
    juce::Colour mColour{0xffffffffu};
};

} // namespace Quenmar::JuceQuenmarLib
