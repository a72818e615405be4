#include "SoundStore/Views/SoundStore.h"
#include "SoundStore/Views/StoreViewController.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/PresetManager.h"
#include "SoundStore/SoundStoreController.h"
#include "SoundStore/Views/PurchasablePacksFilter.h"
#include "SoundStore/Views/StoreResultList.h"
#include "error/CException.h"

#include <functional>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
void CollectGrids(juce::Component& parent, std::vector<PurchasablePacksFilter*>& grids)
{
    for (juce::Component* child : parent.getChildren())
    {
        if (auto* grid = dynamic_cast<PurchasablePacksFilter*>(child))
            grids.push_back(grid);
        CollectGrids(*child, grids);
    }
}
} // namespace

SoundStore::SoundStore(const std::string& name, SoundStoreController& controller)
    : SmartComponent(name), mController(controller)
{
    RegisterSlot<int>("SoundStoreOpened",
                      std::function<void(int)>([this](int shown) { mController.OnStoreShown(shown != 0); }));
    RegisterSlot<const std::string&>("FilterBanks", std::function<void(const std::string&)>(
                                                        [this](const std::string& text)
                                                        {
                                                            mController.SetSearchText(text);
                                                            mController.RefreshStore(false);
                                                        }));
}

SoundStore::~SoundStore()
{
    stopTimer();
    // Another view of the store may have taken over since.
    if (mController.GetDisplay() == this)
        mController.SetDisplay(nullptr);
    if (mPresetList != nullptr)
        mPresetList->RemoveListener(this);
}

std::unique_ptr<SoundStore> SoundStore::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    (void)node;
    SoundStoreController& store = RequireStoreController(shared, "SoundStore");
    return std::make_unique<SoundStore>(name, store);
}

void SoundStore::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    mPresetList = dynamic_cast<StoreResultList*>(FindChild(kPresetList, true));
    if (mPresetList != nullptr)
        mPresetList->AddListener(this);
    mGrids.clear();
    CollectGrids(*this, mGrids);
    mController.SetDisplay(this);
    mLastTickMs = juce::Time::getMillisecondCounter();
    startTimer(kClockTickMs);
    ListsChanged();
}

void SoundStore::timerCallback()
{
    const std::uint32_t now = juce::Time::getMillisecondCounter();
    const std::uint32_t elapsed = now - mLastTickMs;
    mLastTickMs = now;
    mController.GetTimers().Advance(elapsed);
}

void SoundStore::RepaintGrids()
{
    for (PurchasablePacksFilter* grid : mGrids)
        grid->repaint();
}

void SoundStore::ShowPackState(const std::string&, PackState)
{
    RepaintGrids();
}

void SoundStore::ShowPackProgress(const std::string&, float)
{
    RepaintGrids();
}

void SoundStore::ShowDownloadButtons(const std::string&, bool)
{
    RepaintGrids();
}

void SoundStore::ListsChanged()
{
    for (PurchasablePacksFilter* grid : mGrids)
        grid->RefreshFromStore();
}

void SoundStore::PresetListChanged()
{
    if (mPresetList != nullptr)
        mPresetList->SetRows(StoreRowsOf(mController));
}

void SoundStore::OnRowClicked(int row, int kind)
{
    if (kind != ResultList::kRightClick)
        mController.OnStorePresetSelected(row);
}

} // namespace Quenmar::JuceQuenmarLib
