#include "widgets/ResultList.h"

#include <algorithm>
#include <cmath>

#include "graphics/AFont.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// The separator line under each row: the text colour at a tenth of its alpha.
constexpr float kSeparatorAlphaFactor = 0.1f;
/// Up and Down keep this many rows between the new row and the viewport's edge.
constexpr int kScrollBorderRows = 3;

} // namespace

ResultList::ResultList(const std::string& name, const ResultListParams& params, ISRows& rows,
                       const std::string& firstRowFont)
    : SmartComponent(name), mRows(rows), mParams(params), mFirstRowFont(firstRowFont)
{
    RegisterSignal<>("ListChanged", &mListChanged);
    RegisterSignal<>("ListDoubleClicked", &mListDoubleClicked);
    setWantsKeyboardFocus(true);
}

ResultList::~ResultList()
{
    stopTimer(kDelayedClickTimer);
    stopTimer(kTextScrollTimer);
}

// ---- Notifications ---------------------------------------------------------------------------------

void ResultList::NotifyDeleteRequested(const std::vector<int>& rows)
{
    for (IListener* listener : std::set<IListener*>(mListeners))
        listener->OnDeleteRequested(rows);
}

void ResultList::NotifyRowClicked(int row, int kind)
{
    for (IListener* listener : std::set<IListener*>(mListeners))
        listener->OnRowClicked(row, kind);
}

void ResultList::NotifySelectionChanged(const std::vector<int>& rows)
{
    for (IListener* listener : std::set<IListener*>(mListeners))
        listener->OnSelectionChanged(rows);
}

void ResultList::NotifyHoveredRowChanged(int row)
{
    for (IListener* listener : std::set<IListener*>(mListeners))
        listener->OnHoveredRowChanged(row);
}

// ---- Selection -------------------------------------------------------------------------------------

bool ResultList::IsRowSelected(int row) const
{
    return std::find(mSelectedRows.begin(), mSelectedRows.end(), row) != mSelectedRows.end();
}

void ResultList::AddToSelection(int row)
{
    if (row < 0 || row >= mRows.GetRowCount() || IsRowSelected(row))
        return;
    mSelectedRows.push_back(row);
    repaint();
}

void ResultList::RemoveFromSelection(int row)
{
    if (row < 0 || row >= mRows.GetRowCount())
        return;
    mSelectedRows.erase(std::remove(mSelectedRows.begin(), mSelectedRows.end(), row), mSelectedRows.end());
    NotifySelectionChanged(mSelectedRows);
    repaint();
}

void ResultList::SelectRangeTo(int row)
{
    if (mSelectedRows.empty())
        return;
    const int anchor = mSelectedRows.back();
    mSelectedRows.clear();
    for (int r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
        AddToSelection(r);
    repaint();
}

void ResultList::SetSelectedRows(const std::vector<int>& rows, bool scroll)
{
    if (scroll)
    {
        if (rows.empty())
            ScrollToRow(0);
        else if (rows.size() == 1 && !(mSelectedRows.size() == 1 && mSelectedRows.front() == rows.front()))
            ScrollToRow(rows.front());
    }
    mSelectedRows = rows;
    if (!mSelectedRows.empty())
        mHighlightedRow = -1;
    NotifySelectionChanged(mSelectedRows);
    repaint();
}

void ResultList::SetHighlightedRow(int row)
{
    mHighlightedRow = row;
    if (row >= 0)
        ScrollToRow(row);
    repaint();
}

// ---- Geometry --------------------------------------------------------------------------------------

int ResultList::GetRowHeight() const
{
    const float scale =
        mDeclaredWidth > 0 ? static_cast<float>(getWidth()) / static_cast<float>(mDeclaredWidth) : 1.0f;
    return std::max(1, static_cast<int>(mParams.rowHeight * scale));
}

float ResultList::GetTextSize() const
{
    const float scale =
        mDeclaredWidth > 0 ? static_cast<float>(getWidth()) / static_cast<float>(mDeclaredWidth) : 1.0f;
    return mParams.fontSize * scale;
}

juce::Font ResultList::GetRowFont() const
{
    juce::Font font = mParams.font.empty() ? juce::Font() : AFont::GetInstance().GetFont(mParams.font);
    return font.withHeight(std::max(1.0f, GetTextSize()));
}

int ResultList::GetRowIndexAt(int y) const
{
    const int row = y / GetRowHeight();
    if (y < 0 || row < 0)
        return -1;
    return row < mRows.GetRowCount() + mSpareRows ? row : -1;
}

int ResultList::GetRowTop(int row) const
{
    return row >= 0 && row < mRows.GetRowCount() + mSpareRows ? row * GetRowHeight() : 0;
}

int ResultList::GetColumnTextWidth(int column) const
{
    if (column < 0 || static_cast<std::size_t>(column) >= mColumns.size())
        return 0;
    return mColumns[static_cast<std::size_t>(column)].textWidth;
}

void ResultList::ScrollToRow(int row)
{
    if (mScrollOwner == nullptr || mScrollOwner->getViewedComponent() == nullptr)
        return;
    const int h = GetRowHeight();
    const juce::Component* viewed = mScrollOwner->getViewedComponent();
    const int top = viewed->getLocalPoint(this, juce::Point<int>(0, GetRowTop(row))).y;
    const int border = kScrollBorderRows * h;
    const juce::Rectangle<int> visible = mScrollOwner->getViewArea();
    int y = visible.getY();
    if (top - border < visible.getY())
        y = top - border;
    else if (top + h + border > visible.getBottom())
        y = top + h + border - visible.getHeight();
    mScrollOwner->setViewPosition(visible.getX(), std::max(0, y));
}

void ResultList::ResizeToContent()
{
    if (mScrollOwner == nullptr)
        return;
    const int rows = std::max(1, mRows.GetRowCount() + mSpareRows);
    setSize(getWidth(), rows * GetRowHeight());
}

void ResultList::FindScrollOwner()
{
    if (auto* viewport = findParentComponentOfClass<juce::Viewport>())
        mScrollOwner = viewport;
}

// ---- Mouse and keys --------------------------------------------------------------------------------

void ResultList::mouseMove(const juce::MouseEvent& event)
{
    SmartComponent::mouseMove(event);
    const int index = GetRowIndexAt(event.y);
    const int row = std::clamp(index, 0, mRows.GetRowCount());
    if (row == mHoveredRow)
        return;
    mHoveredRow = row;
    repaint();
    NotifyHoveredRowChanged(index == mRows.GetRowCount() ? -1 : index);
}

void ResultList::mouseExit(const juce::MouseEvent& event)
{
    SmartComponent::mouseExit(event);
    if (mHoveredRow == -1)
        return;
    mHoveredRow = -1;
    repaint();
    NotifyHoveredRowChanged(-1);
}

void ResultList::mouseUp(const juce::MouseEvent& event)
{
    const juce::Component::SafePointer<juce::Component> alive(this);
    SmartComponent::mouseUp(event);
    if (alive == nullptr)
        return;
    const int row = std::clamp(GetRowIndexAt(event.y), 0, mRows.GetRowCount());
    HandleRelease(row, event);
}

void ResultList::HandleRelease(int row, const juce::MouseEvent& event)
{
    const bool keepSelection = mKeepSelectionOnce;
    mKeepSelectionOnce = false;
    const juce::int64 now = event.eventTime.toMilliseconds();
    const bool right = event.mods.isRightButtonDown() || event.mods.isPopupMenu();
    // A right click is never half of a double click, neither its first nor its second release.
    if (!right && now - mLastClickTime < kDoubleClickMs && row == mLastClickedRow)
    {
        mLastClickTime = now;
        stopTimer(kDelayedClickTimer);
        mPendingClick = {};
        RowClicked(kDoubleClick, row, event.x, event.mods);
        return;
    }
    mLastClickTime = now;
    if (row < 0 || row >= mRows.GetRowCount())
        return;
    mLastClickedRow = right ? -1 : row;
    const juce::Component::SafePointer<juce::Component> alive(this);
    if (!mSelectionLocked && !keepSelection)
    {
        if (mMultiSelection && event.mods.isCtrlDown())
        {
            if (IsRowSelected(row))
                mSelectedRows.erase(std::remove(mSelectedRows.begin(), mSelectedRows.end(), row),
                                    mSelectedRows.end());
            else
                AddToSelection(row);
            NotifySelectionChanged(mSelectedRows);
        }
        else if (mMultiSelection && event.mods.isShiftDown() && !mSelectedRows.empty())
        {
            SelectRangeTo(row);
            NotifySelectionChanged(mSelectedRows);
        }
        else if (IsRowSelectable(row))
        {
            if (mRows.GetCellText(row, 0).empty())
                return;
            mSelectedRows.clear();
            mHighlightedRow = -1;
            NotifySelectionChanged(mSelectedRows);
            repaint();
            AddToSelection(row);
            NotifySelectionChanged(mSelectedRows);
        }
    }
    if (alive == nullptr)
        return;
    if (!right && mDelayLeftClicks)
    {
        mPendingClick = {row, event.x, event.mods};
        startTimer(kDelayedClickTimer, static_cast<int>(kDoubleClickMs));
        return;
    }
    RowClicked(right ? kRightClick : kLeftClick, row, event.x, event.mods);
}

void ResultList::RowClicked(int kind, int row, int /*x*/, const juce::ModifierKeys& mods)
{
    if (mRows.GetCellText(row, 0).empty())
        return;
    if (kind == kDoubleClick)
    {
        if (!IsRowSelectable(row))
            return;
        NotifyRowClicked(row, kDoubleClick);
        mListDoubleClicked();
        return;
    }
    if (kind == kRightClick && !mRightClickSelects)
        return;
    const bool extends =
        mMultiSelection && (mods.isCtrlDown() || (mods.isShiftDown() && !mSelectedRows.empty()));
    if (!extends && IsRowSelectable(row))
        NotifyRowClicked(row, kind);
}

void ResultList::MoveSelection(int step)
{
    const int count = mRows.GetRowCount();
    const bool hadSelection = !mSelectedRows.empty();
    int row = 0;
    if (hadSelection)
    {
        row = mSelectedRows.back() + step;
        if (row < 0)
            row += count;
        else if (row >= count)
            row -= count;
    }
    mSelectedRows.clear();
    mHighlightedRow = -1;
    NotifySelectionChanged(mSelectedRows);
    repaint();
    AddToSelection(row);
    NotifySelectionChanged(mSelectedRows);
    if (hadSelection)
        ScrollToRow(row);
    RowClicked(kLeftClick, row, 0, juce::ModifierKeys());
    repaint();
}

bool ResultList::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::deleteKey)
    {
        if (!mDeleteKeyEnabled)
            return false;
        NotifyDeleteRequested(mSelectedRows);
        return true;
    }
    if (key == juce::KeyPress::tabKey && !hasKeyboardFocus(false))
    {
        grabKeyboardFocus();
        return true;
    }
    if ((key == juce::KeyPress::upKey || key == juce::KeyPress::downKey) && mRows.GetRowCount() > 0)
    {
        MoveSelection(key == juce::KeyPress::upKey ? -1 : 1);
        return true;
    }
    return SmartComponent::keyPressed(key);
}

void ResultList::timerCallback(int timerId)
{
    if (timerId != kDelayedClickTimer)
        return;
    stopTimer(kDelayedClickTimer);
    const PendingClick click = mPendingClick;
    mPendingClick = {};
    if (click.row >= 0 && click.row < mRows.GetRowCount())
        RowClicked(kLeftClick, click.row, click.x, click.mods);
}

// ---- Building, layout and painting -------------------------------------------------------------------

void ResultList::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    FindScrollOwner();
}

void ResultList::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (getWidth() > 0)
        mDeclaredWidth = getWidth();
    mInitialised = true;
}

void ResultList::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    FindScrollOwner();
}

void ResultList::LayoutChildren()
{
    ResizeToContent();
    SmartComponent::LayoutChildren();
    if (!mKeepScrollOnLayout)
        ScrollToRow(mSelectedRows.empty() ? 0 : mSelectedRows.front());
    const int pad = static_cast<int>(static_cast<float>(getWidth()) * mParams.paddingX);
    LayoutColumns(mColumns, getWidth() - 2 * pad, pad);
}

void ResultList::PaintBackground(juce::Graphics& g)
{
    if (!mInitialised)
        return;
    GetMainDrawable().DrawBackground(g);
    const int width = getWidth();
    const int pad = static_cast<int>(static_cast<float>(width) * mParams.paddingX);
    const int h = GetRowHeight();
    const juce::Rectangle<int> clip = g.getClipBounds();
    const juce::Colour text = GetTextPart().GetColour();
    const juce::Colour separator =
        text.withAlpha(std::min(1.0f, text.getFloatAlpha() * kSeparatorAlphaFactor));
    for (int row = 0; row < mRows.GetRowCount(); ++row)
    {
        const juce::Rectangle<int> band(pad, row * h, width, h);
        if (!band.intersects(clip))
            continue;
        g.setColour(separator);
        g.fillRect(pad, (row + 1) * h - 1, width, 1);
        PaintRow(g, row, width, pad, h);
    }
}

void ResultList::PaintRow(juce::Graphics& g, int row, int width, int pad, int h)
{
    const bool selected = IsRowSelected(row);
    const bool hovered = row == mHoveredRow || row == mHighlightedRow;
    if (selected || hovered)
    {
        g.setColour(selected ? mParams.bgActiveColour : mParams.bgHoverColour);
        g.fillRect(pad, row * h, width, h);
    }
    juce::Colour primary = GetTextPart().GetColour();
    juce::Colour secondary = mParams.textGreyColour;
    if (selected)
        primary = secondary = mParams.textActiveColour;
    else if (hovered)
        primary = secondary = mParams.textHoverColour;
    juce::Font font = GetRowFont();
    if (row == 0 && !mFirstRowFont.empty())
        font = AFont::GetInstance().GetFont(mFirstRowFont).withHeight(font.getHeight());
    g.setFont(font);
    for (std::size_t column = 0; column < mColumns.size(); ++column)
    {
        const ColumnDescription& description = mColumns[column];
        g.setColour(column == 0 ? primary : secondary);
        g.drawText(juce::String::fromUTF8(mRows.GetCellText(row, static_cast<int>(column)).c_str()),
                   description.textX, row * h, GetColumnTextWidth(static_cast<int>(column)), h,
                   juce::Justification(description.justification), true);
    }
}

} // namespace Quenmar::JuceQuenmarLib
