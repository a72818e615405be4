#include "PresetBrowser/Views/PresetBrowserResultListHeader.h"

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/buttons/ButtonBase.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int kMaxOffset = 4000;
constexpr int kThirdColumn = 2;

struct HeaderColumn
{
    float mWidth;
    float mInset;
    int mJustification;
};

constexpr HeaderColumn kTwoColumns[] = {
    {0.61f, 0.07f, juce::Justification::centredLeft},
    {0.42f, 0.08f, juce::Justification::centredRight},
};
constexpr HeaderColumn kThreeColumns[] = {
    {0.36f, 0.067f, juce::Justification::centredLeft},
    {0.3f, 0.021f, juce::Justification::centredLeft},
    // Its title starts where its column's texts do (the list's icon zone of 0.02).
    {0.3f, 0.02f, juce::Justification::centredLeft},
};

ButtonBase* RequiredButton(DeclarativeUI::SmartComponent& header, const std::string& name)
{
    auto* button = dynamic_cast<ButtonBase*>(header.FindChild(name, true));
    if (button == nullptr)
        QUENMAR_THROW("PRL component is missing : " + name);
    return button;
}
} // namespace

PresetBrowserResultListHeader::PresetBrowserResultListHeader(const std::string& name,
                                                             const ResultListParams& params, bool twoColumns,
                                                             int featuredOffset)
    : ResultListHeader(name, params), mFeaturedOffset(featuredOffset)
{
    mTitle.clear();
    RegisterSignal<const std::string&>("NumSelectedText", &mNumSelectedText);
    RegisterSignal<const std::string&>("NumSelectedShowResultsText", &mNumSelectedShowResultsText);
    SetupColumns(twoColumns);
}

std::unique_ptr<PresetBrowserResultListHeader>
PresetBrowserResultListHeader::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                      DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    const ResultListParams params = ResultListParams::FromXML(node, shared, name);
    const bool twoColumns =
        XMLUtils::GetBoolAttribute("display-only-two-columns", &node, style, false, constants);
    const int offset = XMLUtils::GetIntAttributeWithMax("featured-icon-middle-offset-x", &node, style,
                                                        kDefaultFeaturedOffset, constants, kMaxOffset);
    return std::make_unique<PresetBrowserResultListHeader>(name, params, twoColumns, offset);
}

std::string PresetBrowserResultListHeader::CountText(std::size_t selected, std::size_t total)
{
    std::string text = std::to_string(total) + (total >= 2 ? " presets" : " preset");
    if (selected >= 2)
        text += " ( " + std::to_string(selected) + " selected )";
    return text;
}

void PresetBrowserResultListHeader::SetupColumns(bool twoColumns)
{
    mTwoColumns = twoColumns;
    const HeaderColumn* table = twoColumns ? kTwoColumns : kThreeColumns;
    const std::size_t count = twoColumns ? std::size(kTwoColumns) : std::size(kThreeColumns);
    const std::vector<std::vector<std::string>> titles = {{"NAME"}, {"TYPE"}, {kDesignerTitle, kBankTitle}};
    mColumns.assign(count, ColumnDescription());
    for (std::size_t index = 0; index < count; ++index)
    {
        ColumnDescription& column = mColumns[index];
        column.widthRatio = table[index].mWidth;
        column.insetRatio = table[index].mInset;
        column.justification = table[index].mJustification;
        column.SetTitles(titles[index]);
    }
}

void PresetBrowserResultListHeader::UpdateCount(std::size_t selected, std::size_t total)
{
    mCountText = CountText(selected, total);
    mNumSelectedText(mCountText);
    mNumSelectedShowResultsText("Show results (" + std::to_string(total) + ")");
    repaint();
}

void PresetBrowserResultListHeader::SetThirdColumnKind(int kind)
{
    if (mColumns.size() <= static_cast<std::size_t>(kThirdColumn))
        return;
    ColumnDescription& column = mColumns[kThirdColumn];
    if (kind < 0 || kind >= static_cast<int>(column.titles.size()))
        return;
    column.titleIndex = kind;
    column.title = column.titles[static_cast<std::size_t>(kind)];
    repaint();
}

int PresetBrowserResultListHeader::GetThirdColumnKind() const
{
    return mColumns.size() > static_cast<std::size_t>(kThirdColumn) ? mColumns[kThirdColumn].titleIndex : 0;
}

void PresetBrowserResultListHeader::ResetSortDisplay(int type)
{
    for (std::size_t index = 0; index < std::min<std::size_t>(2, mColumns.size()); ++index)
    {
        ColumnDescription& column = mColumns[index];
        column.titleIndex = 0;
        if (!column.titles.empty())
            column.title = column.titles.front();
        if (auto* sort = dynamic_cast<ButtonBase*>(column.sortButton))
            sort->SetToggleState(false);
    }
    if (type != -1)
    {
        SetThirdColumnKind(type);
        NotifyColumnTitleChosen(kThirdColumn, type, false);
    }
    if (mColumns.size() > static_cast<std::size_t>(kThirdColumn))
        if (auto* sort = dynamic_cast<ButtonBase*>(mColumns[kThirdColumn].sortButton))
            sort->SetToggleState(false);
    SetSortedColumn(0);
}

void PresetBrowserResultListHeader::SetFavoritesButton(bool on)
{
    if (mFavoritesButton != nullptr)
        mFavoritesButton->SetToggleState(on);
}

void PresetBrowserResultListHeader::SetFeaturedButton(bool on)
{
    if (mFeaturedButton != nullptr)
        mFeaturedButton->SetToggleState(on);
}

void PresetBrowserResultListHeader::ClearRandomButton()
{
    if (mRandomButton != nullptr)
        mRandomButton->SetToggleState(false);
}

void PresetBrowserResultListHeader::UpdateAfterChildrenLoading()
{
    ResultListHeader::UpdateAfterChildrenLoading();
    const std::string name = getName().toStdString();
    mFavoritesButton = RequiredButton(*this, name + " Favorites Button");
    mFeaturedButton = RequiredButton(*this, name + " Featured Button");
    mRandomButton = dynamic_cast<ButtonBase*>(FindChild(name + " Random", true));
    mFavoritesButton->AddListener(this);
    mFeaturedButton->AddListener(this);
}

void PresetBrowserResultListHeader::LayoutChildren()
{
    ResultListHeader::LayoutChildren();
    if (mColumns.empty())
        return;
    const int pad = static_cast<int>(static_cast<float>(getWidth()) * mParams.paddingX);
    const int usable = getWidth() - 2 * pad;
    const int iconZone = static_cast<int>(static_cast<float>(usable) * mColumns.front().insetRatio);
    if (mFavoritesButton != nullptr)
        mFavoritesButton->setTopLeftPosition(pad + iconZone / 2 - mFavoritesButton->getWidth() / 2,
                                             mFavoritesButton->getY());
    if (mFeaturedButton != nullptr)
    {
        const int nameWidth = static_cast<int>(static_cast<float>(usable) * mColumns.front().widthRatio);
        const int offset =
            static_cast<int>(std::lround(GetComponentScale() * static_cast<float>(mFeaturedOffset)));
        mFeaturedButton->setTopLeftPosition(pad + nameWidth - mFeaturedButton->getWidth() / 2 - offset,
                                            mFeaturedButton->getY());
    }
}

void PresetBrowserResultListHeader::onSmartComponentClicked(SmartComponent* component,
                                                            const juce::MouseEvent& event)
{
    if (component != nullptr && component == mFavoritesButton)
        NotifyFavorites(mFavoritesButton->GetToggleState(), true);
    else if (component != nullptr && component == mFeaturedButton)
        NotifyFeatured(mFeaturedButton->GetToggleState(), true);
    else
        ResultListHeader::onSmartComponentClicked(component, event);
}

void PresetBrowserResultListHeader::NotifyFavorites(bool on, bool refresh)
{
    for (ResultListHeader::IListener* listener : std::set<ResultListHeader::IListener*>(mListeners))
        if (auto* browser = dynamic_cast<IListener*>(listener))
            browser->OnFavoritesToggled(on, refresh);
}

void PresetBrowserResultListHeader::NotifyFeatured(bool on, bool refresh)
{
    for (ResultListHeader::IListener* listener : std::set<ResultListHeader::IListener*>(mListeners))
        if (auto* browser = dynamic_cast<IListener*>(listener))
            browser->OnFeaturedToggled(on, refresh);
}

} // namespace Quenmar::JuceQuenmarLib
