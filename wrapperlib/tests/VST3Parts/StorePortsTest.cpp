// The sound store's front-end side alone, on the instance's preset manager
// slot: the service's reports reach whichever manager the slot holds when they
// arrive, and the offline service answers every request at once.
#include "wrapperlib/src/VST3/ControllerStore.h"

#include "Preset/PresetManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace Quenmar::WrapperLib;
namespace JQL = Quenmar::JuceQuenmarLib;

namespace
{
class CountingListener : public JQL::IPresetManager::IListener
{
public:
    void PresetManagerChanged() override { ++mManagerChanged; }
    void CurrentPresetChanged() override {}

    int mManagerChanged = 0;
};
} // namespace

TEST(StorePorts, ServiceStatesReachTheManagerTheSlotHoldsWhenTheyArrive)
{
    std::unique_ptr<JQL::PresetManager> slot;
    ControllerStore store(slot);
    store.OnStateChanged(JQL::IInstallerService::kStateStoreShown); // no manager yet: nothing to tell

    // Initialize makes the manager after the store exists.
    slot = std::make_unique<JQL::PresetManager>();
    CountingListener listener;
    slot->AddListener(&listener);
    store.OnStateChanged(0);
    store.OnStateChanged(JQL::IInstallerService::kStateStoreShown);
    EXPECT_EQ(listener.mManagerChanged, 2);

    // Terminate resets it; a late report finds none.
    slot->RemoveListener(&listener);
    slot.reset();
    store.OnStateChanged(0);
    EXPECT_EQ(listener.mManagerChanged, 2);
}

TEST(StorePorts, TheOfflineServiceAnswersAtOnceAndNoStoreIsReached)
{
    auto manager = std::make_unique<JQL::PresetManager>();
    ControllerStore store(manager);
    EXPECT_FALSE(store.IsSoundStoreEnabled());
    EXPECT_EQ(store.GetInstallerService().GetStatusText(), JQL::OfflineInstallerService::kStatusText);

    int done = 0;
    store.UpdatePurchasableContent([&done] { ++done; });
    EXPECT_EQ(done, 1) << "the offline reply comes on the caller's thread, before the call returns";
    store.UpdatePurchasableContent(nullptr);

    std::map<std::string, std::string> texts{{"stale", "text"}};
    EXPECT_FALSE(store.GetProductDescription(texts, 7));

    // Without a store, every report stops at the catalogue (the owned products are kept).
    store.OnProductsOwned({7, 11});
    EXPECT_TRUE(store.GetCatalogue().IsOwned(7));
    EXPECT_TRUE(store.GetCatalogue().IsOwned(11));
    EXPECT_FALSE(store.GetCatalogue().IsOwned(8));
    store.OnDownloadProgress(7, 0.5f);
    store.OnDownloadDone(7, true, "presets");
    store.OnSyncDone(0);
    store.OnAccountState(0, false, "a@b.c", "token", false, "account");
    store.OnPurchaseDone(true, {7});
    store.OnPackRegistered(7);
    store.UpdatePurchasablePacks(true, true);
}
