#include "widgets/ResultList.h"

#include <algorithm>
#include <cmath>

#include "graphics/AFont.h"
#include "graphics/ColourFromHexString.h"
#include "graphics/ScaledAlpha.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// The separator line under each row: the text colour at a tenth of its alpha.
constexpr float kSeparatorAlphaFactor = 0.1f;
/// Up and Down keep this many rows between the new row and the viewport's edge.
constexpr int kScrollBorderRows = 3;
/// ScrollToRow moves as far as it needs in one go.
constexpr int kUnlimitedScrollSpeed = 2147483647;
/// Up and Down scroll at least this many rows' height per step.
constexpr float kMinKeyScrollRows = 1.5f;
/// Rows that cannot be chosen show their texts at this fraction of their alpha.
constexpr float kDimmedAlphaFactor = 0.5f;
constexpr const char* kIconFont = "fontawesome-webfont.ttf";
constexpr float kIconSizeFactor = 1.3f;
/// The drag image: its margin as a fraction of the width, and its opacities.
constexpr float kDragMarginRatio = 0.025f;
constexpr float kDragFillOpacity = 0.5f;
constexpr float kDragTextOpacity = 0.6f;

juce::String Utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str());
}

} // namespace

ResultList::ResultList(const std::string& name, const ResultListParams& params, ISRows& rows,
                       const std::string& firstRowFont)
    : SmartComponent(name), mRows(rows), mParams(params), mFirstRowFont(firstRowFont)
{
    RegisterSignal<>("ListChanged", &mListChanged);
    RegisterSignal<>("ListDoubleClicked", &mListDoubleClicked);
    const auto colourSlot = [this](const char* slot, juce::Colour ResultListParams::*colour)
    {
        RegisterSlot<const std::string&>(
            slot, std::function<void(const std::string&)>([this, colour](const std::string& text)
                                                          { SetColourSlot(mParams.*colour, text); }));
    };
    colourSlot("SetTextHoverColor", &ResultListParams::textHoverColour);
    colourSlot("SetTextActiveColor", &ResultListParams::textActiveColour);
    colourSlot("SetBgActiveColor", &ResultListParams::bgActiveColour);
    setWantsKeyboardFocus(true);
}

ResultList::ResultListAH::ResultListAH(ResultList& list)
    : SmartComponentAH(list, juce::AccessibilityRole::listItem), mList(list)
{
}

std::unique_ptr<juce::AccessibilityHandler> ResultList::createAccessibilityHandler()
{
    return std::make_unique<ResultListAH>(*this);
}

void ResultList::SetColourSlot(juce::Colour& colour, const std::string& text)
{
    colour = ColourFromHexString(text);
    repaint();
}

ResultList::~ResultList()
{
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
    UpdateAccessibilityTitle("", 1);
    repaint();
}

void ResultList::RemoveFromSelection(int row)
{
    if (row < 0 || row >= mRows.GetRowCount())
        return;
    EraseFromSelection(row);
    NotifySelectionChanged(mSelectedRows);
}

void ResultList::EraseFromSelection(int row)
{
    mSelectedRows.erase(std::remove(mSelectedRows.begin(), mSelectedRows.end(), row), mSelectedRows.end());
    UpdateAccessibilityTitle("", 1);
    repaint();
}

void ResultList::SelectOnly(int row, bool notifyRow)
{
    mSelectedRows.clear();
    mHighlightedRow = -1;
    NotifySelectionChanged(mSelectedRows);
    repaint();
    AddToSelection(row);
    if (notifyRow)
        NotifySelectionChanged(mSelectedRows);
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

float ResultList::GetLayoutScale() const
{
    return mDeclaredWidth > 0 ? static_cast<float>(getWidth()) / static_cast<float>(mDeclaredWidth) : 1.0f;
}

int ResultList::GetRowHeight() const
{
    return std::max(1, static_cast<int>(mParams.rowHeight * GetLayoutScale()));
}

float ResultList::GetTextSize() const
{
    return mParams.fontSize * GetLayoutScale();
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
    if (mScrollOwner != nullptr)
        mScrollOwner->AutoScrollAt(0, GetRowTop(row), kScrollBorderRows * GetRowHeight(),
                                   kUnlimitedScrollSpeed);
}

int ResultList::GetFirstVisibleRow() const
{
    if (mScrollOwner == nullptr)
        return 0;
    const int row = GetRowIndexAt(mScrollOwner->GetViewport().getViewArea().getY()) - 1;
    return std::clamp(row, 0, mRows.GetRowCount());
}

int ResultList::GetEndVisibleRow() const
{
    if (mScrollOwner == nullptr)
        return mRows.GetRowCount();
    const int row = GetRowIndexAt(mScrollOwner->GetViewport().getViewArea().getBottom() - 1) + 1;
    return std::clamp(row, 0, mRows.GetRowCount());
}

void ResultList::ResizeToContent()
{
    // A list laid out in a fixed panel keeps the height the panel gives it;
    // inside its zoomable container it takes its rows' height and scrolls.
    if (mScrollOwner == nullptr)
        return;
    const int rows = std::max(1, mRows.GetRowCount() + mSpareRows);
    setSize(getWidth(), rows * GetRowHeight());
}

void ResultList::FindScrollOwner()
{
    auto* owner = dynamic_cast<ZoomableComponent*>(FindSmartAncestor());
    if (owner != nullptr && owner->GetAttachedName() == getName().toStdString())
        mScrollOwner = owner;
}

void ResultList::SelectFirstRowAndFocus()
{
    if (mRows.GetRowCount() > 0)
    {
        SetSelectedRows({0}, true);
        RowClicked(kLeftClick, 0, 0, juce::ModifierKeys());
    }
    grabKeyboardFocus();
}

void ResultList::UpdateAccessibilityTitle(const std::string& /*text*/, int /*flag*/)
{
    if (mSelectedRows.empty())
        return;
    const int row = mSelectedRows.back();
    std::string title = mRows.GetCellText(row, 0);
    for (std::size_t column = 1; column < mColumns.size(); ++column)
        title += ", " + mRows.GetCellText(row, static_cast<int>(column));
    if (Utf8(title) != getTitle())
        SetAccessibilityTexts(title, "", "", false);
}

void ResultList::focusGained(juce::Component::FocusChangeType cause)
{
    UpdateAccessibilityTitle("", 0);
    SmartComponent::focusGained(cause);
}

// ---- Mouse and keys --------------------------------------------------------------------------------

void ResultList::mouseMove(const juce::MouseEvent& event)
{
    SmartComponent::mouseMove(event);
    const int index = GetRowIndexAt(event.y);
    const int row = std::clamp(index, 0, mRows.GetRowCount());
    if (row == mHoveredRow)
        return;
    stopTimer(kTextScrollTimer);
    SetMarqueeOffset(mMarqueeRow, 0);
    RepaintRow(mHoveredRow);
    mMarqueeRow = row;
    RepaintRow(row);
    mHoveredRow = row;
    StartMarquee();
    NotifyHoveredRowChanged(index == mRows.GetRowCount() ? -1 : index);
}

void ResultList::RepaintRow(int row)
{
    if (row >= 0)
        repaint(0, row * GetRowHeight(), getWidth(), GetRowHeight());
}

void ResultList::mouseExit(const juce::MouseEvent& event)
{
    SmartComponent::mouseExit(event);
    if (mHoveredRow == -1)
        return;
    stopTimer(kTextScrollTimer);
    SetMarqueeOffset(mMarqueeRow, 0);
    RepaintRow(mHoveredRow);
    mHoveredRow = -1;
    NotifyHoveredRowChanged(-1);
}

void ResultList::mouseUp(const juce::MouseEvent& event)
{
    const juce::Component::SafePointer<juce::Component> alive(this);
    SmartComponent::mouseUp(event);
    if (alive == nullptr)
        return;
    if (mDragging)
    {
        mDragging = false;
        return;
    }
    const int row = std::clamp(GetRowIndexAt(event.y), 0, mRows.GetRowCount());
    HandleRelease(row, event);
}

void ResultList::mouseDrag(const juce::MouseEvent& event)
{
    const juce::Component::SafePointer<juce::Component> alive(this);
    SmartComponent::mouseDrag(event);
    if (alive == nullptr || !mDragEnabled || mDragging)
        return;
    if (juce::roundToInt(event.position.getDistanceFrom(event.mouseDownPosition)) <= kDragThresholdPixels)
        return;
    // The row pressed, not the one the pointer has reached since: a quick drag still takes its row.
    const int row = GetRowIndexAt(event.getMouseDownY());
    if (row < 0 || row >= mRows.GetRowCount())
        return;
    StartDrag(event, row);
}

void ResultList::StartDrag(const juce::MouseEvent& event, int row)
{
    juce::DragAndDropContainer* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (container == nullptr)
        return;
    mDragging = true;
    const std::vector<int> before = mSelectedRows;
    const juce::ModifierKeys mods = juce::ModifierKeys::getCurrentModifiersRealtime();
    if (mods.isCtrlDown())
    {
        if (IsRowSelected(row))
            RemoveFromSelection(row);
        else
            AddToSelection(row);
    }
    else if (mods.isShiftDown() && !mSelectedRows.empty())
        SelectRangeTo(row);
    else if (!IsRowSelected(row))
    {
        SelectOnly(row, false);
    }
    NotifySelectionChanged(mSelectedRows);
    if (mSelectedRows.empty() || mRows.GetRowCount() == 0)
        return;
    mDraggedRows = mSelectedRows;
    std::sort(mDraggedRows.begin(), mDraggedRows.end());
    juce::Point<int> offset;
    const juce::Image image = CreateDragImage(event.position.roundToInt(), offset);
    mSelectedRows = before;
    NotifySelectionChanged(mSelectedRows);
    UpdateAccessibilityTitle("", 0);
    StartRowDrag(*container, image, offset);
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
            // One notification for the toggle, whichever way it goes.
            if (IsRowSelected(row))
                EraseFromSelection(row);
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
            SelectOnly(row);
        }
    }
    if (alive == nullptr)
        return;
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
    {
        mMarqueeElapsed = 0;
        NotifyRowClicked(row, kind);
    }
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
    if (hadSelection && mScrollOwner != nullptr)
    {
        const int target = mSelectedRows.back() + step;
        const int h = GetRowHeight();
        const float rows = std::max(static_cast<float>(std::abs(target - row)), kMinKeyScrollRows);
        mScrollOwner->AutoScrollAt(0, GetRowTop(row), kScrollBorderRows * h,
                                   static_cast<int>(static_cast<float>(h) * rows));
    }
    SelectOnly(row);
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
    if (timerId == kTextScrollTimer)
        AdvanceMarquee();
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
    const int width = getWidth();
    const int pad = static_cast<int>(static_cast<float>(width) * mParams.paddingX);
    const int h = GetRowHeight();
    const int first = GetFirstVisibleRow();
    const int end = GetEndVisibleRow();
    const juce::Rectangle<int> clip = g.getClipBounds();
    g.setColour(GetBackground().GetColour());
    g.fillRect(clip);
    for (int row = first; row < end; ++row)
    {
        const bool selected = IsRowSelected(row);
        if (!juce::Rectangle<int>(pad, row * h, width, h).intersects(clip))
            continue;
        if (selected || row == mHoveredRow || row == mHighlightedRow)
        {
            g.setColour(selected ? mParams.bgActiveColour : mParams.bgHoverColour);
            g.fillRect(pad, row * h, width, h);
        }
    }
    g.setColour(ScaleAlpha(GetTextPart().GetColour(), kSeparatorAlphaFactor, AlphaHalves::ToEven));
    for (int row = first; row < end; ++row)
        g.fillRect(pad, (row + 1) * h - 1, width, 1);
    for (int row = first; row < end; ++row)
        if (juce::Rectangle<int>(pad, row * h, width, h).intersects(clip))
            PaintRow(g, row, width, pad, h);
}

void ResultList::PaintRow(juce::Graphics& g, int row, int /*width*/, int /*pad*/, int h)
{
    const bool selected = IsRowSelected(row);
    const bool hovered = row == mHoveredRow || row == mHighlightedRow;
    const float textSize = GetTextSize();
    g.setFont(GetRowFont());
    juce::Colour primary = GetTextPart().GetColour();
    juce::Colour secondary = mParams.textGreyColour;
    AdjustRowColours(primary, secondary, row);
    if (selected)
        primary = secondary = mParams.textActiveColour;
    else if (hovered)
        primary = secondary = mParams.textHoverColour;
    const bool selectable = IsRowSelectable(row);
    const int top = row * h;
    if (!selectable)
    {
        primary = ScaleAlpha(primary, kDimmedAlphaFactor, AlphaHalves::ToEven);
        secondary = ScaleAlpha(primary, kDimmedAlphaFactor, AlphaHalves::ToEven);
        if (!mParams.nonClickableIcon.empty() && !mColumns.empty())
        {
            const juce::Font current = g.getCurrentFont();
            g.setColour(primary);
            g.setFont(AFont::GetInstance().GetFont(kIconFont).withHeight(kIconSizeFactor * textSize));
            g.drawText(Utf8(mParams.nonClickableIcon), mColumns[0].textX, top, GetColumnTextWidth(0) - h / 2,
                       h, juce::Justification::centredRight, false);
            g.setFont(current);
        }
    }
    if (row == 0 && !mFirstRowFont.empty())
        g.setFont(AFont::GetInstance().GetFont(mFirstRowFont).withHeight(std::max(1.0f, textSize)));
    for (std::size_t column = 0; column < mColumns.size(); ++column)
    {
        const int index = static_cast<int>(column);
        int textWidth = GetColumnTextWidth(index);
        if (column == 0 && !selectable)
            textWidth -= h;
        g.setColour(column == 0 ? primary : secondary);
        const juce::Rectangle<int> area(mColumns[column].textX, top, textWidth, h);
        const int offset =
            row == mMarqueeRow && column < mMarqueeOffsets.size() ? mMarqueeOffsets[column] : 0;
        if (offset != 0)
        {
            juce::Graphics::ScopedSaveState state(g);
            g.reduceClipRegion(area);
            const int x = area.getX() + offset;
            PaintCell(g, row, index, {x, top, std::max(0, area.getRight() - x), h}, !mMarqueeEnabled);
            continue;
        }
        PaintCell(g, row, index, area, column == 0 || !mMarqueeEnabled);
    }
}

void ResultList::PaintCell(juce::Graphics& g, int row, int column, juce::Rectangle<int> area, bool ellipses)
{
    g.drawText(Utf8(mRows.GetCellText(row, column)), area,
               juce::Justification(mColumns[static_cast<std::size_t>(column)].justification), ellipses);
}

// ---- Marquee ---------------------------------------------------------------------------------------------

int ResultList::ColumnMargin(int row, int column) const
{
    const juce::Font font = GetRowFont();
    const float textWidth = font.getStringWidthFloat(Utf8(mRows.GetCellText(row, column)));
    return GetColumnTextWidth(column) - static_cast<int>(std::ceil(textWidth));
}

void ResultList::StartMarquee()
{
    mMarqueeOverflow = 0;
    // With the marquee off nothing would move, so no timer wakes the editor while a row is hovered.
    if (!mMarqueeEnabled || mMarqueeRow < 0 || mMarqueeRow >= mRows.GetRowCount())
        return;
    for (std::size_t column = 0; column < mColumns.size(); ++column)
        mMarqueeOverflow = std::min(mMarqueeOverflow, ColumnMargin(mMarqueeRow, static_cast<int>(column)));
    if (mMarqueeOverflow == 0)
        return;
    mMarqueeElapsed = 0;
    mMarqueeDuration = -mMarqueeOverflow * kMarqueeMsPerPixel;
    startTimer(kTextScrollTimer, kMarqueePeriodMs);
}

void ResultList::AdvanceMarquee()
{
    const float progress = mMarqueeDuration > 0
                               ? std::clamp(static_cast<float>(mMarqueeElapsed - kMarqueePauseMs) /
                                                static_cast<float>(mMarqueeDuration),
                                            0.0f, 1.0f)
                               : 0.0f;
    SetMarqueeOffset(mMarqueeRow, static_cast<int>(static_cast<float>(mMarqueeOverflow) * progress));
    mMarqueeElapsed += kMarqueePeriodMs;
    if (mMarqueeElapsed > 2 * kMarqueePauseMs + mMarqueeDuration)
        mMarqueeElapsed = 0;
}

void ResultList::SetMarqueeOffset(int row, int offset)
{
    if (!mMarqueeEnabled || row < 0 || row >= mRows.GetRowCount())
        return;
    mMarqueeOffsets.resize(mColumns.size(), 0);
    for (std::size_t column = 0; column < mColumns.size(); ++column)
    {
        const int margin = ColumnMargin(row, static_cast<int>(column));
        if (margin < 1)
            mMarqueeOffsets[column] = std::max(offset, margin);
    }
    RepaintRow(mHoveredRow);
}

// ---- Drag image ------------------------------------------------------------------------------------------

juce::Image ResultList::CreateDragImage(juce::Point<int> mousePosition, juce::Point<int>& offset)
{
    const int underMouse = std::clamp(GetRowIndexAt(mousePosition.y), 0, mRows.GetRowCount());
    const auto found = std::find(mDraggedRows.begin(), mDraggedRows.end(), underMouse);
    const int k = static_cast<int>(found - mDraggedRows.begin());
    const int margin = static_cast<int>(static_cast<float>(getWidth()) * kDragMarginRatio);
    const int half = getWidth() / 2;
    const int h = GetRowHeight();
    const int n = std::min(kMaxDragImageRows, static_cast<int>(mDraggedRows.size()));
    offset = found != mDraggedRows.end() ? juce::Point<int>(-mousePosition.x, h / 2 - h * (k + 1))
                                         : juce::Point<int>(-mousePosition.x, h / 2 - h * k);
    juce::Image image(juce::Image::ARGB, std::max(1, getWidth() - margin), std::max(1, n * h), true);
    juce::Graphics g(image);
    g.setColour(mParams.bgActiveColour.withMultipliedAlpha(kDragFillOpacity));
    g.fillAll();
    g.setFont(GetRowFont());
    g.setColour(mParams.textActiveColour.withMultipliedAlpha(kDragTextOpacity));
    for (int i = 0; i < n; ++i)
    {
        const int r = mDraggedRows[static_cast<std::size_t>(i)];
        if (r < 0 || r >= mRows.GetRowCount())
            continue;
        g.drawText(Utf8(mRows.GetCellText(r, 0)), margin, i * h, half - margin, h,
                   juce::Justification::centredLeft, false);
        g.drawText(Utf8(mRows.GetCellText(r, 1)), half, i * h, half - margin, h,
                   juce::Justification::centredLeft, false);
    }
    return image;
}

} // namespace Quenmar::JuceQuenmarLib
