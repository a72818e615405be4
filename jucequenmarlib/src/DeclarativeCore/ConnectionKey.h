#pragma once

#include <string>
#include <tuple>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class Signals;
class Slots;

/// Names one connection made by the signal connector: source table, signal
/// name, destination table, slot name, ordered lexicographically in that
/// order (tables by address).
struct ConnectionKey
{
    const Signals* mSource = nullptr;
    std::string mSignalName;
    const Slots* mDestination = nullptr;
    std::string mSlotName;

    bool operator<(const ConnectionKey& other) const
    {
        return std::tie(mSource, mSignalName, mDestination, mSlotName) <
               std::tie(other.mSource, other.mSignalName, other.mDestination, other.mSlotName);
    }
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
