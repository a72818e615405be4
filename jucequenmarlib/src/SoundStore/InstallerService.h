#pragma once

#include "SoundStore/PurchasablePack.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The reports of the installer service, in the order the service defines
/// them. The front end implements it and hands each report to the message
/// thread before the store sees it.
class InstallerServiceListener
{
public:
    virtual ~InstallerServiceListener() = default;
    virtual void OnStateChanged(int state) = 0;
    virtual void OnProductsOwned(const std::vector<std::int32_t>& productIds) = 0;
    virtual void OnDownloadProgress(std::int32_t productId, float progress) = 0;
    virtual void OnDownloadDone(std::int32_t productId, bool success, const std::string& component) = 0;
    virtual void OnSyncDone(int status) = 0;
    virtual void OnAccountState(int status, bool silent, const std::string& email, const std::string& token,
                                bool noSync, const std::string& accountId) = 0;
    virtual void OnPurchaseDone(bool success, const std::vector<std::int32_t>& productIds) = 0;
    virtual void OnPackRegistered(std::int32_t productId) = 0;
};

/// The maker's installer service as the plug-in reaches it: catalogue,
/// purchases, pack downloads and account state. Requests return at once;
/// their outcome comes later through the listener (or the content handler).
///
/// Threads: any thread may make a request; implementations serialise them
/// with their own lock. The content handler may run on a thread of the
/// service: it must only hand the list on.
class IInstallerService
{
public:
    /// Called with (success, catalogue items).
    using ContentHandler = std::function<void(bool success, std::vector<PurchasableContent> content)>;

    /// The state the service reports while it cannot be reached.
    static constexpr int kStateOffline = 0;
    /// The state the store sets when it is shown.
    static constexpr int kStateStoreShown = 3;

    virtual ~IInstallerService() = default;

    virtual void SetListener(InstallerServiceListener* listener) = 0;
    /// "offline" when no service can be reached; otherwise the service's own word.
    virtual std::string GetStatusText() const = 0;
    virtual void RequestPurchasableContent(ContentHandler handler) = 0;
    /// Asks for a pack to be put into `destinationFolder`; `kind` is "presets"
    /// (the preview), "" (the whole pack) or "samples". True when accepted.
    virtual bool DownloadPresetPack(std::int32_t productId, const std::string& destinationFolder,
                                    const std::string& kind) = 0;
    virtual bool NotifyStoreShown(bool shown) = 0;
    /// The ids of `productIds` that the account owns.
    virtual std::set<std::int32_t> GetOwnedProducts(const std::set<std::int32_t>& productIds,
                                                    bool refresh) = 0;
    virtual bool SyncPurchases() = 0;
    virtual bool SignIn(const std::string& email, const std::string& password) = 0;
    virtual bool BuyProducts(const std::vector<std::int32_t>& productIds) = 0;
    virtual bool RegisterFreePack(std::int32_t productId) = 0;
    /// The service's texts about a product (such as "BuyProductUrl"), by
    /// key, for a service product code. False when there are none.
    virtual bool GetProductDescription(std::int32_t productCode,
                                       std::map<std::string, std::string>& result) = 0;
};

/// The installer service of this product: there is none, so every request
/// is refused at once, the catalogue request reports a failure with an
/// empty list, and nothing ever reaches the network.
class OfflineInstallerService : public IInstallerService
{
public:
    static constexpr const char* kStatusText = "offline";

    void SetListener(InstallerServiceListener* listener) override { mListener = listener; }
    std::string GetStatusText() const override { return kStatusText; }
    void RequestPurchasableContent(ContentHandler handler) override;
    bool DownloadPresetPack(std::int32_t productId, const std::string& destinationFolder,
                            const std::string& kind) override;
    bool NotifyStoreShown(bool shown) override;
    std::set<std::int32_t> GetOwnedProducts(const std::set<std::int32_t>& productIds, bool refresh) override;
    bool SyncPurchases() override { return false; }
    bool SignIn(const std::string& email, const std::string& password) override;
    bool BuyProducts(const std::vector<std::int32_t>& productIds) override;
    bool RegisterFreePack(std::int32_t productId) override;
    /// No service, so no texts.
    bool GetProductDescription(std::int32_t productCode, std::map<std::string, std::string>& result) override;

    int GetState() const { return mState; }

private:
    InstallerServiceListener* mListener = nullptr;
    int mState = kStateOffline;
};

} // namespace Quenmar::JuceQuenmarLib
