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

#include "DeclarativeUI/ISmartComponentListener.h"
#include "PresetBrowser/Views/SmartFilledComponent.h"
#include "SoundStore/Views/PackCellParts.h"
#include "SoundStore/SoundStoreController.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

class CircularStatusBar;
class Spinner;

/// Children named after the grid (its name, then " Action Template", " Busy
/// Template", " Delete Template", " Download Template", " Downloaded
/// Template" or " Status Bar Template") are templates: hidden themselves,
/// each gives every cell its own copy, placed at the template's bounds inside
/// the cell, in place of what the cell would paint there. The action copy
/// shows the pack's state, the busy spinner replaces it while a request runs,
/// the delete copy takes a pack out of the cart, the download copy installs an
/// owned pack and the status bar shows its download.
class PurchasablePacksFilter : public SmartFilledComponent,
                               public IPackGridView,
                               public DeclarativeUI::ISmartComponentListener
{
public:
    /// A cell's copy of a template button: it knows its cell and what it does.
    class IndexedButton : public Button
    {
    public:
        enum Kind : int
        {
            kAction = 0,
            kDelete = 1,
            kDownload = 2,
        };
        /// The download button is a toggle; clicks count over the whole rectangle.
        IndexedButton(const std::string& name, std::int64_t index, int kind);
        std::int64_t GetIndex() const { return mIndex; }
        int GetKind() const { return mKind; }

    private:
        std::int64_t mIndex;
        int mKind;
    };

    static constexpr const char* kActionTemplate = " Action Template";
    static constexpr const char* kBusyTemplate = " Busy Template";
    static constexpr const char* kDeleteTemplate = " Delete Template";
    static constexpr const char* kDownloadTemplate = " Download Template";
    static constexpr const char* kDownloadedTemplate = " Downloaded Template";
    static constexpr const char* kStatusBarTemplate = " Status Bar Template";

    /// A cell's copies of the templates; null where the grid has no template.
    struct CellClones
    {
        IndexedButton* mAction = nullptr;
        Spinner* mBusy = nullptr;
        IndexedButton* mDelete = nullptr;
        IndexedButton* mDownload = nullptr;
        DeclarativeUI::SmartComponent* mDownloaded = nullptr;
        CircularStatusBar* mProgress = nullptr;
    };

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
    ~PurchasablePacksFilter() override;

    /// Needs the preset manager's browser controller to be the store's:
    /// throws CException "Can't use PurchasablePacksFilter if there's no SoundStoreController !" otherwise.
    static std::unique_ptr<PurchasablePacksFilter>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// The action label of a state and whether it can be pressed; empty for a busy or unknown state.
    static std::string ActionText(PackState state, bool& enabled);
    /// The price shown for the pack: empty once installed, owned or being bought; "Free" for a free pack.
    std::string PriceText(const PresetPackShortInfo& pack) const;
    PriceArea GetPriceArea(const PresetPackShortInfo& pack) const;
    /// The state a cell shows: the store's, "Syncing..." for a pack the account has installed
    /// that is neither downloaded nor installed here.
    PackState ShownState(const PresetPackShortInfo& pack) const;
    DownloadMark GetDownloadMark(const PresetPackShortInfo& pack) const;
    /// The cell's corner: the cart's delete button on the cart list, else the download mark.
    juce::Rectangle<int> GetCornerBounds(int index) const;
    const PackLook& GetPackLook() const { return mLook; }
    /// The old price's and its strike line's colour: the declared "Sound Bank
    /// Price 1" part's text colour, else the grid's text colour.
    juce::Colour GetPriceColour() const { return mPriceColour; }
    /// The baseline's colour in unselected cells: the declared "Sound Bank
    /// Baseline" part's text colour, else transparent white.
    juce::Colour GetBaselineColour() const { return mBaselineColour; }
    /// The cells are drawn from the parts the grid declares in its "graphics"
    /// element; a grid that declares none paints its cells' own layout.
    bool UsesCellParts() const { return !mParts.IsEmpty(); }
    /// The parts of the cell at the index filled with a pack: its name, count
    /// and baseline in the name or secondary colour, its price row, its "new"
    /// marker and its play icon.
    PackCellParts::Cell FillCell(const std::string& name, const PresetPackShortInfo& pack, bool selected,
                                 int index) const;
    static constexpr juce::uint32 kDefaultBaselineColour = 0x00FFFFFF;
    static constexpr juce::uint32 kHiddenStrikeColour = 0x00FFFFFF;
    static constexpr juce::uint32 kHiddenNewIconColour = 0x00000000;

    /// Shows the list's packs as the store last listed them.
    void RefreshFromStore();
    StoreList GetList() const { return mList; }
    /// The store panel binds a grid it knows by name to that name's list.
    void SetList(StoreList list) { mList = list; }
    /// The part of a cell its action label takes.
    juce::Rectangle<int> GetActionBounds(int index) const;
    /// The pack picture's place in a cell: its top left, as high as the three text rows.
    juce::Rectangle<int> GetIconBounds(int index) const;
    /// The demo play icon's place in a cell: on its right, between the corner and the action.
    juce::Rectangle<int> GetPlayBounds(int index) const;
    /// The play icon shows white in the cell under the pointer, transparent white elsewhere.
    juce::Colour GetPlayIconColour(int index) const;
    static constexpr juce::uint32 kPlayShown = 0xFFFFFFFF;
    static constexpr juce::uint32 kPlayHidden = 0x00FFFFFF;

    /// Finds the templates (after the base's set-up).
    void UpdateAfterChildrenLoading() override;
    /// Records the delete template's width as the whole GUI has it.
    void InitAfterAllGUILoaded() override;
    /// A click on a cell's copied button acts on its pack once the click is over.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    /// The copies of the cell at the index (all null without templates or cell).
    CellClones GetCellClones(int index) const;

    // The pack list's controller shows a pack's state, downloads and progress in its cell.
    void ApplyPackState(const std::string& packName, PackState state) override;
    void UpdateDownloadButtons(const std::string& packName) override;
    void ShowProgress(const std::string& packName, float progress) override;

protected:
    void PaintItemContent(juce::Graphics& g, int index, juce::Rectangle<int> box, juce::Colour text) override;
    /// The cells are drawn under their copied buttons.
    bool PaintsItemsItself() const override { return true; }
    /// A click on a cell (outside its copied buttons).
    void OnElementClicked(int index, const juce::MouseEvent& event) override;
    /// Gives new cells their copies and places every cell's copies.
    void OnItemsLaidOut() override;

private:
    struct Templates
    {
        Button* mAction = nullptr;
        Spinner* mBusy = nullptr;
        Button* mDelete = nullptr;
        Button* mDownload = nullptr;
        DeclarativeUI::SmartComponent* mDownloaded = nullptr;
        CircularStatusBar* mProgress = nullptr;
    };
    struct Cell;

    bool HasTemplates() const;
    /// The cell's corner (delete in the cart, else the download marks) is a template's copy.
    bool CornerIsCopied() const;
    std::unique_ptr<Cell> MakeCell(int index);
    /// Gives a copy the template's look and adds it, hidden, to the grid.
    void AdoptClone(DeclarativeUI::SmartComponent& clone, DeclarativeUI::SmartComponent& model, bool listen);
    void PlaceCell(Cell& cell, int index);
    /// The pack's state and marks on a cell in view.
    void RefreshCell(Cell& cell);
    void ApplyCellState(Cell& cell, PackState state);
    void ApplyCellMarks(Cell& cell);
    Cell* FindCell(const std::string& packName);
    void RunCellAction(const std::string& packName, int kind);
    void PaintCorner(juce::Graphics& g, const PresetPackShortInfo& pack, juce::Rectangle<int> corner,
                     juce::Colour text);
    void PaintPriceArea(juce::Graphics& g, const PresetPackShortInfo& pack, juce::Rectangle<int> line,
                        juce::Colour text);
    void PaintPlayIcon(juce::Graphics& g, int index);
    bool IsPackSelected(const std::string& packName) const;
    /// A cell drawn from the declared parts, filled with its pack.
    void PaintCellParts(juce::Graphics& g, int index, juce::Rectangle<int> box);
    /// The price parts, the delimiter after them and the count after the delimiter.
    void UpdatePriceArea(const PackCellParts::Cell& cell, const PresetPackShortInfo& pack) const;
    /// A click on a cell's corner; false when the corner shows nothing to press.
    bool PressCorner(const std::string& name);
    /// Paints the first cell of that pack again.
    void RepaintPack(const std::string& packName);

    SoundStoreController& mStore;
    StoreList mList;
    PackLook mLook;
    Templates mTemplates;
    int mDeleteTemplateWidth = 0;
    PackCellParts mParts;
    juce::Colour mPriceColour;
    juce::Colour mBaselineColour{kDefaultBaselineColour};
    /// One per cell while the grid has templates, in the cells' order.
    std::vector<std::unique_ptr<Cell>> mCells;
};

} // namespace Quenmar::JuceQuenmarLib
