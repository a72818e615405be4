#include "wrapperlib/src/VST3/ControllerStore.h"

#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ProductInfo.h"

#include "Preset/PresetManager.h"
#include "SoundStore/ServiceProductCodes.h"
#include "SoundStore/SoundStoreController.h"
#include "SoundStore/StoreLog.h"

#include <juce_events/juce_events.h>

namespace Quenmar::WrapperLib
{

namespace JQL = JuceQuenmarLib;

namespace
{
// The store's sign-in result codes of the service's account statuses.
int SignInResultOfStatus(int status)
{
    switch (status)
    {
    case 0:
    case 2:
    case 3:
    case 4:
        return status;
    case 7:
        return 5;
    case 8:
        return 6;
    default:
        return 1;
    }
}
} // namespace

ControllerStore::ControllerStore(const std::unique_ptr<JQL::PresetManager>& presetManager)
    : mPresetManager(presetManager), mService(std::make_unique<JQL::OfflineInstallerService>()),
      mCatalogue(ProductInfo::kProductName, &JQL::GetInstrumentNameOfServiceProductCode)
{
    mService->SetListener(this);
}

ControllerStore::~ControllerStore()
{
    mService->SetListener(nullptr);
}

JQL::SoundStoreController* ControllerStore::GetStore() const
{
    if (!IsSoundStoreEnabled())
        return nullptr;
    JQL::PresetManager* manager = mPresetManager.get();
    if (manager == nullptr)
        return nullptr;
    return dynamic_cast<JQL::SoundStoreController*>(manager->GetPresetBrowserController());
}

void ControllerStore::Post(std::function<void()> work)
{
    // The offline service replies on the caller's thread, which is the message thread.
    if (!PluginMessageThread::IsOffMessageThread())
    {
        work();
        return;
    }
    if (!juce::MessageManager::callAsync(std::move(work)))
        JQL::StoreLog::Log(JQL::StoreLog::kInternal, LogLevel::Error,
                           "No message thread: a catalogue reply was dropped");
}

void ControllerStore::UpdatePurchasableContent(std::function<void()> done)
{
    mCatalogue.RequestUpdate(
        *mService, [this](std::function<void()> work) { Post(std::move(work)); },
        [this, done = std::move(done)](bool)
        {
            UpdatePurchasablePacks(true, true);
            if (done)
                done();
        });
}

void ControllerStore::UpdatePurchasablePacks(bool convert, bool refresh)
{
    JQL::PresetManager* manager = mPresetManager.get();
    JQL::PresetBrowserController* browser =
        manager != nullptr ? manager->GetPresetBrowserController() : nullptr;
    if (browser == nullptr || browser->IsPopulating())
        return;
    JQL::SoundStoreController* store = GetStore();
    const bool converted = store != nullptr && convert && store->UpdatePurchasablePacks(mCatalogue);
    if (refresh)
        browser->RequestRefilter();
    // Whether or not a catalogue was converted, the store shows what the tables and the account
    // hold now (a conversion refreshed it already, before the refilter).
    if (store != nullptr && (!converted || refresh))
        store->RefreshDisplay();
}

bool ControllerStore::GetProductDescription(std::map<std::string, std::string>& result,
                                            std::int32_t instrumentId)
{
    return JQL::GetProductDescription(*mService, instrumentId, result);
}

// ---- The installer service's reports ---------------------------------------------------------

void ControllerStore::OnStateChanged(int state)
{
    // From the store being shown on, the service's state is one the store shows.
    constexpr int kFirstStoreState = JQL::IInstallerService::kStateStoreShown;
    constexpr int kLastStoreState = 5;
    if (state >= kFirstStoreState && state <= kLastStoreState)
        UpdatePurchasablePacks(false, false);
    // What the service can do changed: whoever shows the presets asks again.
    if (JQL::PresetManager* manager = mPresetManager.get())
        manager->NotifyListeners(JQL::IPresetManager::ePresetManagerChanged);
}

void ControllerStore::OnProductsOwned(const std::vector<std::int32_t>& productIds)
{
    mCatalogue.SetOwned(productIds);
    if (JQL::SoundStoreController* store = GetStore())
        store->SetOwnedProducts(productIds);
    UpdatePurchasablePacks(true, true);
}

void ControllerStore::OnDownloadProgress(std::int32_t productId, float progress)
{
    if (JQL::SoundStoreController* store = GetStore())
        store->SetPackDownloadProgress(productId, progress);
}

void ControllerStore::OnDownloadDone(std::int32_t productId, bool success, const std::string& component)
{
    JQL::StoreLog::Log(JQL::StoreLog::kInternal, LogLevel::Notice, "QHub Download Done!");
    JQL::SoundStoreController* store = GetStore();
    if (store != nullptr && productId != 0)
        store->OnPackDownloadDone(productId, success, component);
}

void ControllerStore::OnSyncDone(int status)
{
    JQL::StoreLog::Log(JQL::StoreLog::kInternal, LogLevel::Notice, "QHub Sync Done!");
    UpdatePurchasableContent(
        [this, status]
        {
            if (JQL::SoundStoreController* store = GetStore())
                store->ConfirmPendingPurchases(status == 0);
        });
}

void ControllerStore::OnAccountState(int status, bool silent, const std::string& email,
                                     const std::string& token, bool noSync, const std::string& accountId)
{
    const bool accountChanged = !accountId.empty() && accountId != mAccountId;
    if (!accountId.empty())
        mAccountId = accountId;
    if (JQL::SoundStoreController* store = GetStore())
        store->OnSignInResult(SignInResultOfStatus(status), silent, email, token, noSync, accountChanged);
}

void ControllerStore::OnPurchaseDone(bool success, const std::vector<std::int32_t>& productIds)
{
    JQL::SoundStoreController* store = GetStore();
    if (success && store != nullptr)
        store->OnPurchaseRequestDone(productIds);
}

void ControllerStore::OnPackRegistered(std::int32_t productId)
{
    UpdatePurchasableContent(nullptr);
    JQL::SoundStoreController* store = GetStore();
    if (store == nullptr)
        return;
    store->UpdatePackState(productId);
    if (store->IsPackOwned(productId) && !store->IsPackInstalled(productId))
        store->InstallPack(productId);
    if (productId == store->GetCurrentPack().mProductId && store->GetPackStep() != JQL::PackStep::None)
        store->AdvanceCurrentPack();
}

} // namespace Quenmar::WrapperLib
