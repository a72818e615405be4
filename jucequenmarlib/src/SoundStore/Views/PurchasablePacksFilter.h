#pragma once

// A grid of store packs ("purchasablepacksfilter"): one cell per pack of one
// of the store's pack lists ("pack-list": "promotions", "all", "library",
// "cart" or "free"), each with the pack's name, preset count, tagline, price
// area and an action label that follows the pack's state. A click on a
// cell's action acts on that pack; a click elsewhere in a cell picks the
// pack. Message thread only.

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "PresetBrowser/Views/SimpleFilledComponent.h"
#include "SoundStore/SoundStoreController.h"

namespace Quenmar::JuceQuenmarLib
{

class PurchasablePacksFilter : public SimpleFilledComponent, public IPackGridView
{
public:
    /// What a cell's price line shows: `mPrice` after `mOldPrice`, which is
    /// struck through when `mStruck` (a discount or a pack free for now).
    struct PriceArea
    {
        std::string mPrice;
        std::string mOldPrice;
        bool mStruck = false;
        bool operator==(const PriceArea& other) const
        {
            return mPrice == other.mPrice && mOldPrice == other.mOldPrice && mStruck == other.mStruck;
        }
    };
    /// The corner mark of a cell: nothing, a download button (pressed and
    /// disabled while the download runs) or the "downloaded" mark.
    enum class DownloadMark
    {
        None,
        Download,
        Downloading,
        Downloaded
    };
    /// The cell looks the attributes "notification-color" and
    /// "preset-count-color-as-baseline" give.
    struct PackLook
    {
        juce::Colour mNotificationColour{0x00000000};
        bool mCountColourAsBaseline = false;
    };

    PurchasablePacksFilter(const std::string& name, Style style, SoundStoreController& store, StoreList list,
                           PackLook look);

    /// Needs the preset manager's browser controller to be the store's:
    /// throws CException "Can't use PurchasablePacksFilter if there's no SoundStoreController !" otherwise.
    static std::unique_ptr<PurchasablePacksFilter>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// The action label of a state and whether it can be pressed; empty for a busy or unknown state.
    static std::string ActionText(PackState state, bool& enabled);
    /// The price shown for the pack: empty once installed, owned or being bought; "Free" for a free pack.
    std::string PriceText(const PresetPackShortInfo& pack) const;
    PriceArea GetPriceArea(const PresetPackShortInfo& pack) const;
    DownloadMark GetDownloadMark(const PresetPackShortInfo& pack) const;
    /// The cell's corner: the cart's delete button on the cart list, else the download mark.
    juce::Rectangle<int> GetCornerBounds(int index) const;
    const PackLook& GetPackLook() const { return mLook; }

    /// Shows the list's packs as the store last listed them.
    void RefreshFromStore();
    StoreList GetList() const { return mList; }
    /// The part of a cell its action label takes.
    juce::Rectangle<int> GetActionBounds(int index) const;

    void mouseUp(const juce::MouseEvent& event) override;

    // The pack list's controller shows a pack's state, downloads and progress in its cell.
    void ApplyPackState(const std::string& packName, PackState state) override;
    void UpdateDownloadButtons(const std::string& packName) override;
    void ShowProgress(const std::string& packName, float progress) override;

protected:
    void PaintItemContent(juce::Graphics& g, int index, juce::Rectangle<int> box, juce::Colour text) override;

private:
    void PaintCorner(juce::Graphics& g, const PresetPackShortInfo& pack, juce::Rectangle<int> corner,
                     juce::Colour text);
    void PaintPriceArea(juce::Graphics& g, const PresetPackShortInfo& pack, juce::Rectangle<int> line,
                        juce::Colour text);
    /// A click on a cell's corner; false when the corner shows nothing to press.
    bool PressCorner(const std::string& name);
    /// Paints the first cell of that pack again.
    void RepaintPack(const std::string& packName);

    SoundStoreController& mStore;
    StoreList mList;
    PackLook mLook;
};

} // namespace Quenmar::JuceQuenmarLib
