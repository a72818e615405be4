#include "widgets/ResultListHeader.h"

#include <algorithm>

#include "graphics/AFont.h"
#include "graphics/ColourFromHexString.h"
#include "widgets/IStateColouredButton.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// The bottom bar sits this many scaled pixels above the bottom edge.
constexpr float kBarOffset = 4.0f;
/// The subtitle starts this far into the width inside the padding.
constexpr float kSubtitleStartRatio = 0.25f;

juce::String Utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str());
}

} // namespace

ResultListHeader::ResultListHeader(const std::string& name, const ResultListParams& params)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mParams(params)
{
    RegisterSlot<const std::string&>("SetTitleColor", std::function<void(const std::string&)>(
                                                          [this](const std::string& text)
                                                          {
                                                              mParams.titleColour = ColourFromHexString(text);
                                                              repaint();
                                                          }));
    RegisterSlot<const std::string&>("SetTextActiveColor", std::function<void(const std::string&)>(
                                                               [this](const std::string& text)
                                                               {
                                                                   mParams.textActiveColour =
                                                                       ColourFromHexString(text);
                                                                   repaint();
                                                               }));
}

ResultListHeader::~ResultListHeader()
{
    for (ColumnDescription& column : mColumns)
        for (SmartComponent* child : {column.sortButton, column.selectionButton, column.headerComponent})
            if (child != nullptr)
                child->RemoveListener(this);
}

void ResultListHeader::NotifyColumnTitleChosen(int column, int titleIndex, bool refresh)
{
    for (IListener* listener : std::set<IListener*>(mListeners))
        listener->OnColumnTitleChosen(column, titleIndex, refresh);
}

void ResultListHeader::NotifySortRequested(int column, int titleIndex, bool ascending)
{
    for (IListener* listener : std::set<IListener*>(mListeners))
        listener->OnSortRequested(column, titleIndex, ascending);
}

float ResultListHeader::SizeShare(float size) const
{
    return mDeclaredWidth > 0 ? size / static_cast<float>(mDeclaredWidth) : size;
}

float ResultListHeader::ScaledSize(float size) const
{
    return mDeclaredWidth > 0 ? SizeShare(size) * static_cast<float>(getWidth()) : size;
}

void ResultListHeader::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (getWidth() > 0)
        mDeclaredWidth = getWidth();
    const std::string name = getName().toStdString();
    for (std::size_t i = 0; i < mColumns.size(); ++i)
    {
        const std::string number = std::to_string(i + 1);
        ColumnDescription& column = mColumns[i];
        const auto button = [this](const std::string& childName) -> SmartComponent*
        {
            SmartComponent* child = FindChild(childName, true);
            return dynamic_cast<IStateColouredButton*>(child) != nullptr ? child : nullptr;
        };
        column.sortButton = button(name + " Sort Button " + number);
        column.selectionButton = button(name + " Sel Button " + number);
        column.headerComponent = FindChild(name + " Header Component " + number, true);
        for (SmartComponent* child : {column.sortButton, column.selectionButton, column.headerComponent})
            if (child != nullptr)
                child->AddListener(this);
    }
    SetSortedColumn(0);
    mInitialised = true;
}

void ResultListHeader::SetSortedColumn(int column)
{
    if (column < 0 || column >= static_cast<int>(mColumns.size()))
        return;
    mSortedColumn = column;
    const juce::Colour sorted = GetSortedColour();
    for (std::size_t j = 0; j < mColumns.size(); ++j)
    {
        ColumnDescription& description = mColumns[j];
        const juce::Colour colour = static_cast<int>(j) == column ? sorted : mParams.textGreyColour;
        if (description.sortButton == nullptr)
            continue;
        if (auto* sort = dynamic_cast<IStateColouredButton*>(description.sortButton))
        {
            sort->SetOnTextColour(colour);
            sort->ReapplyStateColours();
        }
        if (auto* selection = dynamic_cast<IStateColouredButton*>(description.selectionButton))
        {
            selection->SetOffTextColour(colour);
            selection->ReapplyStateColours();
        }
        if (description.headerComponent != nullptr)
            description.sortButton->setVisible(static_cast<int>(j) == column);
        description.sortButton->repaint();
    }
    for (std::size_t j = 0; j < mColumns.size(); ++j)
        if (SmartComponent* component = mColumns[j].headerComponent)
        {
            component->GetMainDrawable().SetTextColour(
                static_cast<int>(j) == column ? sorted : mParams.textGreyColour);
            component->repaint();
        }
}

// ---- Clicks and hover ------------------------------------------------------------------------------

void ResultListHeader::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    for (std::size_t i = 0; i < mColumns.size() && component != nullptr; ++i)
    {
        const int column = static_cast<int>(i);
        if (component == mColumns[i].sortButton)
            ClickSortButton(column);
        else if (component == mColumns[i].selectionButton)
            ClickSelectionButton(column);
        else if (component == mColumns[i].headerComponent)
            ClickHeaderComponent(column);
    }
}

void ResultListHeader::ResetSort(int column)
{
    ShowSort(column, true);
}

void ResultListHeader::ShowSort(int column, bool ascending)
{
    if (column < 0 || column >= static_cast<int>(mColumns.size()))
        return;
    mColumns[static_cast<std::size_t>(column)].ascending = ascending;
    ShowDirection(column);
    SetSortedColumn(column);
}

void ResultListHeader::ShowDirection(int column)
{
    ColumnDescription& description = mColumns[static_cast<std::size_t>(column)];
    if (description.sortButton != nullptr)
        description.sortButton->SetText(
            juce::String::charToString(description.ascending ? kAscendingGlyph : kDescendingGlyph)
                .toStdString());
}

void ResultListHeader::ClickSortButton(int column)
{
    ColumnDescription& description = mColumns[static_cast<std::size_t>(column)];
    if (column == mSortedColumn)
        description.ascending = !description.ascending;
    ShowDirection(column);
    NotifySortRequested(column, description.titleIndex, description.ascending);
    SetSortedColumn(column);
}

void ResultListHeader::ClickSelectionButton(int column)
{
    const ColumnDescription& description = mColumns[static_cast<std::size_t>(column)];
    if (description.titles.size() < 2)
        return;
    juce::PopupMenu menu;
    for (std::size_t t = 0; t < description.titles.size(); ++t)
        menu.addItem(static_cast<int>(t) + 1, Utf8(description.titles[t]), true,
                     static_cast<int>(t) == description.titleIndex);
    // The item height is the font size's share of the width, whole pixels:
    // below one the menu keeps its own item height.
    const int itemHeight = static_cast<int>(SizeShare(mParams.fontSize));
    // Asynchronous: a modal loop inside a host's editor would block the host.
    const juce::Component::SafePointer<ResultListHeader> alive(this);
    menu.showMenuAsync(juce::PopupMenu::Options()
                           .withTargetComponent(description.selectionButton)
                           .withStandardItemHeight(itemHeight),
                       [alive, column](int itemId)
                       {
                           if (alive != nullptr)
                               alive->OnTitleChosenFromMenu(column, itemId);
                       });
}

void ResultListHeader::OnTitleChosenFromMenu(int column, int itemId)
{
    if (column < 0 || column >= static_cast<int>(mColumns.size()))
        return;
    ColumnDescription& description = mColumns[static_cast<std::size_t>(column)];
    if (itemId < 1 || itemId > static_cast<int>(description.titles.size()))
        return;
    description.titleIndex = itemId - 1;
    description.title = description.titles[static_cast<std::size_t>(description.titleIndex)];
    NotifyColumnTitleChosen(column, description.titleIndex, true);
    if (column != mSortedColumn)
    {
        SetSortedColumn(column);
        NotifySortRequested(column, description.titleIndex, description.ascending);
    }
    repaint();
}

void ResultListHeader::ClickHeaderComponent(int column)
{
    ColumnDescription& description = mColumns[static_cast<std::size_t>(column)];
    if (column == mSortedColumn)
    {
        description.ascending = !description.ascending;
        ShowDirection(column);
    }
    else
    {
        SetSortedColumn(column);
        NotifyColumnTitleChosen(column, 0, true);
    }
    NotifySortRequested(column, description.titleIndex, description.ascending);
    repaint();
}

void ResultListHeader::onSmartComponentMouseEnter(SmartComponent* component,
                                                  const juce::MouseEvent& /*event*/)
{
    for (ColumnDescription& description : mColumns)
        if (component != nullptr && component == description.headerComponent)
        {
            component->GetMainDrawable().SetTextColour(GetSortedColour());
            component->repaint();
        }
}

void ResultListHeader::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    for (std::size_t i = 0; i < mColumns.size(); ++i)
        if (component != nullptr && component == mColumns[i].headerComponent)
        {
            component->GetMainDrawable().SetTextColour(
                static_cast<int>(i) == mSortedColumn ? GetSortedColour() : mParams.textGreyColour);
            component->repaint();
        }
}

// ---- Layout and painting ------------------------------------------------------------------------------

void ResultListHeader::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // A button that keeps its bounds is not resized, yet its glyph may have
    // changed since it was last laid out.
    for (ColumnDescription& column : mColumns)
        for (SmartComponent* button : {column.sortButton, column.selectionButton})
            if (button != nullptr)
                button->LayoutChildren();
    const int pad = static_cast<int>(static_cast<float>(getWidth()) * mParams.paddingX);
    LayoutColumns(mColumns, getWidth() - 2 * pad, pad);
}

void ResultListHeader::PaintBackground(juce::Graphics& g)
{
    if (!mInitialised)
        return;
    const int width = getWidth();
    const int height = getHeight();
    const int pad = static_cast<int>(static_cast<float>(width) * mParams.paddingX);
    const int available = width - 2 * pad;
    const int titleBand = mTitle.empty() ? 0 : height / 4;
    const int rowTop = 2 * titleBand;
    const juce::Colour background = GetMainDrawable().GetBackground().GetColour();
    g.setColour(background);
    g.fillRect(g.getClipBounds());
    const float titleSize = std::max(1.0f, ScaledSize(mParams.fontSizeTitle));
    if (mParams.displayTitle && !mTitle.empty())
    {
        g.setFont(AFont::GetInstance().GetFont(mParams.fontTitle).withHeight(titleSize));
        g.setColour(mParams.titleColour);
        g.drawText(Utf8(mTitle), pad, titleBand, available, rowTop - titleBand,
                   juce::Justification::centredLeft, false);
    }
    if (mParams.displayTitle && !mSubtitle.empty())
    {
        const int start = static_cast<int>(static_cast<float>(available) * kSubtitleStartRatio);
        g.setFont(AFont::GetInstance().GetFont(mParams.font).withHeight(titleSize));
        g.setColour(mParams.textActiveColour);
        g.drawText(Utf8(mSubtitle), start, titleBand, available - start, rowTop - titleBand,
                   juce::Justification::centredLeft, true);
    }
    g.setFont(
        AFont::GetInstance().GetFont(mParams.font).withHeight(std::max(1.0f, ScaledSize(mParams.fontSize))));
    const juce::Colour sorted = GetSortedColour();
    for (std::size_t i = 0; i < mColumns.size(); ++i)
    {
        const ColumnDescription& column = mColumns[i];
        if (column.headerComponent != nullptr)
        {
            if (column.headerComponent->GetText() != column.title)
                column.headerComponent->SetText(column.title);
            continue;
        }
        g.setColour(static_cast<int>(i) == mSortedColumn ? sorted : mParams.headerColour);
        g.drawText(Utf8(column.title), column.textX, rowTop, column.textWidth, height - rowTop,
                   juce::Justification(column.justification), false);
    }
    g.setColour(background);
    for (std::size_t i = 1; i < mColumns.size(); ++i)
        if (rowTop < height)
            g.fillRect(mColumns[i].x, rowTop, 1, height - rowTop);
    if (pad < width)
    {
        g.setColour(mParams.barColour);
        g.fillRect(pad, static_cast<int>(static_cast<float>(height) - kBarOffset * GetComponentScale()),
                   width - pad, 1);
    }
}

} // namespace Quenmar::JuceQuenmarLib
