#pragma once

// The widget that hosts the store in the editor ("soundstore"). It draws
// nothing itself: once the GUI is loaded it finds the store's widgets below
// it by name (the pack page, the preset list and its header, the pack
// grids), shows the store controller's lists in them, turns a click on the
// preset list into a try of that preset, and moves the store's clock with
// the time that passes. Message thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"
#include "SoundStore/StoreDisplay.h"
#include "widgets/ResultList.h"

namespace Quenmar::JuceQuenmarLib
{

class PurchasablePacksFilter;
class SoundStoreController;
class StoreResultList;

namespace DeclarativeUI
{
class SShared;
}

class SoundStore : public DeclarativeUI::SmartComponent,
                   public IStoreDisplay,
                   public ResultList::IListener,
                   private juce::Timer
{
public:
    static constexpr const char* kPresetList = "Store PRL Body";
    /// How often the store's clock is moved on.
    static constexpr int kClockTickMs = 10;

    SoundStore(const std::string& name, SoundStoreController& controller);
    ~SoundStore() override;

    /// Needs the preset manager's browser controller to be the store's:
    /// throws CException "Can't use SoundStore if there's no SoundStoreController !" otherwise.
    static std::unique_ptr<SoundStore> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                              DeclarativeUI::SShared& shared);

    void InitAfterAllGUILoaded() override;
    const std::vector<PurchasablePacksFilter*>& GetGrids() const { return mGrids; }

    // ---- IStoreDisplay ----------------------------------------------------------------------
    void ShowPackState(const std::string& packName, PackState state) override;
    void ShowPackProgress(const std::string& packName, float progress) override;
    void ShowDownloadButtons(const std::string& packName, bool downloading) override;
    void ListsChanged() override;
    void PresetListChanged() override;

    // ---- ResultList::IListener --------------------------------------------------------------
    void OnRowClicked(int row, int kind) override;
    void OnDeleteRequested(const std::vector<int>&) override {}
    void OnSelectionChanged(const std::vector<int>&) override {}
    void OnHoveredRowChanged(int) override {}

private:
    void timerCallback() override;
    void RepaintGrids();

    SoundStoreController& mController;
    StoreResultList* mPresetList = nullptr;
    std::vector<PurchasablePacksFilter*> mGrids;
    std::uint32_t mLastTickMs = 0;
};

} // namespace Quenmar::JuceQuenmarLib
