#include "SoundStore/PurchasableCatalogue.h"

#include "SoundStore/PackNames.h"
#include "SoundStore/StoreLog.h"

#include <charconv>
#include <utility>

namespace Quenmar::JuceQuenmarLib
{
namespace
{
int ReadCount(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end ? value : 0;
}
} // namespace

std::string ShortenDollarSign(std::string price)
{
    static const std::string kLong = "US$";
    for (std::size_t at = price.find(kLong); at != std::string::npos; at = price.find(kLong, at + 1))
        price.replace(at, kLong.size(), "$");
    return price;
}

PurchasableCatalogue::PurchasableCatalogue(std::string productText, InstrumentNameOfCode instrumentNames)
    : mProductText(std::move(productText)), mInstrumentNames(std::move(instrumentNames))
{
}

void PurchasableCatalogue::RequestUpdate(IInstallerService& service, Poster post,
                                         std::function<void(bool hasCatalogue)> ready)
{
    StoreLog::Log(StoreLog::kInternal, LogLevel::Notice, "Update : Ask QHub Purchasable Content");
    service.RequestPurchasableContent(
        [this, post = std::move(post), ready = std::move(ready)](bool success,
                                                                 std::vector<PurchasableContent> list)
        {
            OnContentReply(success, std::move(list));
            if (post && ready)
            {
                const bool has = HasCatalogue();
                post([ready, has] { ready(has); });
            }
        });
}

bool PurchasableCatalogue::OnContentReply(bool success, std::vector<PurchasableContent> content)
{
    if (!success)
    {
        // The previous catalogue is kept: a failed request must not empty the store.
        StoreLog::Log(StoreLog::kInternal, LogLevel::Error,
                      "UpdatePurchasableContent : Fail to GetPurchasableContent");
        return false;
    }
    std::lock_guard<std::mutex> lock(mContentMutex);
    mContent = std::move(content);
    mHasCatalogue = true;
    return true;
}

bool PurchasableCatalogue::HasCatalogue() const
{
    std::lock_guard<std::mutex> lock(mContentMutex);
    return mHasCatalogue;
}

void PurchasableCatalogue::SetOwned(const std::vector<std::int32_t>& productIds)
{
    std::lock_guard<std::mutex> lock(mOwnedMutex);
    for (const std::int32_t id : productIds)
        mOwned[id] = true;
}

bool PurchasableCatalogue::IsOwned(std::int32_t productId) const
{
    std::lock_guard<std::mutex> lock(mOwnedMutex);
    const auto found = mOwned.find(productId);
    return found != mOwned.end() && found->second;
}

PurchasablePack PurchasableCatalogue::ConvertItem(const PurchasableContent& item) const
{
    PurchasablePack pack;
    pack.mProductId = item.mProductId;
    pack.mName = item.mName;
    pack.mBaseline = item.mBaseline;
    const std::string& intro = item.mMetadata.mIntroPhrase;
    pack.mDescription = intro.empty() ? item.mDescription : intro + "\n" + item.mDescription;
    pack.mIssuedOn = item.mIssuedOn;
    pack.mPrice = ShortenDollarSign(item.mPrice);
    pack.mBasePrice = ShortenDollarSign(item.mBasePrice);
    pack.mIsFree = item.mIsFree;
    pack.mIsCurrentlyFree = item.mIsCurrentlyFree;
    pack.mDiscount = item.mDiscount;
    pack.mIconsFolder = item.mIconsFolder;
    pack.mSoundDesigner = item.mMetadata.mSoundDesigner;
    pack.mPresetCount = ReadCount(item.mMetadata.mPresetCount);
    pack.mOwned = IsOwned(item.mProductId);
    for (const PackParent& parent : item.mParents)
        pack.mParents.push_back(
            {parent.mProductCode, mInstrumentNames ? mInstrumentNames(parent.mProductCode) : ""});
    for (const auto& [genre, subgenres] : item.mGenres)
        pack.mGenres[genre].insert(subgenres.begin(), subgenres.end());
    pack.mDemoSongs = item.mDemoSongs;
    if (item.mMetadata.mHasPreviewable)
        pack.mPreviewable = SortedUnique(item.mMetadata.mPreviewable);
    if (item.mMetadata.mHasAllPresets)
        pack.mAllPresets = SortedUnique(item.mMetadata.mAllPresets);
    pack.ComputeContentHash();
    return pack;
}

std::vector<PurchasablePack> PurchasableCatalogue::ConvertContent() const
{
    std::vector<PurchasablePack> packs;
    std::lock_guard<std::mutex> lock(mContentMutex);
    packs.reserve(mContent.size());
    for (const PurchasableContent& item : mContent)
    {
        if (item.mProductText != mProductText)
            continue;
        if (!IsSafePackName(item.mName) || item.mProductId <= 0)
        {
            StoreLog::Log(StoreLog::kStore, LogLevel::Error, "Pack ", item.mProductId,
                          " refused: its name or product id is not acceptable");
            continue;
        }
        packs.push_back(ConvertItem(item));
    }
    return packs;
}

} // namespace Quenmar::JuceQuenmarLib
