// The real plug-in has no sound store: its installer service is the offline
// one, which answers "offline", refuses every request and opens no connection.
#include "tests/VST3/ControllerFixture.h"
#include "tests/VST3/LogLines.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "SoundStore/InstallerService.h"
#include "SoundStore/ServiceProductCodes.h"
#include "SoundStore/SoundStoreController.h"
#include "wrapperlib/src/VST3/ControllerStore.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{
// The sockets this process holds open, read from its descriptor table.
int OpenSocketCount()
{
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
    {
        std::error_code linkError;
        const std::string target = std::filesystem::read_symlink(entry.path(), linkError).string();
        if (!linkError && target.rfind("socket:", 0) == 0)
            ++count;
    }
    return count;
}

using OfflineStore = InitialisedController;
} // namespace

TEST_F(OfflineStore, TheBrowserIsThePlainOneAndTheServiceSaysOffline)
{
    EXPECT_FALSE(mController->IsSoundStoreEnabled());
    JuceQuenmarLib::IInstallerService& service = mController->GetStoreFrontEnd().GetInstallerService();
    EXPECT_NE(dynamic_cast<JuceQuenmarLib::OfflineInstallerService*>(&service), nullptr);
    EXPECT_EQ(service.GetStatusText(), "offline");
    ASSERT_NE(mController->GetPresetManager(), nullptr);
    JuceQuenmarLib::PresetBrowserController* browser =
        mController->GetPresetManager()->GetPresetBrowserController();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(dynamic_cast<JuceQuenmarLib::SoundStoreController*>(browser), nullptr);
}

TEST_F(OfflineStore, EveryRequestIsRefusedWithoutOpeningASocket)
{
    const int socketsBefore = OpenSocketCount();
    LogLines log;
    ControllerStore& store = mController->GetStoreFrontEnd();
    JuceQuenmarLib::IInstallerService& service = store.GetInstallerService();

    std::atomic<bool> done{false};
    store.UpdatePurchasableContent([&done] { done = true; });
    PluginMessageThread::WaitForPostedWork();
    EXPECT_TRUE(done.load()) << "the reply's follow-up runs even though the request failed";
    EXPECT_TRUE(log.HasMessage("UpdatePurchasableContent : Fail to GetPurchasableContent")) << log.Text();
    EXPECT_FALSE(store.GetCatalogue().HasCatalogue());

    EXPECT_FALSE(service.DownloadPresetPack(7, "/tmp/nowhere", ""));
    EXPECT_FALSE(service.SyncPurchases());
    EXPECT_FALSE(service.SignIn("someone@example.org", "secret"));
    EXPECT_FALSE(service.BuyProducts({7}));
    EXPECT_FALSE(service.RegisterFreePack(7));
    EXPECT_TRUE(service.GetOwnedProducts({7}, true).empty());
    EXPECT_EQ(log.Text().find("secret"), std::string::npos) << "a password is never logged";

    EXPECT_EQ(OpenSocketCount(), socketsBefore);
}

TEST_F(OfflineStore, ReportsFindNoStoreAndChangeNothing)
{
    ControllerStore& store = mController->GetStoreFrontEnd();
    JuceQuenmarLib::PresetBrowserController* browser =
        mController->GetPresetManager()->GetPresetBrowserController();
    store.OnStateChanged(3);
    store.OnProductsOwned({7});
    store.OnDownloadProgress(7, 0.5f);
    store.OnDownloadDone(7, true, "");
    store.OnSyncDone(0);
    store.OnAccountState(0, true, "someone@example.org", "token", false, "account");
    store.OnPurchaseDone(true, {7});
    store.OnPackRegistered(7);
    PluginMessageThread::WaitForPostedWork();
    EXPECT_EQ(mController->GetPresetManager()->GetPresetBrowserController(), browser);
    EXPECT_FALSE(store.GetCatalogue().HasCatalogue());
}

TEST_F(OfflineStore, EveryServiceStateTellsThePresetManagersListeners)
{
    struct Counter : JuceQuenmarLib::IPresetManager::IListener
    {
        int mChanged = 0;
        void PresetManagerChanged() override { ++mChanged; }
        void CurrentPresetChanged() override {}
    } counter;
    JuceQuenmarLib::PresetManager& manager = *mController->GetPresetManager();
    manager.AddListener(&counter);
    ControllerStore& store = mController->GetStoreFrontEnd();
    for (const int state : {0, 3, 6})
    {
        const int before = counter.mChanged;
        store.OnStateChanged(state);
        PluginMessageThread::WaitForPostedWork();
        EXPECT_EQ(counter.mChanged, before + 1) << "state " << state;
    }
    manager.RemoveListener(&counter);
}

TEST_F(OfflineStore, WithoutAServiceClientTheProductHasNoDescriptionButPacksNameTheirInstruments)
{
    namespace JQL = JuceQuenmarLib;
    std::map<std::string, std::string> texts;
    EXPECT_FALSE(mController->GetStoreFrontEnd().GetProductDescription(texts, JQL::kProductInstrumentId));
    // The product information query the toolbar's help links read.
    const JQL::DescriptionProvider provider =
        JQL::MakeProductDescriptionProvider(mController->GetPresetManager());
    ASSERT_TRUE(provider);
    JQL::DescriptionValue value;
    EXPECT_FALSE(provider(JQL::kProductDescriptionId, value));
    EXPECT_EQ(JQL::GetUrlFromDescription(provider, JQL::kProductDescriptionId, "ResourcesUrl"), std::nullopt);
    EXPECT_TRUE(texts.empty());

    JQL::PurchasableContent item;
    item.mProductId = 7;
    item.mName = "Neon";
    item.mParents = {{JQL::GetServiceProductCode(JQL::kProductInstrumentId), ""}, {0, ""}};
    const JQL::PurchasablePack pack = mController->GetStoreFrontEnd().GetCatalogue().ConvertItem(item);
    ASSERT_EQ(pack.mParents.size(), 2u);
    EXPECT_EQ(pack.mParents[0].mName, JQL::GetProductDisplayName());
    EXPECT_EQ(pack.mParents[1].mName, "");
}
