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

class PurchasablePacksFilter : public SimpleFilledComponent
{
public:
    PurchasablePacksFilter(const std::string& name, Style style, SoundStoreController& store, StoreList list);

    /// Needs the preset manager's browser controller to be the store's:
    /// throws CException "Can't use PurchasablePacksFilter if there's no SoundStoreController !" otherwise.
    static std::unique_ptr<PurchasablePacksFilter>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// The action label of a state and whether it can be pressed; empty for a busy or unknown state.
    static std::string ActionText(PackState state, bool& enabled);
    /// The price shown for the pack: empty once installed, owned or being bought; "Free" for a free pack.
    std::string PriceText(const PresetPackShortInfo& pack) const;

    /// Shows the list's packs as the store last listed them.
    void RefreshFromStore();
    StoreList GetList() const { return mList; }
    /// The part of a cell its action label takes.
    juce::Rectangle<int> GetActionBounds(int index) const;

    void mouseUp(const juce::MouseEvent& event) override;

protected:
    void PaintItemContent(juce::Graphics& g, int index, juce::Rectangle<int> box, juce::Colour text) override;

private:
    SoundStoreController& mStore;
    StoreList mList;
};

} // namespace Quenmar::JuceQuenmarLib
