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
#include "widgets/viewport/ZoomableComponent.h"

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
        kTextScrollTimer = 1,
        kFirstDerivedTimer = 2,
    };
    /// Two releases on the same row closer than this make a double click.
    static constexpr juce::int64 kDoubleClickMs = 400;
    /// A press moves further than this (rounded) before it drags rows.
    static constexpr int kDragThresholdPixels = 6;
    /// The drag image shows at most this many rows.
    static constexpr int kMaxDragImageRows = 25;
    /// The marquee waits this long at each end of its text.
    static constexpr int kMarqueePauseMs = 500;
    static constexpr int kMarqueePeriodMs = 30;
    static constexpr int kMarqueeMsPerPixel = 20;

    /// The screen-reader handler of the list (its role: a list item).
    class ResultListAH : public SmartComponentAH
    {
    public:
        explicit ResultListAH(ResultList& list);
        ResultList& GetList() const { return mList; }

    private:
        ResultList& mList;
    };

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
    /// Titles the list after its last selected row (for screen readers).
    virtual void UpdateAccessibilityTitle(const std::string& text, int flag);
    virtual int GetColumnTextWidth(int column) const;
    /// A derived list may change a row's two text colours before it is painted.
    virtual void AdjustRowColours(juce::Colour& /*text*/, juce::Colour& /*secondary*/, int /*row*/) {}
    /// Inside its zoomable container: sets the height to the rows (at least
    /// one) plus the spare rows, and the container scrolls it.
    virtual void ResizeToContent();
    /// A derived list starts the drag of the image in the container.
    virtual void StartRowDrag(juce::DragAndDropContainer& /*container*/, const juce::Image& /*image*/,
                              juce::Point<int> /*offset*/)
    {
    }

    // ---- Selection ---------------------------------------------------------------------------------
    /// Ignored out of range or when already selected; does not notify.
    void AddToSelection(int row);
    /// Removes every occurrence and notifies.
    void RemoveFromSelection(int row);
    /// From the last selected row to row, inclusive.
    void SelectRangeTo(int row);
    /// Makes row the only selected row: the emptied selection is told first,
    /// then (unless notifyRow is false) the new one.
    void SelectOnly(int row, bool notifyRow = true);
    /// Empties the selection without notifying.
    void ClearSelection() { mSelectedRows.clear(); }
    bool IsRowSelected(int row) const;
    const std::vector<int>& GetSelectedRows() const { return mSelectedRows; }
    int GetHoveredRow() const { return mHoveredRow; }
    void SetHoveredRow(int row) { mHoveredRow = row; }
    int GetHighlightedRow() const { return mHighlightedRow; }
    /// Selects row 0 as a click would (when there are rows) and takes the keyboard focus.
    void SelectFirstRowAndFocus();
    const std::vector<int>& GetDraggedRows() const { return mDraggedRows; }

    // ---- Geometry -----------------------------------------------------------------------------------
    /// The row height in pixels at the current width.
    int GetRowHeight() const;
    /// The text size in points at the current width.
    float GetTextSize() const;
    /// The current width over the declared one: the zoom the list lays its rows out at.
    float GetLayoutScale() const;
    int GetRowIndexAt(int y) const;
    int GetRowTop(int row) const;
    /// Brings the row into the enclosing viewport's visible area (nothing without one).
    void ScrollToRow(int row);
    /// The first row the enclosing container shows (0 without one).
    int GetFirstVisibleRow() const;
    /// One past the last row the enclosing container shows (the row count without one).
    int GetEndVisibleRow() const;
    ZoomableComponent* GetScrollOwner() const { return mScrollOwner; }
    const std::vector<ColumnDescription>& GetColumns() const { return mColumns; }
    ISRows& GetRows() const { return mRows; }
    juce::Font GetRowFont() const;

    // ---- Painting helpers ------------------------------------------------------------------------
    /// The image shown while the dragged rows move, and its offset from the mouse.
    juce::Image CreateDragImage(juce::Point<int> mousePosition, juce::Point<int>& offset);
    /// Measures the marquee row's overflow and starts scrolling it when its text does not fit.
    void StartMarquee();
    /// Moves the row's overflowing columns by offset, each stopped at its own overflow.
    void SetMarqueeOffset(int row, int offset);
    const std::vector<int>& GetMarqueeOffsets() const { return mMarqueeOffsets; }
    int GetMarqueeRow() const { return mMarqueeRow; }

    // ---- Overrides ----------------------------------------------------------------------------------
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(juce::Component::FocusChangeType cause) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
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
    bool mKeepScrollOnLayout = false;
    bool mDragEnabled = false;
    bool mMarqueeEnabled = false;
    std::vector<int> mSelectedRows;
    int mHoveredRow = -1;
    int mHighlightedRow = -1;
    int mSpareRows = 1;
    std::vector<ColumnDescription> mColumns;
    ZoomableComponent* mScrollOwner = nullptr;
    juce::int64 mLastClickTime = 0;
    int mLastClickedRow = -1;
    bool mDragging = false;
    std::vector<int> mDraggedRows;
    int mMarqueeRow = -1;
    int mMarqueeOverflow = 0;
    int mMarqueeDuration = 0;
    int mMarqueeElapsed = 0;
    std::vector<int> mMarqueeOffsets;

private:
    void HandleRelease(int row, const juce::MouseEvent& event);
    /// Removes every occurrence of the row, retitles the list and repaints, without notifying.
    void EraseFromSelection(int row);
    void MoveSelection(int step);
    void PaintRow(juce::Graphics& g, int row, int width, int pad, int h);
    void PaintCell(juce::Graphics& g, int row, int column, juce::Rectangle<int> area, bool ellipses);
    /// The column's text width minus the width of the row's text (negative: it overflows).
    int ColumnMargin(int row, int column) const;
    void RepaintRow(int row);
    void AdvanceMarquee();
    void StartDrag(const juce::MouseEvent& event, int row);
    /// Sets a colour from a hexadecimal string and repaints.
    void SetColourSlot(juce::Colour& colour, const std::string& text);

    /// The width the node declared (the width when the children were loaded).
    int mDeclaredWidth = 0;
    bool mKeepSelectionOnce = false;
    VoidSignal mListChanged;
    VoidSignal mListDoubleClicked;
};

} // namespace Quenmar::JuceQuenmarLib
