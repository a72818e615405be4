#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The panel managers of the envelopes follow two kinds of parameters: ids[0]
/// picks which envelope is shown (its discrete index counted from firstPage),
/// and ids[1..envelopeCount] hold each envelope's own setting. Given the
/// parameter that changed, answers the one whose value decides the panel: the
/// newly picked envelope's, or the changed one when it belongs to the picked
/// envelope; nothing when the change moves no panel (an id not followed, a
/// page past the envelopes, another envelope's setting). selected is the
/// picked envelope, 0-based; it follows the selector.
template <typename DiscreteIndexOf>
std::optional<int> ParameterDecidingThePanel(const std::vector<int>& ids, int changedId, int envelopeCount,
                                             int firstPage, int& selected, DiscreteIndexOf discreteIndexOf)
{
    const auto found = std::find(ids.begin(), ids.end(), changedId);
    if (found == ids.end())
        return std::nullopt;
    const auto position = static_cast<int>(found - ids.begin());
    if (position == 0)
    {
        const int page = discreteIndexOf(changedId);
        // A selector past the envelopes names no setting: keep what is shown.
        if (page < firstPage || page > envelopeCount)
            return std::nullopt;
        selected = page - 1;
        return ids[static_cast<std::size_t>(page)];
    }
    if (position > envelopeCount || position != selected + 1)
        return std::nullopt;
    return changedId;
}

} // namespace Quenmar::JuceQuenmarLib
