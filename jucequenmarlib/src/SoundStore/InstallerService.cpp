#include "SoundStore/InstallerService.h"

#include "SoundStore/StoreLog.h"

namespace Quenmar::JuceQuenmarLib
{

void OfflineInstallerService::RequestPurchasableContent(ContentHandler handler)
{
    StoreLog::Log(StoreLog::kInternal, LogLevel::Notice, "Installer service ", kStatusText, ": no catalogue");
    if (handler)
        handler(false, {});
}

bool OfflineInstallerService::DownloadPresetPack(std::int32_t productId, const std::string& destinationFolder,
                                                 const std::string& kind)
{
    StoreLog::Log(StoreLog::kInternal, LogLevel::Notice, "Installer service ", kStatusText, ": pack ",
                  productId, " (", kind, ") not downloaded to ", destinationFolder);
    return false;
}

bool OfflineInstallerService::NotifyStoreShown(bool shown)
{
    (void)shown;
    mState = kStateStoreShown;
    return true;
}

std::set<std::int32_t> OfflineInstallerService::GetOwnedProducts(const std::set<std::int32_t>& productIds,
                                                                 bool refresh)
{
    (void)productIds;
    (void)refresh;
    return {};
}

bool OfflineInstallerService::SignIn(const std::string& email, const std::string& password)
{
    (void)email;
    (void)password;
    return false;
}

bool OfflineInstallerService::BuyProducts(const std::vector<std::int32_t>& productIds)
{
    (void)productIds;
    return false;
}

bool OfflineInstallerService::RegisterFreePack(std::int32_t productId)
{
    (void)productId;
    return false;
}

bool OfflineInstallerService::GetProductDescription(std::int32_t productCode,
                                                    std::map<std::string, std::string>& result)
{
    (void)productCode;
    (void)result;
    return false;
}

} // namespace Quenmar::JuceQuenmarLib
