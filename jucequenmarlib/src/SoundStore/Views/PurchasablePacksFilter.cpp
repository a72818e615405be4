#include "SoundStore/Views/PurchasablePacksFilter.h"
#include "SoundStore/Views/PackTexts.h"
#include "SoundStore/Views/StoreViewController.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/PresetManager.h"
#include "error/CException.h"

#include <map>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// Fractions of a cell: the action label's width and height, the text lines' height.
constexpr float kActionWidth = 0.42f;
constexpr float kActionHeight = 0.24f;
constexpr float kLineHeight = 0.18f;
constexpr int kInset = 6;
constexpr float kCorner = 4.0f;
constexpr float kDisabledAlpha = 0.45f;

const std::map<std::string, StoreList>& ListNames()
{
    static const std::map<std::string, StoreList> names = {{"promotions", StoreList::Promotions},
                                                           {"all", StoreList::AllPacks},
                                                           {"library", StoreList::Library},
                                                           {"cart", StoreList::Cart},
                                                           {"free", StoreList::FreePacks}};
    return names;
}

juce::String Text(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str());
}
} // namespace

PurchasablePacksFilter::PurchasablePacksFilter(const std::string& name, Style style,
                                               SoundStoreController& store, StoreList list)
    : SimpleFilledComponent(name, std::move(style)), mStore(store), mList(list)
{
}

std::unique_ptr<PurchasablePacksFilter> PurchasablePacksFilter::Create(const rapidxml::xml_node<>& node,
                                                                       const std::string& name,
                                                                       DeclarativeUI::SShared& shared)
{
    SoundStoreController& store = RequireStoreController(shared, "PurchasablePacksFilter");
    StoreList list = StoreList::AllPacks;
    if (const rapidxml::xml_attribute<>* attribute = node.first_attribute("pack-list"))
    {
        const auto found = ListNames().find(attribute->value());
        if (found == ListNames().end())
            throw CException(name + ": unknown pack-list \"" + attribute->value() + "\"", __FILE__, __LINE__);
        list = found->second;
    }
    return std::make_unique<PurchasablePacksFilter>(name, ReadStyle(node, name, shared), store, list);
}

std::string PurchasablePacksFilter::ActionText(PackState state, bool& enabled)
{
    enabled = false;
    switch (state)
    {
    case PackState::Buy:
        enabled = true;
        return "Add to cart";
    case PackState::Get:
        enabled = true;
        return "Get";
    case PackState::Owned:
    case PackState::InProgress:
        return "Owned";
    case PackState::Installed:
        return "Installed";
    case PackState::Syncing:
        return "Syncing...";
    case PackState::Retry:
        enabled = true;
        return "Retry";
    case PackState::InCart:
        return "In Cart";
    case PackState::Busy:
    default:
        return {};
    }
}

std::string PurchasablePacksFilter::PriceText(const PresetPackShortInfo& pack) const
{
    if (mStore.IsPackInstalled(pack.mProductId) || mStore.IsPackOwned(pack.mProductId) ||
        mStore.GetPendingPurchases().count(pack.mProductId) != 0)
        return {};
    if (pack.mIsFree || pack.mIsCurrentlyFree)
        return mList == StoreList::FreePacks && pack.mIsFree ? std::string() : std::string("Free");
    return pack.mPrice;
}

void PurchasablePacksFilter::RefreshFromStore()
{
    SetNames(mStore.GetList(mList).mNames, 0, true);
    repaint();
}

juce::Rectangle<int> PurchasablePacksFilter::GetActionBounds(int index) const
{
    const juce::Rectangle<int> cell = GetItemBounds(index).reduced(kInset);
    if (cell.isEmpty())
        return {};
    const int width = static_cast<int>(static_cast<float>(cell.getWidth()) * kActionWidth);
    const int height = static_cast<int>(static_cast<float>(cell.getHeight()) * kActionHeight);
    return {cell.getRight() - width, cell.getBottom() - height, width, height};
}

void PurchasablePacksFilter::PaintItemContent(juce::Graphics& g, int index, juce::Rectangle<int> box,
                                              juce::Colour text)
{
    const std::string& name = GetNames()[static_cast<std::size_t>(index)];
    const PresetPackShortInfo pack = mStore.GetPresetPackShortInfo(name);
    const std::vector<std::string>& selection = mStore.GetList(mList).mSelection;
    const bool selected = std::find(selection.begin(), selection.end(), name) != selection.end();
    const juce::Rectangle<int> cell = box.reduced(kInset);
    if (selected)
    {
        g.setColour(GetStyle().mActiveColour);
        g.drawRoundedRectangle(box.reduced(1).toFloat(), kCorner, 2.0f);
    }
    const int line = static_cast<int>(static_cast<float>(cell.getHeight()) * kLineHeight);
    juce::Rectangle<int> rows = cell;
    g.setColour(text);
    g.setFont(juce::Font(static_cast<float>(line) * 0.9f, juce::Font::bold));
    g.drawFittedText(Text(name), rows.removeFromTop(line), juce::Justification::centredLeft, 1);
    g.setFont(juce::Font(static_cast<float>(line) * 0.75f));
    g.drawFittedText(Text(SoundCountText(pack.mPresetCount)), rows.removeFromTop(line),
                     juce::Justification::centredLeft, 1);
    g.setColour(text.withMultipliedAlpha(0.7f));
    g.drawFittedText(Text(pack.mBaseline), rows.removeFromTop(line), juce::Justification::centredLeft, 1);

    const juce::Rectangle<int> action = GetActionBounds(index);
    g.setColour(text);
    g.drawFittedText(Text(PriceText(pack)), cell.withTop(action.getY()).withRight(action.getX()),
                     juce::Justification::centredLeft, 1);
    bool enabled = false;
    const std::string label = ActionText(mStore.GetPackState(pack.mProductId), enabled);
    if (label.empty())
        return;
    const float alpha = enabled ? 1.0f : kDisabledAlpha;
    g.setColour(GetStyle().mActiveColour.withMultipliedAlpha(alpha));
    g.fillRoundedRectangle(action.toFloat(), kCorner);
    g.setColour(GetStyle().mActiveTextColour.withMultipliedAlpha(alpha));
    g.drawFittedText(Text(label), action, juce::Justification::centred, 1);
}

void PurchasablePacksFilter::mouseUp(const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        return;
    const std::vector<std::string>& names = GetNames();
    for (int index = 0; index < static_cast<int>(names.size()); ++index)
    {
        if (!GetItemBounds(index).contains(event.getPosition()))
            continue;
        // The store may rebuild its lists: keep the name.
        const std::string name = names[static_cast<std::size_t>(index)];
        bool enabled = false;
        if (GetActionBounds(index).contains(event.getPosition()))
        {
            ActionText(mStore.GetPackState(mStore.GetPackProductId(name)), enabled);
            if (enabled)
                mStore.OnPackButtonAction(name);
        }
        else
        {
            mStore.SelectPack(mList, name);
        }
        repaint();
        return;
    }
}

} // namespace Quenmar::JuceQuenmarLib
