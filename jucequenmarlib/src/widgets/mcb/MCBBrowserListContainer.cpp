#include "widgets/mcb/MCBBrowserListContainer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/AttributeValue.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/ColourFromHexString.h"
#include "widgets/mcb/IMCBBrowser.h"
#include "widgets/mcb/MCBBrowserItem.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kNumberOfColumnAttribute = "number-of-column";
constexpr const char* kPreSelectedItemText = "PreSelectedItemText";
constexpr const char* kSelectedItemText = "SelectedItemText";
constexpr const char* kSetItemsBGActiveColor = "SetItemsBGActiveColor";
constexpr const char* kFlexDirection = "direction";
constexpr const char* kFlexWrap = "wrap";
constexpr auto kFlexColumn = static_cast<std::int64_t>(juce::FlexBox::Direction::column);
constexpr auto kFlexWrapped = static_cast<std::int64_t>(juce::FlexBox::Wrap::wrap);
/// Rows are made for three screens' worth around the one in view.
constexpr long kScreensMade = 3;

int Scaled(int length, float scale)
{
    return static_cast<int>(std::floor(static_cast<float>(length) * scale));
}

ZoomableComponent::Settings ListSettings(const std::string& name)
{
    ZoomableComponent::Settings settings;
    settings.attachedName = name + MCBBrowserListContainer::kContentSuffix;
    settings.zooming = false;
    settings.useKeyboard = false;
    return settings;
}

/// The browser's icon texts for leaves or folders, where it declares them.
void ApplyIconTexts(IMCBBrowserItem& row, const IMCBBrowser::Settings& settings, bool leaf)
{
    const std::string& text = leaf ? settings.mLeafIconText : settings.mNodeIconText;
    const std::string& active = leaf ? settings.mLeafIconTextActive : settings.mNodeIconTextActive;
    if (!text.empty())
        row.SetIconText(text);
    if (!active.empty())
        row.SetAttribute("icon-text-active", active);
}

std::string RowText(const IMCBBrowserItem& row)
{
    if (const auto* item = dynamic_cast<const MCBBrowserItem*>(&row))
        return item->GetItemText();
    return row.GetMainDrawable().GetText();
}

} // namespace

MCBBrowserListContainer::MCBBrowserListContainer(const std::string& name, int itemsPerLine)
    : ZoomableComponent(name, ListSettings(name)), mItemsPerLine(std::max(1, itemsPerLine))
{
    SetScrollXOnDrag(false);
    AddContent();
}

MCBBrowserListContainer::~MCBBrowserListContainer() = default;

std::unique_ptr<MCBBrowserListContainer> MCBBrowserListContainer::Create(const rapidxml::xml_node<>& node,
                                                                         const std::string& name,
                                                                         DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const int perLine =
        XMLUtils::GetIntAttributeWithMax(kNumberOfColumnAttribute, &node, style, 1,
                                         shared.GetDoubleConstants(), std::numeric_limits<int>::max());
    auto list = std::make_unique<MCBBrowserListContainer>(name, perLine);
    list->SetViewAttributes(node, shared);
    return list;
}

void MCBBrowserListContainer::AddContent()
{
    auto content = std::make_unique<DeclarativeUI::Flex>(getName().toStdString() + kContentSuffix);
    content->setBounds(0, 0, getWidth(), kInitialContentHeight);
    content->ShareGuiScale(IDrawable::FindScaleSource(this));
    mContent = content.get();
    AddSmartChild(std::move(content));
    addAndMakeVisible(mContent);
}

std::unique_ptr<MCBBrowserListContainer> MCBBrowserListContainer::CloneList(const std::string& name) const
{
    auto copy = std::make_unique<MCBBrowserListContainer>(name, 1);
    copy->setSize(getWidth(), getHeight());
    // Lengths are copied as this list's pixels: the copy reads them at the same scale.
    copy->ShareGuiScale(IDrawable::FindScaleSource(this));
    copy->CopyAttributes(*this);
    // The table's row reads the width at the render scale; the copy takes the setting itself.
    copy->SetScrollbarWidth(static_cast<int>(GetScrollbarWidthSetting()));
    // A list scrolls only vertically: a sideways drag over its rows does not scroll either.
    copy->SetScrollXOnDrag(false);
    copy->CopyEffectsFrom(*this);
    copy->setBounds(getBounds());
    return copy;
}

void MCBBrowserListContainer::SetRowTemplate(std::unique_ptr<IMCBBrowserItem> rowTemplate)
{
    mRowTemplate = std::move(rowTemplate);
}

int MCBBrowserListContainer::GetRowHeight() const
{
    return mRowTemplate == nullptr ? 0 : Scaled(mRowTemplate->getHeight(), GetComponentScale());
}

int MCBBrowserListContainer::GetSeparatorHeight() const
{
    return mRowSeparator == nullptr ? 0 : Scaled(mRowSeparator->getHeight(), GetComponentScale());
}

int MCBBrowserListContainer::RowPitch() const
{
    return GetRowHeight() + GetSeparatorHeight();
}

IMCBBrowserItem* MCBBrowserListContainer::GetRow(long row) const
{
    return row >= 0 && row < static_cast<long>(mRows.size()) ? mRows[static_cast<std::size_t>(row)] : nullptr;
}

void MCBBrowserListContainer::ClearRows()
{
    for (IMCBBrowserItem* row : mRows)
        if (row != nullptr)
            mContent->DeleteSmartChild(row);
    for (MCBSeparator* separator : mSeparators)
        mContent->DeleteSmartChild(separator);
    mRows.clear();
    mSeparators.clear();
    mSelectedRow = -1;
    mPreSelectedRow = -1;
}

void MCBBrowserListContainer::SetRowCount(long count)
{
    if (count != 0)
        setVisible(true);
    ClearRows();
    const long rows = std::max(0L, count);
    SizeContent(rows);
    mRows.assign(static_cast<std::size_t>(rows), nullptr);
    EnsureRows(0);
    repaint();
}

void MCBBrowserListContainer::SizeContent(long rows)
{
    const float scale = GetComponentScale();
    mRowsScale = scale;
    double height = static_cast<double>(rows) * GetRowHeight();
    if (mRowSeparator != nullptr && rows > 0)
        height += static_cast<double>(rows - 1) * Scaled(mRowSeparator->getHeight(), scale);
    double width = mRowTemplate == nullptr ? 0.0 : Scaled(mRowTemplate->getWidth(), scale);
    if (mItemsPerLine > 1)
    {
        if (mColumnSeparator != nullptr)
            width += static_cast<double>(Scaled(mColumnSeparator->getWidth(), scale)) * (mItemsPerLine - 1);
        width *= mItemsPerLine;
        height /= mItemsPerLine;
    }
    mContent->setBounds(0, 0, static_cast<int>(width), static_cast<int>(height));
}

void MCBBrowserListContainer::LayoutChildren()
{
    ZoomableComponent::LayoutChildren();
    // The rows are sized and placed when they are made: a new zoom makes them again.
    if (!mRows.empty() && GetComponentScale() != mRowsScale)
        RemakeRowsAtZoom();
}

void MCBBrowserListContainer::RemakeRowsAtZoom()
{
    const float before = mRowsScale;
    const long selected = mSelectedRow;
    const long preSelected = mPreSelectedRow;
    const int viewY = GetViewport().getViewPositionY();
    const std::size_t count = mRows.size();
    ClearRows();
    SizeContent(static_cast<long>(count));
    mRows.assign(count, nullptr);
    mSelectedRow = selected;
    mPreSelectedRow = preSelected;
    GetViewport().setViewPosition(0, juce::roundToInt(static_cast<float>(viewY) * mRowsScale / before));
    EnsureRows(FirstVisibleItem());
    repaint();
}

long MCBBrowserListContainer::FirstVisibleItem() const
{
    const int pitch = RowPitch();
    if (pitch <= 0)
        return 0;
    return static_cast<long>(GetViewport().getViewPositionY() / pitch) * mItemsPerLine;
}

void MCBBrowserListContainer::EnsureRows(long item)
{
    const int pitch = RowPitch();
    if (pitch <= 0 || mRowTemplate == nullptr)
        return;
    const long inView = std::max(1, getHeight() / pitch);
    const long perScreen = mItemsPerLine * inView;
    const long first = std::max(item - perScreen, 0L);
    const long end = first + kScreensMade * perScreen * mItemsPerLine;
    for (long i = first; i < end && i < static_cast<long>(mRows.size()); ++i)
    {
        if (mRows[static_cast<std::size_t>(i)] != nullptr)
            continue;
        if (i > 0 && (mRowSeparator != nullptr || mColumnSeparator != nullptr))
            CreateSeparator(i - 1);
        CreateRow(i);
    }
}

void MCBBrowserListContainer::CreateRow(long index)
{
    IMCBBrowser::ItemInfo info;
    if (mOwnerBrowser != nullptr)
        info = mOwnerBrowser->GetItemInfo(GetListIndex(), index);
    std::unique_ptr<IMCBBrowserItem> row = mRowTemplate->Clone(info.mName);
    const float scale = GetComponentScale();
    const juce::Point<float> separator =
        mRowSeparator == nullptr ? juce::Point<float>()
                                 : juce::Point<float>(std::floor(mRowSeparator->getWidth() * scale),
                                                      std::floor(mRowSeparator->getHeight() * scale));
    row->SetOwner(this, index);
    row->SetFactory(info.mFactory);
    IMCBBrowserItem* made = row.get();
    mContent->AddSmartChild(std::move(row));
    mContent->addAndMakeVisible(made);
    made->CopyFromTemplate(*mRowTemplate);
    made->GetMainDrawable().GetBackground().SetColour(
        mRowTemplate->GetMainDrawable().GetBackground().GetColour());
    made->InitFromTemplate(*mRowTemplate, index, separator);
    made->SetItemText(info.mName);
    made->CreateIcons(*mRowTemplate, info.mLeaf, info.mRemovable);
    made->LayoutFromTemplate(*mRowTemplate, separator);
    if (mOwnerBrowser != nullptr)
        ApplyIconTexts(*made, mOwnerBrowser->GetSettings(), info.mLeaf);
    mRows[static_cast<std::size_t>(index)] = made;
    made->ApplyState(*mRowTemplate, StateOf(index), index);
    if (index == mSelectedRow)
        made->SetSelected(true);
}

int MCBBrowserListContainer::StateOf(long row) const
{
    if (row == mSelectedRow)
        return row == mPreSelectedRow ? IMCBBrowserItem::kSelectedAndPreSelected : IMCBBrowserItem::kSelected;
    return row == mPreSelectedRow ? IMCBBrowserItem::kPreSelected : IMCBBrowserItem::kNormal;
}

void MCBBrowserListContainer::ApplyRowStates()
{
    for (const long row : {mSelectedRow, mPreSelectedRow})
        if (IMCBBrowserItem* made = GetRow(row))
            made->ApplyState(*mRowTemplate, StateOf(row), row);
}

void MCBBrowserListContainer::CreateSeparator(long after)
{
    const MCBSeparator* separatorTemplate = mRowSeparator.get();
    if (mItemsPerLine > 1 && after % mItemsPerLine != mItemsPerLine - 1)
        separatorTemplate = mColumnSeparator.get();
    if (separatorTemplate == nullptr)
        return;
    std::unique_ptr<MCBSeparator> copy = MCBSeparator::CopyOf(*separatorTemplate);
    MCBSeparator* made = copy.get();
    mContent->AddSmartChild(std::move(copy));
    mContent->addAndMakeVisible(made);
    const int rowWidth = mRowTemplate == nullptr ? 0 : Scaled(mRowTemplate->getWidth(), GetComponentScale());
    made->InitFromSeparator(*separatorTemplate, after, GetRowHeight(), rowWidth, mItemsPerLine,
                            GetSeparatorHeight());
    mSeparators.push_back(made);
}

void MCBBrowserListContainer::Emit(boost::signals2::signal<void(const std::string&)>* signal, long row)
{
    if (signal == nullptr)
        return;
    if (IMCBBrowserItem* made = GetRow(row))
        (*signal)(RowText(*made));
}

void MCBBrowserListContainer::SelectRow(long row, bool alsoPreSelect)
{
    if (IMCBBrowserItem* selected = GetRow(mSelectedRow))
    {
        selected->SetSelected(false);
        selected->ApplyState(*mRowTemplate, IMCBBrowserItem::kNormal, mSelectedRow);
    }
    if (alsoPreSelect)
    {
        if (IMCBBrowserItem* preSelected = GetRow(mPreSelectedRow))
            preSelected->ApplyState(*mRowTemplate, IMCBBrowserItem::kNormal, mPreSelectedRow);
        mPreSelectedRow = row;
    }
    mSelectedRow = row;
    if (row < 0 || row >= static_cast<long>(mRows.size()))
        return;
    if (GetRow(row) == nullptr)
        EnsureRows(row);
    IMCBBrowserItem* selected = GetRow(row);
    if (selected == nullptr)
        return;
    selected->SetSelected(true);
    selected->ApplyState(
        *mRowTemplate,
        row == mPreSelectedRow ? IMCBBrowserItem::kSelectedAndPreSelected : IMCBBrowserItem::kSelected, row);
    Emit(mSelectedItemText.get(), row);
}

void MCBBrowserListContainer::PreSelectRow(long row)
{
    if (IMCBBrowserItem* previous = GetRow(mPreSelectedRow))
        previous->ApplyState(*mRowTemplate, IMCBBrowserItem::kNormal, mPreSelectedRow);
    mPreSelectedRow = row;
    if (IMCBBrowserItem* preSelected = GetRow(row))
    {
        preSelected->ApplyState(*mRowTemplate,
                                row == mSelectedRow ? IMCBBrowserItem::kSelectedAndPreSelected
                                                    : IMCBBrowserItem::kPreSelected,
                                row);
        Emit(mPreSelectedItemText.get(), row);
    }
    if (IMCBBrowserItem* selected = GetRow(mSelectedRow))
        selected->ApplyState(*mRowTemplate,
                             mSelectedRow == mPreSelectedRow ? IMCBBrowserItem::kSelectedAndPreSelected
                                                             : IMCBBrowserItem::kSelected,
                             mSelectedRow);
}

void MCBBrowserListContainer::ScrollToPreSelected(bool centre, bool upward)
{
    IMCBBrowserItem* row = GetRow(mPreSelectedRow);
    const int pitch = RowPitch();
    if (row == nullptr || pitch <= 0)
        return;
    const int rows = std::max(1, getHeight() / pitch);
    const int steps = centre ? rows / 2 + 1 : upward ? -(rows / 4) : rows / 4 + 1;
    AutoScrollAt(0, row->getY() + pitch * steps, 0, mContent->getHeight());
    repaint();
}

void MCBBrowserListContainer::RefreshRows()
{
    for (IMCBBrowserItem* row : mRows)
        if (row != nullptr)
            row->repaint();
    mContent->repaint();
}

void MCBBrowserListContainer::SetItemsBGActiveColor(const std::string& text)
{
    const juce::Colour colour = ColourFromHexString(text);
    if (mRowTemplate != nullptr)
        mRowTemplate->SetOnBackgroundColour(colour);
    for (IMCBBrowserItem* row : mRows)
        if (row != nullptr)
        {
            row->SetOnBackgroundColour(colour);
            row->repaint();
        }
}

// ---- Row owner ----------------------------------------------------------------------------------

void MCBBrowserListContainer::OnItemClicked(std::size_t listIndex, long row)
{
    if (mOwnerBrowser != nullptr)
        mOwnerBrowser->OnItemClicked(listIndex, row);
}

void MCBBrowserListContainer::OnItemDoubleClicked(bool close)
{
    if (mOwnerBrowser != nullptr)
        mOwnerBrowser->OnItemDoubleClicked(close);
}

bool MCBBrowserListContainer::IsSoundDesignMode() const
{
    return mOwnerBrowser != nullptr && mOwnerBrowser->IsSoundDesignMode();
}

void MCBBrowserListContainer::RequestRemove(std::size_t listIndex, long row)
{
    if (mOwnerBrowser != nullptr)
        mOwnerBrowser->RequestRemoveAt(listIndex, row);
}

void MCBBrowserListContainer::OnRowMouseEnter(const juce::MouseEvent& event)
{
    if (mOwnerBrowser != nullptr)
        mOwnerBrowser->mouseEnter(event);
}

// ---- Overrides ----------------------------------------------------------------------------------

void MCBBrowserListContainer::mouseEnter(const juce::MouseEvent& event)
{
    if (mOwnerBrowser != nullptr)
        mOwnerBrowser->mouseEnter(event);
    ZoomableComponent::mouseEnter(event);
}

bool MCBBrowserListContainer::keyPressed(const juce::KeyPress& key)
{
    ZoomableComponent::keyPressed(key);
    return mOwnerBrowser != nullptr && mOwnerBrowser->keyPressed(key);
}

void MCBBrowserListContainer::UpdateAfterChildrenLoading()
{
    ZoomableComponent::UpdateAfterChildrenLoading();
    mCheckBounds = false;
    SetAdaptToChildrenHeight(false);
    SetAdaptToChildrenWidth(false);
    // The rows are placed by hand; the content only keeps the list's flex settings.
    mContent->mAdaptToChildrenLength = true;
    mContent->SetAttribute(kFlexDirection, AttributeValue(kFlexColumn));
    mContent->GetMainDrawable().GetBackground().SetColour(juce::Colour(kContentColour));
    mContent->mCheckBounds = true;
    GetViewport().setScrollBarsShown(true, false, true, false);
    ClearRows();
}

void MCBBrowserListContainer::InitAfterAllGUILoaded()
{
    // A list keeps no scroll position of its own across builds.
    SmartComponent::InitAfterAllGUILoaded();
    if (mItemsPerLine <= 1)
        return;
    if (mOwnerBrowser != nullptr)
        mOwnerBrowser->SetKeyboardEnabled(false);
    mContent->SetAttribute(kFlexWrap, AttributeValue(kFlexWrapped));
}

void MCBBrowserListContainer::Hide()
{
    ClearRows();
    setVisible(false);
}

void MCBBrowserListContainer::AutoScrollAt(int x, int y, int border, int speed)
{
    EnsureRows(FirstVisibleItem());
    ZoomableComponent::AutoScrollAt(x, y, border, speed);
}

void MCBBrowserListContainer::VisibleAreaChanged(const juce::Rectangle<int>& area)
{
    ZoomableComponent::VisibleAreaChanged(area);
    EnsureRows(FirstVisibleItem());
}

bool MCBBrowserListContainer::CreateSignal(const std::string& name)
{
    const std::pair<const char*, std::unique_ptr<boost::signals2::signal<void(const std::string&)>>*>
        signals[] = {{kPreSelectedItemText, &mPreSelectedItemText}, {kSelectedItemText, &mSelectedItemText}};
    for (const auto& [signalName, signal] : signals)
        if (name == signalName)
        {
            if (!*signal)
            {
                *signal = std::make_unique<boost::signals2::signal<void(const std::string&)>>();
                RegisterSignal<const std::string&>(name, signal->get());
            }
            return true;
        }
    return ZoomableComponent::CreateSignal(name);
}

bool MCBBrowserListContainer::CreateSlot(const std::string& name)
{
    if (name == kSetItemsBGActiveColor)
    {
        RegisterSlot<const std::string&>(
            name, std::function<void(const std::string&)>([this](const std::string& text)
                                                          { SetItemsBGActiveColor(text); }));
        return true;
    }
    return ZoomableComponent::CreateSlot(name);
}

} // namespace Quenmar::JuceQuenmarLib
