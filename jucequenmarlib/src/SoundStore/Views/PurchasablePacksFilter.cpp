#include "SoundStore/Views/PurchasablePacksFilter.h"
#include "graphics/ImageFileDecoder.h"
#include "SoundStore/Views/PackTexts.h"
#include "SoundStore/StoreQueries.h"
#include "SoundStore/Views/StoreViewController.h"

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "Preset/PresetManager.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "widgets/displays/Spinner.h"
#include "widgets/panels/StatusBar.h"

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
/// The pack picture's side in text lines: the name, count and baseline rows beside it.
constexpr int kIconLines = 3;
/// The play icon's diameter in text lines, its ring's width and its triangle's size in diameters.
constexpr float kPlayLines = 2.0f;
constexpr float kPlayRing = 1.5f;
constexpr float kPlayTriangle = 0.4f;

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

/// The copies' names: the pack's name and these.
constexpr const char* kActionClone = " action";
constexpr const char* kBusyClone = " busy";
constexpr const char* kDeleteClone = " delete";
constexpr const char* kDownloadClone = " download";
constexpr const char* kDownloadedClone = " downloaded";
constexpr const char* kProgressClone = " progress";

/// The grid's template of that name and kind, hidden and left alone by the
/// grid's layout; null when missing or of another kind.
template <class Kind> Kind* FindTemplate(DeclarativeUI::SmartComponent& grid, const char* suffix)
{
    auto* found = dynamic_cast<Kind*>(grid.FindChild(grid.getName().toStdString() + suffix, true));
    if (found != nullptr)
    {
        found->setVisible(false);
        found->SetResizeMode(DeclarativeUI::SmartComponent::kResizeNone);
    }
    return found;
}

/// A template's bounds scaled into a cell whose top left is the origin.
juce::Rectangle<int> CloneBounds(const juce::Component& model, float factor, juce::Point<int> origin)
{
    return (model.getBounds().toFloat() * factor).getSmallestIntegerContainer() + origin;
}
/// The pack's picture (its own or the icons folder's default), or none.
juce::Image PackPicture(const PresetPackShortInfo& pack)
{
    const std::string path = pack.GetImagePath();
    return path.empty() ? juce::Image() : ImageFileDecoder::ReadFileCached(juce::File(Text(path)));
}

} // namespace

/// A cell's copies, owned by the grid; they are children of the grid placed over the cell.
struct PurchasablePacksFilter::Cell
{
    std::string mPack;
    std::unique_ptr<IndexedButton> mAction;
    std::unique_ptr<Spinner> mBusy;
    std::unique_ptr<IndexedButton> mDelete;
    std::unique_ptr<IndexedButton> mDownload;
    std::unique_ptr<DeclarativeUI::SmartComponent> mDownloaded;
    std::unique_ptr<CircularStatusBar> mProgress;
    /// What the status bar reads while it runs.
    double mProgressValue = 0.0;
    /// Out of view (paged out, no room): its copies are hidden and keep no state.
    bool mHidden = true;
};

PurchasablePacksFilter::IndexedButton::IndexedButton(const std::string& name, std::int64_t index, int kind)
    : Button(name, kind == kDownload), mIndex(index), mKind(kind)
{
    mAlphaHitTestOff = true;
}

PurchasablePacksFilter::PurchasablePacksFilter(const std::string& name, Style style,
                                               SoundStoreController& store, StoreList list, PackLook look)
    : SmartFilledComponent(name, std::move(style)), ISmartComponentListener(name + "_Listener"),
      mStore(store), mList(list), mLook(look), mPriceColour(GetStyle().mTextColour)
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

PurchasablePacksFilter::~PurchasablePacksFilter()
{
    // The copies go before the grid they tell of their clicks.
    mCells.clear();
}

std::unique_ptr<PurchasablePacksFilter> PurchasablePacksFilter::Create(const rapidxml::xml_node<>& node,
                                                                       const std::string& name,
                                                                       DeclarativeUI::SShared& shared)
{
    SoundStoreController& store = RequireStoreController(shared, "PurchasablePacksFilter");
    // The grid's own attributes are read as the base's are: on the element,
    // else on its predefined style, with the GUI's constants.
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    StoreList list = StoreList::AllPacks;
    if (const std::string listName = shared.GetStyledAttribute(node, "pack-list"); !listName.empty())
    {
        const auto found = ListNames().find(listName);
        if (found == ListNames().end())
            throw CException(name + ": unknown pack-list \"" + listName + "\"", __FILE__, __LINE__);
        list = found->second;
    }
    PackLook look;
    if (const rapidxml::xml_attribute<>* colour = XMLUtils::FindAttribute("notification-color", &node, style))
        look.mNotificationColour = AColour::ColourFromXmlAttribute(colour, shared);
    look.mCountColourAsBaseline =
        XMLUtils::GetBoolAttribute("preset-count-color-as-baseline", &node, style,
                                   look.mCountColourAsBaseline, shared.GetDoubleConstants());
    return std::make_unique<PurchasablePacksFilter>(name, ReadStyle(node, name, shared), store, list, look);
}

std::string PurchasablePacksFilter::ActionText(PackState state, bool& enabled)
{
    enabled = false;
    switch (state)
    {
    case PackState::Buy:
        enabled = true;
        return "Add to Cart";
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

PackState PurchasablePacksFilter::ShownState(const PresetPackShortInfo& pack) const
{
    const PackState state = mStore.GetPackState(pack.mProductId);
    // Installed by the account, but not on this machine: the store syncs it.
    if (state == PackState::Installed && !mStore.IsPackDownloaded(pack.mProductId) &&
        !mStore.IsPackInstalled(pack.mProductId))
        return PackState::Syncing;
    return state;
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
    // A painted cell reads the state from the store when it paints.
    if (Cell* cell = FindCell(packName))
        ApplyCellState(*cell, state);
    RepaintPack(packName);
}

void PurchasablePacksFilter::UpdateDownloadButtons(const std::string& packName)
{
    if (Cell* cell = FindCell(packName))
        ApplyCellMarks(*cell);
    RepaintPack(packName);
}

void PurchasablePacksFilter::ShowProgress(const std::string& packName, float progress)
{
    Cell* cell = FindCell(packName);
    if (cell != nullptr && cell->mProgress != nullptr && !cell->mHidden)
    {
        cell->mProgressValue = progress;
        const bool shown = progress != 0.0f;
        cell->mProgress->setVisible(shown);
        if (shown && !cell->mProgress->IsRunning())
            cell->mProgress->Start(&cell->mProgressValue, false, "");
        else if (!shown && cell->mProgress->IsRunning())
            cell->mProgress->Stop();
        cell->mProgress->repaint();
    }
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

juce::Rectangle<int> PurchasablePacksFilter::GetIconBounds(int index) const
{
    const juce::Rectangle<int> cell = GetItemBounds(index).reduced(kInset);
    const int side = static_cast<int>(static_cast<float>(cell.getHeight()) * kLineHeight) * kIconLines;
    return cell.isEmpty() ? juce::Rectangle<int>() : cell.withSize(side, side);
}

juce::Rectangle<int> PurchasablePacksFilter::GetPlayBounds(int index) const
{
    const juce::Rectangle<int> cell = GetItemBounds(index).reduced(kInset);
    if (cell.isEmpty())
        return {};
    const int line = static_cast<int>(static_cast<float>(cell.getHeight()) * kLineHeight);
    const int top = cell.getY() + kCornerSide;
    const int bottom = GetActionBounds(index).getY();
    const int side = std::min(static_cast<int>(static_cast<float>(line) * kPlayLines), bottom - top);
    if (side <= 0)
        return {};
    return {cell.getRight() - side, top + (bottom - top - side) / 2, side, side};
}

juce::Colour PurchasablePacksFilter::GetPlayIconColour(int index) const
{
    return juce::Colour(index >= 0 && index == GetHoveredIndex() ? kPlayShown : kPlayHidden);
}

void PurchasablePacksFilter::PaintPlayIcon(juce::Graphics& g, int index)
{
    const juce::Colour colour = GetPlayIconColour(index);
    const juce::Rectangle<float> box = GetPlayBounds(index).toFloat().reduced(kPlayRing);
    if (colour.isTransparent() || box.isEmpty())
        return;
    g.setColour(colour);
    g.drawEllipse(box, kPlayRing);
    // A triangle pointing right, its weight a little right of the centre as the eye expects.
    const float half = box.getWidth() * kPlayTriangle / 2.0f;
    const juce::Point<float> centre = box.getCentre() + juce::Point<float>(half / 4.0f, 0.0f);
    juce::Path triangle;
    triangle.addTriangle(centre.x - half, centre.y - half, centre.x - half, centre.y + half, centre.x + half,
                         centre.y);
    g.fillPath(triangle);
}

void PurchasablePacksFilter::PaintItemContent(juce::Graphics& g, int index, juce::Rectangle<int> box,
                                              juce::Colour text)
{
    if (UsesCellParts())
    {
        PaintCellParts(g, index, box);
        return;
    }
    const std::string& name = GetNames()[static_cast<std::size_t>(index)];
    const PresetPackShortInfo pack = mStore.GetPresetPackShortInfo(name);
    const bool selected = IsPackSelected(name);
    const juce::Rectangle<int> cell = box.reduced(kInset);
    if (selected)
    {
        g.setColour(GetStyle().mActiveColour);
        g.drawRoundedRectangle(box.reduced(1).toFloat(), kCorner, 2.0f);
    }
    const int line = static_cast<int>(static_cast<float>(cell.getHeight()) * kLineHeight);
    juce::Rectangle<int> rows = cell;
    // The pack's picture before its texts; without one the texts take the whole width.
    const juce::Image icon = PackPicture(pack);
    if (icon.isValid())
    {
        const juce::Rectangle<int> place = GetIconBounds(index);
        g.drawImage(icon, place.toFloat(), juce::RectanglePlacement::centred);
        rows.removeFromLeft(place.getWidth() + kInset);
    }
    g.setColour(text);
    g.setFont(juce::Font(static_cast<float>(line) * 0.9f, juce::Font::bold));
    g.drawFittedText(Text(name), rows.removeFromTop(line), juce::Justification::centredLeft, 1);
    g.setFont(juce::Font(static_cast<float>(line) * 0.75f));
    const juce::Colour baseline = text.withMultipliedAlpha(0.7f);
    g.setColour(mLook.mCountColourAsBaseline ? baseline : text);
    g.drawFittedText(Text(GridPresetCountText(pack.mPresetCount)), rows.removeFromTop(line),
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
    PaintPlayIcon(g, index);

    const juce::Rectangle<int> action = GetActionBounds(index);
    PaintPriceArea(g, pack, cell.withTop(action.getY()).withRight(action.getX()), text);
    bool enabled = false;
    const std::string label = ActionText(ShownState(pack), enabled);
    // The action template's copies show it.
    if (label.empty() || mTemplates.mAction != nullptr)
        return;
    const float alpha = enabled ? 1.0f : kDisabledAlpha;
    g.setColour(GetStyle().mActiveColour.withMultipliedAlpha(alpha));
    g.fillRoundedRectangle(action.toFloat(), kCorner);
    g.setColour(GetStyle().mActiveTextColour.withMultipliedAlpha(alpha));
    g.drawFittedText(Text(label), action, juce::Justification::centred, 1);
}

bool PurchasablePacksFilter::IsPackSelected(const std::string& packName) const
{
    const std::vector<std::string> selection = mStore.GetList(mList).GetSelectedNames();
    return std::find(selection.begin(), selection.end(), packName) != selection.end();
}

void PurchasablePacksFilter::PaintCellParts(juce::Graphics& g, int index, juce::Rectangle<int> box)
{
    const std::string& name = GetNames()[static_cast<std::size_t>(index)];
    const PresetPackShortInfo pack = mStore.GetPresetPackShortInfo(name);
    const PackCellParts::Cell cell = FillCell(name, pack, IsPackSelected(name), index);
    const juce::Image icon = PackPicture(pack);
    const juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(box);
    g.setOrigin(box.getTopLeft());
    cell.Draw(g, icon);
}

PackCellParts::Cell PurchasablePacksFilter::FillCell(const std::string& name, const PresetPackShortInfo& pack,
                                                     bool selected, int index) const
{
    using Part = PackCellParts::Part;
    PackCellParts::Cell cell = mParts.MakeCell(GetItemBounds(index), GetComponentScale());
    const juce::Colour nameColour = selected ? GetStyle().mActiveTextColour : GetStyle().mTextColour;
    const juce::Colour secondary = selected ? GetStyle().mActiveTextColour : mBaselineColour;
    const auto fill = [&cell](Part part, juce::Colour colour, const std::string& text)
    {
        if (ADrawable* drawable = cell.Get(part))
        {
            drawable->SetTextColour(colour);
            drawable->SetText(text);
        }
    };
    fill(Part::kName, nameColour, name);
    fill(Part::kCount, mLook.mCountColourAsBaseline ? secondary : nameColour,
         GridPresetCountText(pack.mPresetCount));
    UpdatePriceArea(cell, pack);
    fill(Part::kBaseline, secondary, pack.mBaseline);
    if (ADrawable* marker = cell.Get(Part::kNewIcon))
        marker->SetTextColour(pack.mIsNew ? mLook.mNotificationColour : juce::Colour(kHiddenNewIconColour));
    if (ADrawable* play = cell.Get(Part::kPlay))
    {
        // The demo's play icon shows only under the pointer.
        play->SetTextColour(GetPlayIconColour(index));
        play->SetBorderColour(GetPlayIconColour(index));
    }
    return cell;
}

void PurchasablePacksFilter::UpdatePriceArea(const PackCellParts::Cell& cell,
                                             const PresetPackShortInfo& pack) const
{
    using Part = PackCellParts::Part;
    ADrawable* first = cell.Get(Part::kPrice1);
    ADrawable* second = cell.Get(Part::kPrice2);
    if (first == nullptr || second == nullptr)
        return;
    DrawableLine* strike = cell.GetStrikethrough();
    first->SetTextColour(GetStyle().mTextColour);
    second->SetTextColour(GetStyle().mTextColour);
    if (strike != nullptr)
        strike->SetColour(juce::Colour(kHiddenStrikeColour));
    const PriceArea area = GetPriceArea(pack);
    std::string firstText;
    std::string secondText = area.mStruck ? std::string() : area.mPrice;
    if (area.mStruck && strike == nullptr)
    {
        firstText = area.mPrice;
    }
    else if (area.mStruck)
    {
        // The old price struck through in price 2, the new one after it in price 1.
        second->SetTextColour(mPriceColour);
        secondText = area.mOldPrice;
        const int oldWidth = PartTextWidth(*second, secondText);
        const int blank = PartTextWidth(*first, " ");
        firstText =
            std::string(static_cast<std::size_t>(LeadingBlankCount(oldWidth, blank)), ' ') + area.mPrice;
        const float x = strike->GetLineBeginX();
        const juce::Rectangle<float> place = second->GetBounds();
        const float y = place.getY() + second->GetTextPart().GetScaledFont().getHeight() / 2.0f;
        strike->SetColour(mPriceColour);
        strike->SetLine(x, y, x + static_cast<float>(oldWidth), y);
    }
    first->SetText(firstText);
    second->SetText(secondText);
    ADrawable* delimiter = cell.Get(Part::kDelimiter);
    if (delimiter == nullptr)
        return;
    const auto moveTo = [](ADrawable& part, float x)
    {
        const juce::Rectangle<float> place = part.GetBounds();
        part.SetBounds(place.withX(x));
    };
    float x = 0.0f;
    if (!firstText.empty())
        x = static_cast<float>(PartTextWidth(*first, firstText));
    else if (!secondText.empty())
        x = static_cast<float>(PartTextWidth(*second, secondText));
    else
        delimiter->SetText({});
    moveTo(*delimiter, x);
    if (ADrawable* count = cell.Get(Part::kCount))
        moveTo(*count, x + static_cast<float>(PartTextWidth(*delimiter, delimiter->GetText())));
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
    if (CornerIsCopied())
        return;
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

void PurchasablePacksFilter::OnElementClicked(int index, const juce::MouseEvent& event)
{
    const std::vector<std::string>& names = GetNames();
    if (event.mods.isPopupMenu() || index < 0 || index >= static_cast<int>(names.size()))
        return;
    // The store may rebuild its lists: keep the name.
    const std::string name = names[static_cast<std::size_t>(index)];
    const bool corner = !UsesCellParts() && !CornerIsCopied() &&
                        GetCornerBounds(index).contains(event.getPosition()) && PressCorner(name);
    if (!corner && !UsesCellParts() && mTemplates.mAction == nullptr &&
        GetActionBounds(index).contains(event.getPosition()))
    {
        bool enabled = false;
        ActionText(ShownState(mStore.GetPresetPackShortInfo(name)), enabled);
        if (enabled)
            mStore.OnPackButtonAction(name);
    }
    else if (!corner)
    {
        mStore.SelectPack(mList, name);
    }
    repaint();
}

// ---- Cell copies of the templates ---------------------------------------------------------------

void PurchasablePacksFilter::UpdateAfterChildrenLoading()
{
    // The cells' parts are taken first: the drawables left in the element decorate the items.
    mParts.TakeFrom(*this);
    SmartFilledComponent::UpdateAfterChildrenLoading();
    // The cells' parts give the price and baseline colours; without them the grid's text colour and
    // a transparent baseline stand.
    mPriceColour = mParts.GetTextColour(PackCellParts::kPrice1).value_or(GetStyle().mTextColour);
    if (const std::optional<juce::Colour> baseline = mParts.GetTextColour(PackCellParts::kBaseline))
        mBaselineColour = *baseline;
    mTemplates.mAction = FindTemplate<Button>(*this, kActionTemplate);
    mTemplates.mBusy = FindTemplate<Spinner>(*this, kBusyTemplate);
    mTemplates.mDelete = FindTemplate<Button>(*this, kDeleteTemplate);
    mTemplates.mDownload = FindTemplate<Button>(*this, kDownloadTemplate);
    mTemplates.mDownloaded = FindTemplate<DeclarativeUI::SmartComponent>(*this, kDownloadedTemplate);
    mTemplates.mProgress = FindTemplate<CircularStatusBar>(*this, kStatusBarTemplate);
    OnItemsLaidOut();
}

void PurchasablePacksFilter::InitAfterAllGUILoaded()
{
    SmartFilledComponent::InitAfterAllGUILoaded();
    if (mTemplates.mDelete != nullptr)
        mDeleteTemplateWidth = mTemplates.mDelete->getWidth();
}

bool PurchasablePacksFilter::CornerIsCopied() const
{
    return mList == StoreList::Cart ? mTemplates.mDelete != nullptr
                                    : mTemplates.mDownload != nullptr || mTemplates.mDownloaded != nullptr;
}

bool PurchasablePacksFilter::HasTemplates() const
{
    const Templates& t = mTemplates;
    return t.mAction != nullptr || t.mBusy != nullptr || t.mDelete != nullptr || t.mDownload != nullptr ||
           t.mDownloaded != nullptr || t.mProgress != nullptr;
}

void PurchasablePacksFilter::OnItemsLaidOut()
{
    if (!HasTemplates())
        return;
    const std::vector<std::string>& names = GetNames();
    // Clicks reach the store only after they end, so no copy goes during its own click.
    mCells.resize(names.size());
    for (std::size_t index = 0; index < names.size(); ++index)
    {
        std::unique_ptr<Cell>& cell = mCells[index];
        if (cell == nullptr || cell->mPack != names[index])
            cell = MakeCell(static_cast<int>(index));
        PlaceCell(*cell, static_cast<int>(index));
    }
}

void PurchasablePacksFilter::AdoptClone(DeclarativeUI::SmartComponent& clone,
                                        DeclarativeUI::SmartComponent& model, bool listen)
{
    clone.CopyAttributes(model);
    // The text colour is the text part's own, which the attributes leave unset.
    clone.GetMainDrawable().SetTextColour(model.GetTextPart().GetColour());
    // A disabled copy ("Owned", "In Cart") is covered as its template is, not with the widget's default.
    clone.SetDisableColour(model.GetDisableColour());
    clone.CopyEffectsFrom(model);
    clone.SetResizeMode(kResizeNone);
    addChildComponent(clone);
    clone.UpdateAfterChildrenLoading();
    if (listen)
        clone.AddListener(this);
    clone.AttachRenderContext();
}

std::unique_ptr<PurchasablePacksFilter::Cell> PurchasablePacksFilter::MakeCell(int index)
{
    auto cell = std::make_unique<Cell>();
    cell->mPack = GetNames()[static_cast<std::size_t>(index)];
    const auto button = [this, index, &cell](Button* model, const char* suffix, int kind)
    {
        if (model == nullptr)
            return std::unique_ptr<IndexedButton>();
        auto clone = std::make_unique<IndexedButton>(cell->mPack + suffix, index, kind);
        AdoptClone(*clone, *model, true);
        return clone;
    };
    cell->mAction = button(mTemplates.mAction, kActionClone, IndexedButton::kAction);
    if (mTemplates.mBusy != nullptr)
    {
        cell->mBusy =
            std::make_unique<Spinner>(cell->mPack + kBusyClone, mTemplates.mBusy->GetPeriodSeconds());
        AdoptClone(*cell->mBusy, *mTemplates.mBusy, false);
    }
    cell->mDelete = button(mTemplates.mDelete, kDeleteClone, IndexedButton::kDelete);
    cell->mDownload = button(mTemplates.mDownload, kDownloadClone, IndexedButton::kDownload);
    if (mTemplates.mDownloaded != nullptr)
    {
        cell->mDownloaded = std::make_unique<DeclarativeUI::SmartComponent>(cell->mPack + kDownloadedClone);
        AdoptClone(*cell->mDownloaded, *mTemplates.mDownloaded, true);
    }
    if (mTemplates.mProgress != nullptr)
    {
        cell->mProgress = std::make_unique<CircularStatusBar>(cell->mPack + kProgressClone);
        cell->mProgress->SetRadius(mTemplates.mProgress->GetRadius());
        cell->mProgress->SetThickness(mTemplates.mProgress->GetThickness());
        cell->mProgress->SetForegroundColour(mTemplates.mProgress->GetForegroundColour());
        AdoptClone(*cell->mProgress, *mTemplates.mProgress, false);
    }
    return cell;
}

void PurchasablePacksFilter::PlaceCell(Cell& cell, int index)
{
    const juce::Rectangle<int> box = GetItemBounds(index);
    const std::initializer_list<juce::Component*> clones = {cell.mAction.get(),     cell.mBusy.get(),
                                                            cell.mDelete.get(),     cell.mDownload.get(),
                                                            cell.mDownloaded.get(), cell.mProgress.get()};
    if (box.isEmpty())
    {
        for (juce::Component* clone : clones)
            if (clone != nullptr)
                clone->setVisible(false);
        cell.mHidden = true;
        return;
    }
    const float scale = GetComponentScale();
    const std::pair<juce::Component*, juce::Component*> pairs[] = {
        {cell.mAction.get(), mTemplates.mAction},     {cell.mBusy.get(), mTemplates.mBusy},
        {cell.mDownload.get(), mTemplates.mDownload}, {cell.mDownloaded.get(), mTemplates.mDownloaded},
        {cell.mProgress.get(), mTemplates.mProgress},
    };
    for (const auto& [clone, model] : pairs)
        if (clone != nullptr)
            clone->setBounds(CloneBounds(*model, scale, box.getTopLeft()));
    if (cell.mDelete != nullptr)
    {
        // The delete button follows its template's width where the GUI changed it since it was loaded.
        const int width = mTemplates.mDelete->getWidth();
        const float factor = mDeleteTemplateWidth > 0 && width != mDeleteTemplateWidth
                                 ? static_cast<float>(width) / static_cast<float>(mDeleteTemplateWidth)
                                 : scale;
        cell.mDelete->setBounds(CloneBounds(*mTemplates.mDelete, factor, box.getTopLeft()));
    }
    // The cells are laid out whenever the store lists them again: they show the packs as they are now.
    cell.mHidden = false;
    RefreshCell(cell);
}

void PurchasablePacksFilter::RefreshCell(Cell& cell)
{
    const PresetPackShortInfo pack = mStore.GetPresetPackShortInfo(cell.mPack);
    ApplyCellState(cell, ShownState(pack));
    if (cell.mDelete != nullptr)
        cell.mDelete->setVisible(true);
    ApplyCellMarks(cell);
    // A running download keeps showing its progress through the store's refreshes.
    if (cell.mProgress != nullptr)
        cell.mProgress->setVisible(cell.mProgress->IsRunning() && mStore.IsPackDownloading(pack.mProductId));
}

void PurchasablePacksFilter::ApplyCellState(Cell& cell, PackState state)
{
    if (cell.mAction == nullptr || cell.mHidden)
        return;
    bool enabled = false;
    const std::string label = ActionText(state, enabled);
    if (!label.empty())
        cell.mAction->SetText(label);
    cell.mAction->setEnabled(enabled);
    cell.mAction->setVisible(!label.empty());
    if (cell.mBusy != nullptr)
        cell.mBusy->setVisible(state == PackState::Busy);
}

void PurchasablePacksFilter::ApplyCellMarks(Cell& cell)
{
    if (cell.mHidden)
        return;
    const DownloadMark mark = GetDownloadMark(mStore.GetPresetPackShortInfo(cell.mPack));
    if (cell.mDownload != nullptr)
    {
        cell.mDownload->setVisible(mark == DownloadMark::Download || mark == DownloadMark::Downloading);
        cell.mDownload->SetToggleState(mark == DownloadMark::Downloading);
        cell.mDownload->setEnabled(mark == DownloadMark::Download);
    }
    if (cell.mDownloaded != nullptr)
        cell.mDownloaded->setVisible(mark == DownloadMark::Downloaded);
}

PurchasablePacksFilter::Cell* PurchasablePacksFilter::FindCell(const std::string& packName)
{
    for (const std::unique_ptr<Cell>& cell : mCells)
        if (cell != nullptr && cell->mPack == packName)
            return cell.get();
    return nullptr;
}

PurchasablePacksFilter::CellClones PurchasablePacksFilter::GetCellClones(int index) const
{
    if (index < 0 || index >= static_cast<int>(mCells.size()) ||
        mCells[static_cast<std::size_t>(index)] == nullptr)
        return {};
    const Cell& cell = *mCells[static_cast<std::size_t>(index)];
    return {cell.mAction.get(),   cell.mBusy.get(),       cell.mDelete.get(),
            cell.mDownload.get(), cell.mDownloaded.get(), cell.mProgress.get()};
}

void PurchasablePacksFilter::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                     const juce::MouseEvent& /*event*/)
{
    const auto* button = dynamic_cast<IndexedButton*>(component);
    const std::vector<std::string>& names = GetNames();
    if (button == nullptr || button->GetIndex() < 0 ||
        button->GetIndex() >= static_cast<std::int64_t>(names.size()))
        return;
    const std::string name = names[static_cast<std::size_t>(button->GetIndex())];
    const int kind = button->GetKind();
    // The store rebuilds its lists, and with them this cell's copies: act once the click is over.
    const juce::Component::SafePointer<PurchasablePacksFilter> alive(this);
    juce::MessageManager::callAsync(
        [alive, name, kind]
        {
            if (alive != nullptr)
                alive->RunCellAction(name, kind);
        });
}

void PurchasablePacksFilter::RunCellAction(const std::string& packName, int kind)
{
    switch (kind)
    {
    case IndexedButton::kAction:
        mStore.OnPackButtonAction(packName);
        break;
    case IndexedButton::kDelete:
        if (mList == StoreList::Cart)
            mStore.RemoveFromCart(mStore.GetPackProductId(packName));
        break;
    case IndexedButton::kDownload:
        // Installing downloads the pack first when it is not there yet.
        mStore.InstallPack(mStore.GetPackProductId(packName));
        // The click toggled the button; a download that did not start must not leave it pressed.
        UpdateDownloadButtons(packName);
        break;
    default:
        break;
    }
    repaint();
}

} // namespace Quenmar::JuceQuenmarLib
