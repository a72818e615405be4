#pragma once

#include "SoundStore/InstallerService.h"
#include "SoundStore/PurchasableCatalogue.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{
class PresetManager;
class SoundStoreController;
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::WrapperLib
{

/// The front end's side of the sound store: the installer service, the
/// catalogue it delivered, and the service's reports handed on to the store
/// controller. This product has no store: the store query answers false, the
/// service is the offline one (it answers "offline" and opens no connection),
/// and each report finds no store controller and stops there.
///
/// It reaches nothing of the instance but the preset manager, whose browser
/// the store would be and whose listeners hear that the service changed.
///
/// Threads: the message thread. The offline service answers every request at
/// once, on the caller's thread.
class ControllerStore : public JuceQuenmarLib::InstallerServiceListener, public IPresetStore
{
public:
    /// The instance's preset manager (made and reset by initialize and
    /// terminate; null outside them).
    explicit ControllerStore(const std::unique_ptr<JuceQuenmarLib::PresetManager>& presetManager);
    ~ControllerStore() override;

    /// Whether the preset browser is built as the sound store.
    bool IsSoundStoreEnabled() const { return false; }
    JuceQuenmarLib::IInstallerService& GetInstallerService() { return *mService; }
    const JuceQuenmarLib::PurchasableCatalogue& GetCatalogue() const { return mCatalogue; }

    /// Asks the service for the catalogue; once its reply is in, converts it
    /// into the store (when there is one) and runs `done`.
    void UpdatePurchasableContent(std::function<void()> done);
    /// Hands the held catalogue to the store controller (`convert`),
    /// refilters the browser (`refresh`) and refreshes the store's display;
    /// nothing without a browser or while its database is being filled.
    void UpdatePurchasablePacks(bool convert, bool refresh) override;
    /// The service's texts about an instrument's product (such as
    /// "BuyProductUrl"), by key; false when the service has none (always,
    /// with the offline service).
    bool GetProductDescription(std::map<std::string, std::string>& result,
                               std::int32_t instrumentId) override;

    // ---- The installer service's reports ---------------------------------------------------
    void OnStateChanged(int state) override;
    void OnProductsOwned(const std::vector<std::int32_t>& productIds) override;
    void OnDownloadProgress(std::int32_t productId, float progress) override;
    void OnDownloadDone(std::int32_t productId, bool success, const std::string& component) override;
    void OnSyncDone(int status) override;
    void OnAccountState(int status, bool silent, const std::string& email, const std::string& token,
                        bool noSync, const std::string& accountId) override;
    void OnPurchaseDone(bool success, const std::vector<std::int32_t>& productIds) override;
    void OnPackRegistered(std::int32_t productId) override;

private:
    /// The browser controller when it is the sound store's; otherwise null.
    JuceQuenmarLib::SoundStoreController* GetStore() const;
    void Post(std::function<void()> work);

    const std::unique_ptr<JuceQuenmarLib::PresetManager>& mPresetManager;
    std::unique_ptr<JuceQuenmarLib::IInstallerService> mService;
    JuceQuenmarLib::PurchasableCatalogue mCatalogue;
    /// The account the last account report named.
    std::string mAccountId;
};

} // namespace Quenmar::WrapperLib
