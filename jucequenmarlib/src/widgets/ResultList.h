#pragma once

// The generic list widget of the GUI descriptions: a vertical list of rows
// split into columns of text read on demand from a row source. It paints
// hover, selection and a highlighted row, reports clicks, double clicks and
// right clicks, supports single or multiple selection (Ctrl and Shift) and
// keyboard navigation (Up, Down, Delete, Tab), and keeps the current row
// visible inside an enclosing viewport. No tag makes a plain list: derived
// lists supply the rows and the columns. Message thread only.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/ISRows.h"
#include "widgets/ResultListParams.h"

namespace Quenmar::JuceQuenmarLib
{

class ResultList : public DeclarativeUI::SmartComponent, public juce::MultiTimer
{
public:
    /// Kinds of RowClicked.
    enum ClickKind : int
    {
        kDoubleClick = 0,
        kLeftClick = 1,
        kRightClick = 2,
    };
    /// Timers of the list's multi-timer; derived lists number theirs from kFirstDerivedTimer.
    enum TimerId : int
    {
        kDelayedClickTimer = 0,
        kTextScrollTimer = 1,
        kFirstDerivedTimer = 2,
    };
    /// Two releases on the same row closer than this make a double click.
    static constexpr juce::int64 kDoubleClickMs = 400;

    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnRowClicked(int row, int kind) = 0;
        virtual void OnDeleteRequested(const std::vector<int>& rows) = 0;
        virtual void OnSelectionChanged(const std::vector<int>& rows) = 0;
        virtual void OnHoveredRowChanged(int row) = 0;
    };

    /// The rows are not owned and outlive the list.
    ResultList(const std::string& name, const ResultListParams& params, ISRows& rows,
               const std::string& firstRowFont = {});
    ~ResultList() override;

    void AddListener(IListener* listener) { mListeners.insert(listener); }
    void RemoveListener(IListener* listener) { mListeners.erase(listener); }

    // ---- Operations that derived lists override ---------------------------------------------------
    /// The default reports clicks on selectable rows to the listeners (see the .cpp).
    virtual void RowClicked(int kind, int row, int x, const juce::ModifierKeys& mods);
    virtual bool IsRowSelectable(int row) const { return row >= 0; }
    virtual void NotifyDeleteRequested(const std::vector<int>& rows);
    virtual void NotifyRowClicked(int row, int kind);
    virtual void NotifySelectionChanged(const std::vector<int>& rows);
    virtual void NotifyHoveredRowChanged(int row);
    virtual void SetSelectedRows(const std::vector<int>& rows, bool scroll);
    virtual void SetHighlightedRow(int row);
    virtual int GetColumnTextWidth(int column) const;
    /// Sets the height to the rows (at least one) plus the spare rows; only
    /// inside a viewport, which scrolls it.
    virtual void ResizeToContent();

    // ---- Selection ---------------------------------------------------------------------------------
    /// Ignored out of range or when already selected; does not notify.
    void AddToSelection(int row);
    /// Removes every occurrence and notifies.
    void RemoveFromSelection(int row);
    /// From the last selected row to row, inclusive.
    void SelectRangeTo(int row);
    /// Empties the selection without notifying.
    void ClearSelection() { mSelectedRows.clear(); }
    bool IsRowSelected(int row) const;
    const std::vector<int>& GetSelectedRows() const { return mSelectedRows; }
    int GetHoveredRow() const { return mHoveredRow; }
    void SetHoveredRow(int row) { mHoveredRow = row; }
    int GetHighlightedRow() const { return mHighlightedRow; }

    // ---- Geometry -----------------------------------------------------------------------------------
    /// The row height in pixels at the current width.
    int GetRowHeight() const;
    /// The text size in points at the current width.
    float GetTextSize() const;
    int GetRowIndexAt(int y) const;
    int GetRowTop(int row) const;
    /// Brings the row into the enclosing viewport's visible area (nothing without one).
    void ScrollToRow(int row);
    const std::vector<ColumnDescription>& GetColumns() const { return mColumns; }
    ISRows& GetRows() const { return mRows; }
    juce::Font GetRowFont() const;

    // ---- Overrides ----------------------------------------------------------------------------------
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void parentHierarchyChanged() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void PaintBackground(juce::Graphics& g) override;
    void LayoutChildren() override;
    void timerCallback(int timerId) override;

protected:
    /// Emits "ListChanged".
    void EmitListChanged() { mListChanged(); }
    /// For the next release only: the selection stays as it is (a derived
    /// list's context menu acts on the whole selection).
    void KeepSelectionForNextRelease() { mKeepSelectionOnce = true; }
    void FindScrollOwner();

    ISRows& mRows;
    std::set<IListener*> mListeners;
    bool mInitialised = false;
    ResultListParams mParams;
    std::string mFirstRowFont;
    bool mMultiSelection = true;
    bool mSelectionLocked = false;
    bool mDeleteKeyEnabled = true;
    bool mRightClickSelects = false;
    /// Left clicks are reported after the double-click time, unless a double click came.
    bool mDelayLeftClicks = false;
    bool mKeepScrollOnLayout = false;
    std::vector<int> mSelectedRows;
    int mHoveredRow = -1;
    int mHighlightedRow = -1;
    int mSpareRows = 1;
    std::vector<ColumnDescription> mColumns;
    juce::Viewport* mScrollOwner = nullptr;
    juce::int64 mLastClickTime = 0;
    int mLastClickedRow = -1;

private:
    void HandleRelease(int row, const juce::MouseEvent& event);
    void MoveSelection(int step);
    void PaintRow(juce::Graphics& g, int row, int width, int pad, int h);

    /// The width the node declared (the width when the children were loaded).
    int mDeclaredWidth = 0;
    bool mKeepSelectionOnce = false;
    struct PendingClick
    {
        int row = -1;
        int x = 0;
        juce::ModifierKeys mods;
    };
    PendingClick mPendingClick;
    VoidSignal mListChanged;
    VoidSignal mListDoubleClicked;
};

} // namespace Quenmar::JuceQuenmarLib
