#include "PresetBrowser/Views/SearchResultDialog.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/ActiveFiltersModel.h"
#include "PresetBrowser/BrowserFilterRegistry.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/SqlListBuilders.h"
#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"
#include "graphics/AColour.h"
#include "graphics/FilledDrawable.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The filters whose names are suggested, in the chips' order.
const std::vector<BrowserFilter>& QueriedFilters()
{
    static const std::vector<BrowserFilter> filters =
        FiltersByRank([](const BrowserFilterRow& row) { return row.mSuggestions.mQueryRank; });
    return filters;
}

/// What the panel's row `row` holds: a filter's suggestions or the store's; null for none.
const FilterSuggestions* SuggestionsOfRow(std::size_t row)
{
    if (row == static_cast<std::size_t>(kStoreSuggestions.mRow))
        return &kStoreSuggestions;
    for (const BrowserFilterRow& filter : kBrowserFilterRows)
        if (filter.mSuggestions.mRow >= 0 && static_cast<std::size_t>(filter.mSuggestions.mRow) == row)
            return &filter.mSuggestions;
    return nullptr;
}

// Chip geometry, in GUI units (multiplied by the GUI scale).
constexpr int kChipGap = 10;
constexpr int kChipPadding = 30;
constexpr int kCharacterWidth = 16;
constexpr float kCornerSize = 10.0f;
constexpr int kChipHeight = 45;
constexpr float kFontSize = 28.0f;
constexpr char kLikeEscape = '\\';
/// The widest "search-result-width", before the GUI scale multiplies it.
constexpr int kMaxResultWidth = 100000;

/// "%text%" for LIKE, with the pattern characters of the text taken literally.
std::string ContainsPattern(const std::string& text)
{
    std::string pattern = "%";
    for (const char c : stlutils::ToLowerAscii(text))
    {
        if (c == '%' || c == '_' || c == kLikeEscape)
            pattern += kLikeEscape;
        pattern += c;
    }
    return pattern + "%";
}

juce::Colour ReadColour(const char* name, const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                        const DeclarativeUI::SShared& shared)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    return attribute != nullptr ? AColour::ColourFromXmlAttribute(attribute, shared) : juce::Colour();
}
} // namespace

// ---- Chip ----------------------------------------------------------------------------------------

SearchResultComponent::SearchResultComponentAH::SearchResultComponentAH(SearchResultComponent& chip)
    : SmartComponentAH(chip, juce::AccessibilityRole::button)
{
}

SearchResultComponent::SearchResultComponent(SearchFilter filter, std::size_t index,
                                             SearchResultDialog& panel)
    : SmartComponent(SearchFilters::GetDisplayName(filter.mCategory) + " " + filter.mName + " Filter Result"),
      mFilter(std::move(filter)), mIndex(index), mPanel(panel)
{
    SetText(mFilter.mName);
    setWantsKeyboardFocus(true);
}

std::unique_ptr<juce::AccessibilityHandler> SearchResultComponent::createAccessibilityHandler()
{
    return std::make_unique<SearchResultComponentAH>(*this);
}

void SearchResultComponent::SetColours(juce::Colour background, juce::Colour text)
{
    mBackground = background;
    mText = text;
    repaint();
}

void SearchResultComponent::paint(juce::Graphics& g)
{
    const float scale = GetComponentScale();
    const bool hovered = !mHover.isTransparent() && isMouseOver(true);
    g.setColour(hovered ? mHover : mBackground);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), kCornerSize * scale);
    g.setColour(mText);
    // The row's font that the chip took, at the chip's size.
    g.setFont(GetTextPart().GetFont().withHeight(
        std::min(kFontSize * scale, static_cast<float>(getHeight()) * 0.6f)));
    g.drawText(juce::String::fromUTF8(mFilter.mName.c_str()), getLocalBounds(), juce::Justification::centred,
               true);
}

void SearchResultComponent::mouseDown(const juce::MouseEvent& event)
{
    (void)event;
    mPanel.ApplySuggestion(mIndex);
}

void SearchResultComponent::mouseEnter(const juce::MouseEvent& event)
{
    SmartComponent::mouseEnter(event);
    if (!mHover.isTransparent())
        repaint();
}

void SearchResultComponent::mouseExit(const juce::MouseEvent& event)
{
    SmartComponent::mouseExit(event);
    if (!mHover.isTransparent())
        repaint();
}

bool SearchResultComponent::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::returnKey && SearchResultDialog::IsPlainKey(key))
    {
        mPanel.ApplySuggestion(mIndex);
        return true;
    }
    return mPanel.keyPressed(key);
}

// ---- Panel ---------------------------------------------------------------------------------------

SearchResultDialog::SearchResultDialog(const std::string& name, PresetBrowserController& controller)
    : SmartComponent(name), mController(controller)
{
    setAlwaysOnTop(true);
}

SearchResultDialog::~SearchResultDialog()
{
    ClearChips();
}

std::unique_ptr<DeclarativeUI::SmartComponent> SearchResultDialog::Create(const rapidxml::xml_node<>& node,
                                                                          const std::string& name,
                                                                          DeclarativeUI::SShared& shared)
{
    PresetBrowserController& controller =
        PresetManager::RequirePresetBrowserController(shared.GetPresetManager());
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    auto dialog = std::make_unique<SearchResultDialog>(name, controller);
    dialog->mItemBackground = ReadColour("item-bg-color", node, style, shared);
    dialog->mItemText = ReadColour("item-text-color", node, style, shared);
    dialog->mActiveItemText = ReadColour("item-text-color-active", node, style, shared);
    // Read as the builder reads numbers: an expression over the GUI's constants.
    dialog->mWidth = XMLUtils::GetIntAttributeWithMax("search-result-width", &node, style, 0,
                                                      shared.GetDoubleConstants(), kMaxResultWidth);
    return dialog;
}

void SearchResultDialog::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    for (std::size_t i = 0; i < kRowCount; ++i)
    {
        const std::string zone = SuggestionsOfRow(i)->mZone;
        mRows[i] = FindChild(zone + " Filter Result", true);
        mZones[i] = FindChild(zone + " Filter Zone", true);
    }
    if (std::any_of(mRows.begin(), mRows.end(), [](auto* row) { return row == nullptr; }))
        throw std::runtime_error("SearchResultDialog not all mandatory Results component have been found.");
    if (std::any_of(mZones.begin(), mZones.end(), [](auto* zone) { return zone == nullptr; }))
        throw std::runtime_error("SearchResultDialog not all mandatory Zones component have been found.");
    for (std::size_t i = 0; i < kRowCount; ++i)
    {
        mRows[i]->setWantsKeyboardFocus(false);
        mZones[i]->setWantsKeyboardFocus(false);
        // The chips carry the colours: a row draws no fill of its own behind them.
        FilledDrawable& fill = mRows[i]->GetMainDrawable().GetBackground();
        fill.SetColour(juce::Colours::transparentBlack);
        fill.SetUseGradient(false);
    }
}

std::size_t SearchResultDialog::RowOf(SearchFilters::FiltersCategories category)
{
    // Both store categories share the store's row.
    if (SearchFilters::IsStore(category))
        return static_cast<std::size_t>(kStoreSuggestions.mRow);
    const BrowserFilterRow* row = FilterRowOfCategory(category);
    if (row == nullptr || row->mSuggestions.mRow < 0)
        throw std::logic_error("No suggestions row for the category " + std::to_string(category));
    return static_cast<std::size_t>(row->mSuggestions.mRow);
}

std::vector<std::string> SearchResultDialog::QueryNames(const BrowserFilterRow& filter,
                                                        const std::string& text) const
{
    SqlStatement query{std::string("SELECT DISTINCT(t.name) FROM ") + filter.mTable + " t ", {}};
    if (filter.mSuggestions.mJoin != nullptr)
        query.mText += filter.mSuggestions.mJoin;
    else
        query.mText += std::string("LEFT JOIN Preset_Id pi ON pi.") + filter.mColumn + " = t.key_id ";
    // An empty-named row stands for "none" (a preset without a type): no suggestion.
    query.mText += "WHERE pi.hide_in_browser = 0 AND t.name != ''";
    const std::vector<std::string>& instruments = mController.GetModel().GetInstrumentKeys();
    if (!instruments.empty())
    {
        query.mText += " AND pi.instrument_key IN (" + SqlPlaceholders(instruments.size()) + ")";
        query.mValues.insert(query.mValues.end(), instruments.begin(), instruments.end());
    }
    if (const std::optional<int>& variation = mController.GetVariationKey())
    {
        query.mText += " AND pi.instrument_variation_key_id = ?";
        query.mValues.emplace_back(std::int64_t{*variation});
    }
    // The typed text is bound, never part of the statement.
    query.mText +=
        " AND LOWER(t.name) LIKE ? ESCAPE '\\' LIMIT " + std::to_string(filter.mSuggestions.mLimit);
    query.mValues.emplace_back(ContainsPattern(text));
    std::vector<std::string> names;
    mController.GetModel().GetDatabase().Execute(query,
                                                 [&names](int count, const char* const* values)
                                                 {
                                                     if (count >= 1 && values[0] != nullptr)
                                                         names.emplace_back(values[0]);
                                                 });
    return names;
}

void SearchResultDialog::ClearChips()
{
    for (auto& chip : mChips)
        if (auto* parent = chip->getParentComponent())
            parent->removeChildComponent(chip.get());
    mChips.clear();
    mHighlight.reset();
}

bool SearchResultDialog::PlaceChip(std::unique_ptr<SearchResultComponent> chip)
{
    DeclarativeUI::SmartComponent* row = mRows[RowOf(chip->GetFilter().mCategory)];
    const float scale = GetComponentScale();
    const int minimumWidth =
        kCharacterWidth * static_cast<int>(chip->GetFilter().mName.size()) + kChipPadding;
    int right = 0;
    bool empty = true;
    for (const auto& placed : mChips)
        if (placed->getParentComponent() == row)
        {
            right = std::max(right, placed->getRight());
            empty = false;
        }
    const int start = empty ? 0 : right + juce::roundToInt(scale * kChipGap);
    if (!empty &&
        right + scale * static_cast<float>(minimumWidth + kChipGap) >= static_cast<float>(row->getWidth()))
        return false;
    chip->setBounds(start, 0, juce::roundToInt(scale * minimumWidth),
                    std::min(row->getHeight(), juce::roundToInt(scale * kChipHeight)));
    chip->GetTextPart().SetFont(row->GetTextPart().GetFont().withHeight(kFontSize));
    chip->SetHoverColour(HoverColour());
    chip->SetAccessibilityTexts(
        ChipAccessibilityTitle(RowOf(chip->GetFilter().mCategory), chip->GetFilter().mName), "", "", false);
    row->addAndMakeVisible(chip.get(), 0);
    mChips.push_back(std::move(chip));
    return true;
}

void SearchResultDialog::UpdateSuggestions(const std::string& text, int x, int y, int barWidth)
{
    ClearChips();
    const float scale = GetComponentScale();
    const int width = mWidth > 0 ? juce::roundToInt(scale * static_cast<float>(mWidth)) : barWidth;
    const juce::Rectangle<int> zone = ZoneBounds();
    const int zoneHeight = zone.getHeight();
    // The rows are placed at their own size first: a chip fits by the row's width.
    setBounds(x, y, width, zoneHeight * std::max(1, mShownZones));
    for (std::size_t i = 0; i < kRowCount; ++i)
        mZones[i]->setBounds(zone.withY(zoneHeight * static_cast<int>(i)));
    for (const BrowserFilter queried : QueriedFilters())
    {
        const BrowserFilterRow& filter = FilterRowOf(queried);
        const auto category = static_cast<SearchFilters::FiltersCategories>(filter.mCategoryCode);
        for (const std::string& name : QueryNames(filter, text))
        {
            const std::size_t index = mChips.size();
            auto chip = std::make_unique<SearchResultComponent>(SearchFilter(category, name), index, *this);
            PlaceChip(std::move(chip)); // a chip that does not fit is dropped
        }
    }
    std::array<bool, kRowCount> used{};
    mShownZones = 0;
    for (std::size_t i = 0; i < kRowCount; ++i)
    {
        used[i] = std::any_of(mChips.begin(), mChips.end(),
                              [&](const auto& chip) { return chip->getParentComponent() == mRows[i]; });
        mShownZones += used[i] ? 1 : 0;
    }
    if (mShownZones == 0)
    {
        Hide();
        return;
    }
    setSize(width, zoneHeight * mShownZones);
    // The panel's own layout scaled its zones with it: the shown ones are stacked at their size.
    int shown = 0;
    for (std::size_t i = 0; i < kRowCount; ++i)
    {
        mZones[i]->setVisible(used[i]);
        if (used[i])
            mZones[i]->setBounds(zone.withY(zoneHeight * shown++));
    }
    RefreshColours();
    setVisible(true);
    toFront(false);
    mShown = true;
    repaint();
}

juce::Rectangle<int> SearchResultDialog::ZoneBounds() const
{
    // The panel's own layout would squeeze its zones as it shrinks to the
    // shown ones, so each zone keeps the declared size, at the GUI's scale.
    const juce::Rectangle<int>& declared = mZones[0]->mDeclaredBounds;
    const float scale = GetComponentScale();
    return {0, 0, juce::roundToInt(scale * static_cast<float>(declared.getWidth())),
            juce::roundToInt(scale * static_cast<float>(declared.getHeight()))};
}

juce::Colour SearchResultDialog::HoverColour() const
{
    // The panel's own "hover-color": what it would inherit from its main look is no hover colour.
    const FilledDrawable& hover = GetHoverDrawable().GetBackground();
    return hover.HasOwnColour() ? hover.GetColour() : juce::Colours::transparentWhite;
}

void SearchResultDialog::RefreshColours()
{
    const std::vector<ActiveFilterEntry>& active = mController.GetActiveFiltersModel().GetEntries();
    const juce::Colour hover = HoverColour();
    for (const auto& chip : mChips)
    {
        const SearchFilter& filter = chip->GetFilter();
        const bool isActive =
            std::any_of(active.begin(), active.end(),
                        [&](const ActiveFilterEntry& entry)
                        { return entry.mCode == filter.mCategory && entry.mName == filter.mName; });
        const bool highlighted = mHighlight && *mHighlight == chip->GetIndex();
        chip->SetColours(highlighted ? hover : mItemBackground, isActive ? mActiveItemText : mItemText);
    }
}

void SearchResultDialog::Hide()
{
    setVisible(false);
    mShown = false;
}

std::size_t SearchResultDialog::RowOfChip(std::size_t index) const
{
    return RowOf(mChips[index]->GetFilter().mCategory);
}

std::optional<std::size_t> SearchResultDialog::FirstChipOfRow(std::size_t row, bool after) const
{
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < mChips.size(); ++i)
    {
        const std::size_t chipRow = RowOfChip(i);
        if (after && chipRow > row && (!found || chipRow < RowOfChip(*found)))
            found = i;
        if (!after && chipRow < row && (!found || chipRow > RowOfChip(*found)))
            found = i;
    }
    // The first chip of that row: chips are placed row by row in creation order.
    if (found)
        while (*found > 0 && RowOfChip(*found - 1) == RowOfChip(*found))
            --*found;
    return found;
}

std::string SearchResultDialog::ChipAccessibilityTitle(std::size_t row, const std::string& name)
{
    const FilterSuggestions* suggestions = SuggestionsOfRow(row);
    const std::string what =
        suggestions != nullptr ? suggestions->mChipTitle : std::string("Filter by unknown category");
    return what + " : " + name + ". Press Enter to add this filter";
}

void SearchResultDialog::ClearHighlight()
{
    mHighlight.reset();
    RefreshColours();
}

bool SearchResultDialog::MoveHighlight(Step step)
{
    if (!mShown || mChips.empty())
        return false;
    const std::size_t last = mChips.size() - 1;
    switch (step)
    {
    case Step::eRight:
        if (mHighlight && *mHighlight < last && mChips[*mHighlight + 1]->getRight() <= getWidth())
            ++*mHighlight;
        break;
    case Step::eLeft:
        if (mHighlight && *mHighlight > 0)
            --*mHighlight;
        break;
    case Step::eDown:
        if (!mHighlight)
            mHighlight = 0;
        else if (RowOfChip(*mHighlight) + 1 < kRowCount)
            mHighlight = FirstChipOfRow(RowOfChip(*mHighlight), true).value_or(last);
        break;
    case Step::eUp:
    {
        const std::optional<std::size_t> above =
            mHighlight ? FirstChipOfRow(RowOfChip(*mHighlight), false) : std::nullopt;
        if (!above)
        {
            ClearHighlight();
            // Back to the text, which takes the focus from the panel: the suggestions close.
            if (mSearchBar != nullptr)
                mSearchBar->GetEditor().grabKeyboardFocus();
            return false;
        }
        mHighlight = above;
        break;
    }
    }
    RefreshColours();
    // A screen reader reads the chip that has the focus.
    if (mHighlight)
        mChips[*mHighlight]->grabKeyboardFocus();
    return true;
}

bool SearchResultDialog::ApplySuggestion(std::size_t index)
{
    return mSearchBar != nullptr && index < mChips.size() &&
           mSearchBar->ApplySuggestion(static_cast<int>(index));
}

bool SearchResultDialog::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    std::optional<Step> step;
    if (code == juce::KeyPress::rightKey)
        step = Step::eRight;
    else if (code == juce::KeyPress::leftKey)
        step = Step::eLeft;
    else if (code == juce::KeyPress::downKey)
        step = Step::eDown;
    else if (code == juce::KeyPress::upKey)
        step = Step::eUp;
    if (step && mShown && IsPlainKey(key))
    {
        MoveHighlight(*step);
        return true;
    }
    if (code == juce::KeyPress::tabKey && IsPlainKey(key))
        return SmartComponent::keyPressed(key);
    return mSearchBar != nullptr && mSearchBar->keyPressed(key);
}

void SearchResultDialog::focusOfChildComponentChanged(juce::Component::FocusChangeType cause)
{
    SmartComponent::focusOfChildComponentChanged(cause);
    // The focus gone anywhere outside the panel, the text field included, closes it.
    if (hasKeyboardFocus(true))
        return;
    Hide();
    ClearHighlight();
}

void SearchResultDialog::parentSizeChanged()
{
    SmartComponent::parentSizeChanged();
    Hide();
}

} // namespace Quenmar::JuceQuenmarLib
