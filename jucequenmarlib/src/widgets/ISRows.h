#pragma once

// The row source of a result list: how many rows there are and the text of
// each cell, read on demand. The list never owns its source. SRows keeps the
// derived list's row records in a vector; the records are moved, never
// copied, when rows are inserted or erased. Message thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class ISRows
{
public:
    virtual ~ISRows() = default;
    virtual int GetRowCount() const = 0;
    /// Empty for a row index outside the rows.
    virtual std::string GetCellText(int row, int column) const = 0;
    /// The rows changed: the list repaints.
    virtual void Changed() = 0;
};

template <class Row> class SRows : public ISRows
{
public:
    /// The text of one cell of an existing row.
    using CellText = std::function<std::string(const Row&, int column)>;

    explicit SRows(CellText cellText) : mCellText(std::move(cellText)) {}

    int GetRowCount() const override { return static_cast<int>(mRows.size()); }
    std::string GetCellText(int row, int column) const override
    {
        if (row < 0 || row >= GetRowCount())
            return {};
        return mCellText(mRows[static_cast<std::size_t>(row)], column);
    }
    void Changed() override
    {
        if (mChanged)
            mChanged();
    }
    /// What Changed runs (the list's repaint).
    void SetChangedHandler(std::function<void()> changed) { mChanged = std::move(changed); }

    std::vector<Row>& Rows() { return mRows; }
    const std::vector<Row>& Rows() const { return mRows; }

private:
    CellText mCellText;
    std::function<void()> mChanged;
    std::vector<Row> mRows;
};

} // namespace Quenmar::JuceQuenmarLib
