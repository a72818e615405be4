#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "widgets/samples/SampleRowList.h"

namespace Quenmar::JuceQuenmarLib
{

/// A sample browser list of rows of one kind: the rows are its children,
/// listened to and deleted by the list, one of them selected by index and
/// name; the list lays them out and takes their height. Message thread only.
template <class Item> class SampleRowListOf : public SampleRowList
{
public:
    using SampleRowList::SampleRowList;
    ~SampleRowListOf() override { DeleteRows(); }

    const std::vector<Item*>& GetRows() const { return mRows; }
    /// The row at `index`, or null outside the rows.
    Item* RowAt(std::int64_t index) const
    {
        if (index < 0 || index >= static_cast<std::int64_t>(mRows.size()))
            return nullptr;
        return mRows[static_cast<std::size_t>(index)];
    }
    const std::string& GetSelectedName() const { return mSelectedName; }
    /// The selected row; `chosen` false: the cued one, in a list that cues.
    virtual std::int64_t GetSelectedIndex(bool /*chosen*/) const { return mSelectedIndex; }
    virtual void SetSelectedIndex(std::int64_t index, bool /*chosen*/) { mSelectedIndex = index; }
    /// A row was picked; `confirm` chooses it in a list that cues (which otherwise cues it).
    virtual void OnItemSelected(Item* row, bool confirm) = 0;

    /// Lays the rows out; the height the list needs for them.
    virtual int LayoutItems() = 0;
    /// Shows the row in the list's selected look, or in its normal one.
    virtual void ShowSelected(Item& row, bool selected) = 0;
    /// No row selected, each shown in the normal look.
    void ClearSelection()
    {
        if (Item* row = RowAt(mSelectedIndex))
            ShowSelected(*row, false);
        mSelectedIndex = -1;
        mSelectedName.clear();
        this->repaint();
    }
    /// Called before a row is deleted.
    virtual void OnItemRemoved(Item& /*row*/) {}

protected:
    /// Adds the row as a listened-to child at `index` (at most the end).
    Item& InsertRow(std::unique_ptr<Item> row, std::size_t index)
    {
        Item* raw = row.get();
        AddSmartChild(std::move(row));
        addAndMakeVisible(raw);
        raw->AddListener(this);
        mRows.insert(mRows.begin() + static_cast<std::ptrdiff_t>(std::min(index, mRows.size())), raw);
        return *raw;
    }
    void DeleteItemAt(std::size_t index)
    {
        Item* row = mRows[index];
        OnItemRemoved(*row);
        row->RemoveListener(this);
        mRows.erase(mRows.begin() + static_cast<std::ptrdiff_t>(index));
        DeleteSmartChild(row);
    }
    void DeleteRows()
    {
        while (!mRows.empty())
            DeleteItemAt(mRows.size() - 1);
    }
    /// The row `component` is, when it is one of this list's.
    Item* OwnRow(DeclarativeUI::SmartComponent* component) const
    {
        auto* row = dynamic_cast<Item*>(component);
        return row != nullptr && std::find(mRows.begin(), mRows.end(), row) != mRows.end() ? row : nullptr;
    }
    /// Selects the first row `matches` accepts, shown selected, the others
    /// shown normal; the selected name is left to the caller.
    template <class Matches> void SelectFirst(Matches&& matches)
    {
        mSelectedName.clear();
        mSelectedIndex = -1;
        for (std::size_t i = 0; i < mRows.size(); ++i)
        {
            const bool chosen = mSelectedIndex < 0 && matches(*mRows[i]);
            if (chosen)
                mSelectedIndex = static_cast<std::int64_t>(i);
            ShowSelected(*mRows[i], chosen);
        }
        this->repaint();
    }
    /// Lays the rows out and sizes the list to them, without the list's own
    /// resize handling doing the same again.
    void Relayout()
    {
        mLayingOut = true;
        const int height = LayoutItems();
        setBounds(getX(), getY(), getWidth(), height);
        mLayingOut = false;
        // Resizing lays the children out from their records, which rows have none of.
        LayoutItems();
    }
    bool IsLayingOut() const { return mLayingOut; }

    std::string mSelectedName;
    std::int64_t mSelectedIndex = -1;

private:
    std::vector<Item*> mRows; // children, deleted by the list
    bool mLayingOut = false;
};

} // namespace Quenmar::JuceQuenmarLib
