#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Undo/IUndoSystem.h"
#include "widgets/ISRows.h"
#include "widgets/ResultList.h"

namespace Quenmar::JuceQuenmarLib
{

class IUndoSystemGetter;

/// One state of the undo history as a list row: its name.
struct SUndoSystemDisplayListRow
{
    std::string mName;
};

/// The undo history as a list, "Initial State" first and the newest step
/// last; the current state is the selected row, and selecting a single row
/// moves the history to that state. Message thread only.
class UndoSystemDisplayList : public ResultList, public IUndoSystem::Listener
{
public:
    static constexpr float kOldestBrightness = 0.6f;
    static constexpr int kRowsAboveCurrent = 2;

    static std::unique_ptr<UndoSystemDisplayList> Create(const Node& node, const std::string& name,
                                                         DeclarativeUI::SShared& shared);
    UndoSystemDisplayList(const std::string& name, const ResultListParams& params, IUndoSystemGetter* getter);
    ~UndoSystemDisplayList() override;

    /// One row per state, the current one selected.
    void RebuildRows();
    void SetTextGradient(bool on) { mTextGradient = on; }

    void NotifySelectionChanged(const std::vector<int>& rows) override;
    void AdjustRowColours(juce::Colour& text, juce::Colour& secondary, int row) override;
    void UndoSystemChanged() override { RebuildRows(); }

    /// The brightness factor of a row's text: 60 % for the oldest state, full for the newest.
    static float BrightnessFactor(int row, int rowCount);

private:
    SRows<SUndoSystemDisplayListRow> mRowSource;
    IUndoSystemGetter* mGetter;
    bool mTextGradient = false;
    bool mListening = false;
    bool mRebuilding = false;
};

} // namespace Quenmar::JuceQuenmarLib
