#pragma once

namespace Quenmar::JuceQuenmarLib
{

/// A widget that shows a highlighted value range kept in a data parameter:
/// what the highlight overlays and containers reach by a run-time cast.
class Highlightable
{
public:
    virtual ~Highlightable() = default;

    /// The id of the data parameter that holds the range.
    virtual int GetHighlightParamId() const = 0;
    /// Sets a range starting at the value when there is none yet.
    virtual void CreateHighlight() = 0;
    /// Removes the range.
    virtual void RemoveHighlight() = 0;

protected:
    Highlightable() = default;
    Highlightable(const Highlightable&) = default;
    Highlightable& operator=(const Highlightable&) = default;
};

} // namespace Quenmar::JuceQuenmarLib
