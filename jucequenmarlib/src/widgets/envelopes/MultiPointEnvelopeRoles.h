#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib::MultiPointEnvelopeRoles
{

/// What a parameter of a multipoint editor's list does, told by its name.
enum class Role
{
    None,
    LastActivePointIndex,
    EditedPoint,
    EditedX,
    EditedY,
    FeedbackPhase,
    PhasePosition,
    Bipolar,
    AddedPoint,
    RemovedPoint,
    LinkFirstAndLast,
    Scale,
    SnapToGrid,
    RandX,
    RandY
};

struct Parsed
{
    Role mRole = Role::None;
    /// The point number k of "RandX"/"RandY" names (1 for the first point).
    int mNumber = 0;
};

/// The role of a parameter name; the first test that matches wins, so a
/// name holding both "Edited X" and "Scale" edits x. "RandX"/"RandY" take
/// the number after them (std::stoi: an invalid or out-of-range number
/// throws); "RandY" names are roles only with level.
Parsed Parse(const std::string& name, bool withLevel);

/// The binding index of the randomness entry of a "RandX"/"RandY" name for
/// an editor of maxPoints points; -1 for a number outside 1..maxPoints.
int RandListIndex(const Parsed& parsed, bool withLevel, int maxPoints);

/// Grid divisions for the "SetGridSize" slot's first value.
int GridDivisions(double x);

/// Binding indexes of point k's x and level and of segment j's curve.
int PointXIndex(int point, bool withLevel);
int PointYIndex(int point);
int SegmentIndex(int segment, int maxPoints);

} // namespace Quenmar::JuceQuenmarLib::MultiPointEnvelopeRoles
