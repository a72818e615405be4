#include "SoundStore/Views/PurchasablePacksFilter.h"
#include "SoundStore/Views/PackTexts.h"
#include "SoundStore/Views/StoreViewController.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/PresetManager.h"
#include "error/CException.h"
#include "graphics/AColour.h"

#include <algorithm>
#include <cmath>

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
/// The corner mark's side, the "new" dot's diameter and the progress ring's width, in pixels.
constexpr int kCornerSide = 20;
constexpr float kNewDot = 8.0f;
constexpr float kRingWidth = 3.0f;
constexpr float kMarkStroke = 2.0f;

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
                                               SoundStoreController& store, StoreList list, PackLook look)
    : SimpleFilledComponent(name, std::move(style)), mStore(store), mList(list), mLook(look)
{
    RegisterSlot<const std::string&>(
        "FilterBanks",
        std::function<void(const std::string&)>(
            [this](const std::string& text)
            {
                if (auto* packs = dynamic_cast<PurchasablePacksController*>(GetFilterController()))
                    packs->LoadNamesContaining(text);
                repaint();
            }));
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
    PackLook look;
    if (const rapidxml::xml_attribute<>* colour = node.first_attribute("notification-color"))
        look.mNotificationColour = AColour::ParseColour(shared, colour->value());
    if (const rapidxml::xml_attribute<>* flag = node.first_attribute("preset-count-color-as-baseline"))
        look.mCountColourAsBaseline =
            std::string(flag->value()) == "true" || std::string(flag->value()) == "1";
    return std::make_unique<PurchasablePacksFilter>(name, ReadStyle(node, name, shared), store, list, look);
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

PurchasablePacksFilter::PriceArea PurchasablePacksFilter::GetPriceArea(const PresetPackShortInfo& pack) const
{
    if (mStore.IsPackInstalled(pack.mProductId) || mStore.IsPackOwned(pack.mProductId) ||
        mStore.GetPendingPurchases().count(pack.mProductId) != 0)
        return {};
    // The free-packs list needs not say that its packs are free.
    if (pack.mIsFree)
        return {mList == StoreList::FreePacks ? std::string() : std::string("Free"), {}, false};
    if (!pack.mIsCurrentlyFree && pack.mPrice == pack.mBasePrice)
        return {pack.mPrice, {}, false};
    return {pack.mIsCurrentlyFree ? std::string("Free") : pack.mPrice, pack.mBasePrice, true};
}

std::string PurchasablePacksFilter::PriceText(const PresetPackShortInfo& pack) const
{
    return GetPriceArea(pack).mPrice;
}

PurchasablePacksFilter::DownloadMark
PurchasablePacksFilter::GetDownloadMark(const PresetPackShortInfo& pack) const
{
    if (mStore.IsPackDownloading(pack.mProductId))
        return DownloadMark::Downloading;
    if (mStore.IsPackInstalled(pack.mProductId))
        return DownloadMark::Downloaded;
    return mStore.IsPackOwned(pack.mProductId) ? DownloadMark::Download : DownloadMark::None;
}

juce::Rectangle<int> PurchasablePacksFilter::GetCornerBounds(int index) const
{
    const juce::Rectangle<int> cell = GetItemBounds(index).reduced(kInset);
    if (cell.isEmpty())
        return {};
    return {cell.getRight() - kCornerSide, cell.getY(), kCornerSide, kCornerSide};
}

void PurchasablePacksFilter::RefreshFromStore()
{
    SetNames(mStore.GetList(mList).GetNames(), 0, true);
    repaint();
}

void PurchasablePacksFilter::RepaintPack(const std::string& packName)
{
    const std::vector<std::string>& names = GetNames();
    const auto found = std::find(names.begin(), names.end(), packName);
    if (found != names.end())
        repaint(GetItemBounds(static_cast<int>(found - names.begin())));
}

void PurchasablePacksFilter::ApplyPackState(const std::string& packName, PackState state)
{
    // The cell reads the state from the store when it paints.
    (void)state;
    RepaintPack(packName);
}

void PurchasablePacksFilter::UpdateDownloadButtons(const std::string& packName)
{
    RepaintPack(packName);
}

void PurchasablePacksFilter::ShowProgress(const std::string& packName, float progress)
{
    (void)progress;
    RepaintPack(packName);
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
    const std::vector<std::string> selection = mStore.GetList(mList).GetSelectedNames();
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
    const juce::Colour baseline = text.withMultipliedAlpha(0.7f);
    g.setColour(mLook.mCountColourAsBaseline ? baseline : text);
    g.drawFittedText(Text(SoundCountText(pack.mPresetCount)), rows.removeFromTop(line),
                     juce::Justification::centredLeft, 1);
    g.setColour(baseline);
    g.drawFittedText(Text(pack.mBaseline), rows.removeFromTop(line), juce::Justification::centredLeft, 1);
    if (pack.mIsNew && !mLook.mNotificationColour.isTransparent())
    {
        g.setColour(mLook.mNotificationColour);
        // In the cell's margin, clear of the name.
        const float centre = static_cast<float>(kInset) / 2.0f + kNewDot / 2.0f;
        g.fillEllipse(static_cast<float>(cell.getX()) - centre, static_cast<float>(cell.getY()) - centre,
                      kNewDot, kNewDot);
    }
    PaintCorner(g, pack, GetCornerBounds(index), text);

    const juce::Rectangle<int> action = GetActionBounds(index);
    PaintPriceArea(g, pack, cell.withTop(action.getY()).withRight(action.getX()), text);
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

void PurchasablePacksFilter::PaintPriceArea(juce::Graphics& g, const PresetPackShortInfo& pack,
                                            juce::Rectangle<int> line, juce::Colour text)
{
    const PriceArea area = GetPriceArea(pack);
    g.setColour(text);
    const juce::Font font = g.getCurrentFont();
    if (area.mStruck && !area.mOldPrice.empty())
    {
        // The old price, struck through, then the new one after a blank.
        const int width = static_cast<int>(std::ceil(font.getStringWidthFloat(Text(area.mOldPrice))));
        const juce::Rectangle<int> old = line.removeFromLeft(width);
        g.setColour(text.withMultipliedAlpha(0.6f));
        g.drawText(Text(area.mOldPrice), old, juce::Justification::centredLeft, false);
        const float middle = static_cast<float>(old.getCentreY());
        g.drawLine(static_cast<float>(old.getX()), middle, static_cast<float>(old.getRight()), middle, 1.0f);
        line.removeFromLeft(static_cast<int>(std::ceil(font.getStringWidthFloat(" "))) + 1);
        g.setColour(text);
    }
    g.drawFittedText(Text(area.mPrice), line, juce::Justification::centredLeft, 1);
}

void PurchasablePacksFilter::PaintCorner(juce::Graphics& g, const PresetPackShortInfo& pack,
                                         juce::Rectangle<int> corner, juce::Colour text)
{
    const juce::Rectangle<float> box = corner.toFloat().reduced(2.0f);
    if (mList == StoreList::Cart)
    {
        g.setColour(text);
        const juce::Rectangle<float> cross = box.reduced(4.0f);
        g.drawLine(cross.getX(), cross.getY(), cross.getRight(), cross.getBottom(), kMarkStroke);
        g.drawLine(cross.getRight(), cross.getY(), cross.getX(), cross.getBottom(), kMarkStroke);
        return;
    }
    const DownloadMark mark = GetDownloadMark(pack);
    if (mark == DownloadMark::None)
        return;
    if (mark == DownloadMark::Downloaded)
    {
        g.setColour(GetStyle().mActiveColour);
        juce::Path tick;
        tick.startNewSubPath(box.getX() + 3.0f, box.getCentreY());
        tick.lineTo(box.getCentreX() - 1.0f, box.getBottom() - 3.0f);
        tick.lineTo(box.getRight() - 2.0f, box.getY() + 3.0f);
        g.strokePath(tick, juce::PathStrokeType(kMarkStroke));
        return;
    }
    const bool running = mark == DownloadMark::Downloading;
    g.setColour(running ? GetStyle().mActiveColour : text);
    // An arrow down onto a bar.
    const float x = box.getCentreX();
    g.drawLine(x, box.getY() + 3.0f, x, box.getBottom() - 6.0f, kMarkStroke);
    g.drawLine(x - 4.0f, box.getBottom() - 10.0f, x, box.getBottom() - 6.0f, kMarkStroke);
    g.drawLine(x + 4.0f, box.getBottom() - 10.0f, x, box.getBottom() - 6.0f, kMarkStroke);
    g.drawLine(box.getX() + 3.0f, box.getBottom() - 3.0f, box.getRight() - 3.0f, box.getBottom() - 3.0f,
               kMarkStroke);
    if (!running)
        return;
    // The download's progress as a ring around the pressed button.
    const float progress = std::clamp(mStore.GetPackDownloadProgress(pack.mProductId), 0.0f, 1.0f);
    if (progress <= 0.0f)
        return;
    juce::Path ring;
    ring.addCentredArc(box.getCentreX(), box.getCentreY(), box.getWidth() / 2.0f, box.getHeight() / 2.0f,
                       0.0f, 0.0f, juce::MathConstants<float>::twoPi * progress, true);
    g.strokePath(ring, juce::PathStrokeType(kRingWidth));
}

bool PurchasablePacksFilter::PressCorner(const std::string& name)
{
    const std::int32_t productId = mStore.GetPackProductId(name);
    if (mList == StoreList::Cart)
    {
        mStore.RemoveFromCart(productId);
        return true;
    }
    if (GetDownloadMark(mStore.GetPresetPackShortInfo(name)) != DownloadMark::Download)
        return false;
    // Installing downloads the pack first when it is not there yet.
    mStore.InstallPack(productId);
    return true;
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
        const bool corner = GetCornerBounds(index).contains(event.getPosition()) && PressCorner(name);
        if (!corner && GetActionBounds(index).contains(event.getPosition()))
        {
            bool enabled = false;
            ActionText(mStore.GetPackState(mStore.GetPackProductId(name)), enabled);
            if (enabled)
                mStore.OnPackButtonAction(name);
        }
        else if (!corner)
        {
            mStore.SelectPack(mList, name);
        }
        repaint();
        return;
    }
}

} // namespace Quenmar::JuceQuenmarLib
