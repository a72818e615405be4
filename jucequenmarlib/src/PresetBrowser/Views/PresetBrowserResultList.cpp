#include "PresetBrowser/Views/PresetBrowserResultList.h"

#include "DeclarativeCore/SShared.h"
#include "graphics/AColour.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int kMaxRowHeight = 400;
constexpr float kMaxFontSize = 200.0f;
/// The name takes this share of a row; the type the rest.
constexpr float kNameShare = 0.62f;
constexpr int kTextInset = 8;

void ReadColour(juce::Colour& out, const char* name, const rapidxml::xml_node<>& node,
                const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared)
{
    if (const auto* attribute = XMLUtils::FindAttribute(name, &node, style))
        out = AColour::ColourFromXmlAttribute(attribute, shared);
}
} // namespace

PresetBrowserResultList::PresetBrowserResultList(const std::string& name, Style style)
    : SmartComponent(name), mStyle(std::move(style)), mList(name + " Rows", this)
{
    mList.setRowHeight(mStyle.mRowHeight);
    mList.setColour(juce::ListBox::backgroundColourId, mStyle.mBackground);
    mList.setColour(juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    mList.setMultipleSelectionEnabled(false);
    addAndMakeVisible(mList);
}

PresetBrowserResultList::~PresetBrowserResultList()
{
    mList.setModel(nullptr);
}

std::unique_ptr<DeclarativeUI::SmartComponent>
PresetBrowserResultList::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    Style look;
    look.mRowHeight = std::max(1, XMLUtils::GetIntAttributeWithMax("row-h", &node, style, look.mRowHeight,
                                                                   constants, kMaxRowHeight));
    ReadColour(look.mBackground, "bg-color", node, style, shared);
    ReadColour(look.mRowColour, "row-color", node, style, shared);
    ReadColour(look.mAlternateColour, "row-alt-color", node, style, shared);
    ReadColour(look.mSelectedColour, "row-selected-color", node, style, shared);
    ReadColour(look.mTextColour, "text-color", node, style, shared);
    ReadColour(look.mTypeColour, "type-text-color", node, style, shared);
    look.mFont = XMLUtils::GetStringAttribute("text-font", &node, style, "");
    look.mFontSize = XMLUtils::GetFloatAttributeWithMax("text-fontsize", &node, style, look.mFontSize,
                                                        constants, kMaxFontSize);
    return std::make_unique<PresetBrowserResultList>(name, std::move(look));
}

void PresetBrowserResultList::SetRows(std::vector<SBrowserRow> rows)
{
    mRows = std::move(rows);
    const juce::ScopedValueSetter<bool> quiet(mSelectingQuietly, true);
    mList.deselectAllRows();
    mList.updateContent();
    mList.repaint();
}

void PresetBrowserResultList::SetSelectedRow(int row, bool scroll)
{
    const juce::ScopedValueSetter<bool> quiet(mSelectingQuietly, true);
    if (row < 0 || row >= static_cast<int>(mRows.size()))
    {
        mList.deselectAllRows();
        if (scroll)
            mList.scrollToEnsureRowIsOnscreen(0);
        return;
    }
    mList.selectRow(row, !scroll, true);
}

std::vector<int> PresetBrowserResultList::GetSelectedRows() const
{
    std::vector<int> rows;
    const juce::SparseSet<int> selected = mList.getSelectedRows();
    for (int index = 0; index < selected.size(); ++index)
        rows.push_back(selected[index]);
    return rows;
}

juce::Rectangle<int> PresetBrowserResultList::GetRowBounds(int row) const
{
    if (row < 0 || row >= static_cast<int>(mRows.size()))
        return {};
    const juce::Rectangle<int> inList = mList.getRowPosition(row, true);
    const juce::Rectangle<int> visible = inList.getIntersection(mList.getLocalBounds());
    return visible.isEmpty() ? juce::Rectangle<int>() : visible.translated(mList.getX(), mList.getY());
}

void PresetBrowserResultList::FocusList()
{
    setVisible(true);
    mList.grabKeyboardFocus();
}

void PresetBrowserResultList::resized()
{
    SmartComponent::resized();
    // Rows follow the editor's zoom as the list's own box does.
    mList.setRowHeight(GetRowHeight());
    mList.setBounds(getLocalBounds());
}

int PresetBrowserResultList::GetRowHeight() const
{
    return std::max(
        1, static_cast<int>(std::lround(static_cast<float>(mStyle.mRowHeight) * GetComponentScale())));
}

juce::Font PresetBrowserResultList::GetRowFont() const
{
    const float size = mStyle.mFontSize * GetComponentScale();
    return mStyle.mFont.empty() ? juce::Font(size) : juce::Font(mStyle.mFont, size, juce::Font::plain);
}

int PresetBrowserResultList::getNumRows()
{
    return static_cast<int>(mRows.size());
}

void PresetBrowserResultList::paintListBoxItem(int row, juce::Graphics& g, int width, int height,
                                               bool selected)
{
    if (row < 0 || row >= static_cast<int>(mRows.size()))
        return;
    const SBrowserRow& shown = mRows[static_cast<std::size_t>(row)];
    g.fillAll(selected ? mStyle.mSelectedColour
                       : (row % 2 == 0 ? mStyle.mRowColour : mStyle.mAlternateColour));
    g.setFont(GetRowFont());
    const int nameWidth = static_cast<int>(static_cast<float>(width) * kNameShare);
    const int inset = static_cast<int>(std::lround(static_cast<float>(kTextInset) * GetComponentScale()));
    g.setColour(mStyle.mTextColour);
    g.drawText(shown.mName, inset, 0, nameWidth - 2 * inset, height, juce::Justification::centredLeft, true);
    g.setColour(selected ? mStyle.mTextColour : mStyle.mTypeColour);
    g.drawText(shown.mType, nameWidth, 0, width - nameWidth - inset, height, juce::Justification::centredLeft,
               true);
}

void PresetBrowserResultList::listBoxItemClicked(int row, const juce::MouseEvent& event)
{
    (void)event;
    if (mListener != nullptr && row >= 0 && row < static_cast<int>(mRows.size()))
        mListener->OnRowActivated(row, kClick);
}

void PresetBrowserResultList::listBoxItemDoubleClicked(int row, const juce::MouseEvent& event)
{
    (void)event;
    if (mListener != nullptr && row >= 0 && row < static_cast<int>(mRows.size()))
        mListener->OnRowActivated(row, kDoubleClick);
}

void PresetBrowserResultList::selectedRowsChanged(int lastRowSelected)
{
    (void)lastRowSelected;
    if (!mSelectingQuietly && mListener != nullptr)
        mListener->OnSelectionChanged();
}

} // namespace Quenmar::JuceQuenmarLib
