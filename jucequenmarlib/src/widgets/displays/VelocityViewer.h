#pragma once

// A narrow strip that shows a selected velocity, or a range of velocities, as
// ticks with their numbers: velocity 1 at the bottom, 127 at the top. The
// values arrive through the slot "SetSelectedVelocityRange". Message thread only.

#include <string>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

class VelocityViewer : public DeclarativeUI::SmartComponent
{
public:
    static constexpr float kDefaultNotesHeight = 20.0f;
    static constexpr int kLowestVelocity = 1;
    static constexpr int kHighestVelocity = 127;

    explicit VelocityViewer(const std::string& name) : SmartComponent(name) {}

    bool CreateSlot(const std::string& name) override;
    void ReadCustomAttributes(const Node* node, const Node* style,
                              const DeclarativeUI::SShared& shared) override;
    void PaintBackground(juce::Graphics& g) override;

    void SetSelectedVelocityRange(int low, int high);
    float GetNotesHeight() const { return mNotesHeight; }

private:
    /// The y of the tick of a velocity.
    int TickY(int velocity, float rowHeight) const;
    void DrawTick(juce::Graphics& g, int y) const;

    int mLow = 0;
    int mHigh = 0;
    float mNotesHeight = kDefaultNotesHeight;
};

} // namespace Quenmar::JuceQuenmarLib
