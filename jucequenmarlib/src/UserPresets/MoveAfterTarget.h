#pragma once

#include <algorithm>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// Moves the items that `matches` accepts to just after the item at
/// position `target` (to the front for -1), all others keeping their order
/// and the moved ones theirs. The caller checks -1 <= target < size.
template <typename T, typename Match> void MoveAfterTarget(std::vector<T>& items, int target, Match matches)
{
    const auto after = items.begin() + (target + 1);
    std::stable_partition(after, items.end(), matches);
    if (target >= 0)
        std::stable_partition(items.begin(), after, [&matches](const T& item) { return !matches(item); });
}

} // namespace Quenmar::JuceQuenmarLib
