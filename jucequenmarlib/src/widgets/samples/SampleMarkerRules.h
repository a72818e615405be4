#pragma once

#include <array>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The ordering rules of a sample's four marker positions (normalized 0..1):
/// the trim start and end, the loop start and end, kept in order with a
/// minimum gap between paired markers. Knows nothing of widgets.
class SampleMarkerRules
{
public:
    enum Marker
    {
        kStart = 0,
        kEnd = 1,
        kLoopStart = 2,
        kLoopEnd = 3,
        kNone = 4
    };
    static constexpr int kMarkerCount = 4;

    /// One position that changed.
    struct Move
    {
        int marker = kNone;
        float value = 0.0f;
        /// A trim drag pushed a loop marker (the loop moved while it may be inactive).
        bool pushedLoop = false;
    };

    /// Drags a marker to the pointer position c. Bound markers that are
    /// pushed come first; the dragged marker comes last (also when unbound:
    /// it moves on screen only).
    std::vector<Move> Drag(int marker, float c);
    /// Puts a marker at x as far as the rules allow (pushed bound markers
    /// first, the marker itself last).
    std::vector<Move> Set(int marker, float x);
    /// The loop length a preserved-size drag keeps: at least the gap.
    void RefreshLoopLength();

    std::array<float, kMarkerCount> mPositions{0.0f, 1.0f, 0.0f, 1.0f};
    std::array<bool, kMarkerCount> mBound{};
    float mGap = 0.0f;
    float mStoredLoopLength = 1.0f;
    bool mPreserveLoopSize = false;

private:
    /// Moves a bound marker (an unbound one keeps its place).
    void Push(std::vector<Move>& moves, int marker, float value, bool pushedLoop);
};

} // namespace Quenmar::JuceQuenmarLib
