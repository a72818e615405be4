#include "widgets/envelopes/MultiPointEnvelopeRoles.h"

#include <array>
#include <utility>

namespace Quenmar::JuceQuenmarLib::MultiPointEnvelopeRoles
{

namespace
{
constexpr const char* kLastActivePointIndex = "EnvelopLastActivePointIndex";
constexpr const char* kRandX = "RandX";
constexpr const char* kRandY = "RandY";

/// Names recognised anywhere in a parameter name, in the order they are tried.
const std::array<std::pair<const char*, Role>, 11> kContained{{
    {"Edited Point", Role::EditedPoint},
    {"Edited X", Role::EditedX},
    {"Edited Y", Role::EditedY},
    {"Feedback Current Phase", Role::FeedbackPhase},
    {"Current Phase Position", Role::PhasePosition},
    {"Bipolar", Role::Bipolar},
    {"Added Point", Role::AddedPoint},
    {"Removed Point", Role::RemovedPoint},
    {"LinkFirstAndLast", Role::LinkFirstAndLast},
    {"Scale", Role::Scale},
    {"Snap To Grid", Role::SnapToGrid},
}};

bool StartsWith(const std::string& name, const std::string& prefix)
{
    return name.compare(0, prefix.size(), prefix) == 0;
}

/// Grid divisions of the three zoom steps of "SetGridSize".
constexpr int kFineGrid = 128;
constexpr int kMediumGrid = 64;
constexpr int kCoarseGrid = 32;
constexpr double kGridSteps = 3.0;
} // namespace

Parsed Parse(const std::string& name, bool withLevel)
{
    if (name == kLastActivePointIndex)
        return {Role::LastActivePointIndex, 0};
    for (const auto& [text, role] : kContained)
        if (name.find(text) != std::string::npos)
            return {role, 0};
    const std::string randX = kRandX;
    const std::string randY = kRandY;
    if (StartsWith(name, randX))
        return {Role::RandX, std::stoi(name.substr(randX.size()))};
    if (withLevel && StartsWith(name, randY))
        return {Role::RandY, std::stoi(name.substr(randY.size()))};
    return {};
}

int RandListIndex(const Parsed& parsed, bool withLevel, int maxPoints)
{
    const int k = parsed.mNumber;
    if (k < 1 || k > maxPoints)
        return -1;
    if (parsed.mRole == Role::RandX)
        return withLevel ? 2 * k - 2 : k - 1;
    if (parsed.mRole == Role::RandY && withLevel)
        return 2 * k - 1;
    return -1;
}

int GridDivisions(double x)
{
    const int step = static_cast<int>(x * kGridSteps);
    if (step <= 0)
        return kFineGrid;
    return step == 1 ? kMediumGrid : kCoarseGrid;
}

int PointXIndex(int point, bool withLevel)
{
    return withLevel ? 2 * point : point;
}

int PointYIndex(int point)
{
    return 2 * point + 1;
}

int SegmentIndex(int segment, int maxPoints)
{
    return 2 * maxPoints + segment;
}

} // namespace Quenmar::JuceQuenmarLib::MultiPointEnvelopeRoles
