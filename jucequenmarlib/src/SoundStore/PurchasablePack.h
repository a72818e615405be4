#pragma once

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// An instrument a pack is made for: its product code at the installer service and its name.
struct PackParent
{
    std::int32_t mProductCode = 0;
    std::string mName;

    bool operator==(const PackParent& other) const
    {
        return mProductCode == other.mProductCode && mName == other.mName;
    }
};

struct DemoSong
{
    std::string mTitle;
    std::string mFile;
    std::string mDescription;
    std::string mUrl;
};

/// A pack's metadata entries as the installer service gives them.
struct PurchasableContentMetadata
{
    std::string mIntroPhrase;
    std::string mSoundDesigner;
    std::string mPresetCount; ///< a decimal text; anything else reads as 0
    bool mHasPreviewable = false;
    std::vector<std::string> mPreviewable;
    bool mHasAllPresets = false;
    std::vector<std::string> mAllPresets;
};

/// One item of the installer service's catalogue.
struct PurchasableContent
{
    std::int32_t mProductId = 0;
    std::string mName;
    std::vector<PackParent> mParents;
    std::string mBaseline;
    std::string mDescription;
    std::string mPrice;
    std::string mBasePrice;
    bool mIsFree = false;
    bool mIsCurrentlyFree = false;
    std::string mProductText;
    PurchasableContentMetadata mMetadata;
    std::string mIconsFolder;
    std::string mDiscount;
    std::unordered_map<std::string, std::unordered_set<std::string>> mGenres;
    boost::gregorian::date mIssuedOn;
    std::vector<DemoSong> mDemoSongs;
};

/// The button state of a pack.
enum class PackState : std::int32_t
{
    Buy = 0,
    Get = 1,
    Owned = 2,
    Installed = 3,
    Busy = 4,
    InProgress = 5,
    Syncing = 6,
    Retry = 7,
    InCart = 8,
};

/// The short information of a pack: what the pack cache keeps.
struct PresetPackShortInfo
{
    std::int32_t mProductId = 0;
    std::string mName;
    std::string mPrice;
    std::string mBasePrice;
    bool mIsFree = false;
    bool mIsCurrentlyFree = false;
    bool mIsNew = false;
    bool mInCart = false;
    std::string mDiscount;
    std::int32_t mPresetCount = 0;
    std::int32_t mInstalledPresetCount = 0; ///< presets of the pack already in the preset database
    std::string mIconsFolder;
    std::string mBaseline;
    PackState mState = PackState::Buy;

    /// The pack's picture: "<icons folder>/<product id>.png", else the folder's
    /// "default.png", else empty (also without an icons folder).
    std::string GetImagePath() const;
};

/// The store's record of one pack.
struct PurchasablePack : PresetPackShortInfo
{
    std::vector<PackParent> mParents;
    std::string mSoundDesigner;
    std::string mDescription;
    std::vector<std::string> mPreviewable; ///< ascending, no duplicates
    std::vector<std::string> mAllPresets;  ///< ascending, no duplicates
    std::map<std::string, std::set<std::string>> mGenres;
    boost::gregorian::date mIssuedOn; ///< not a date by default
    std::vector<DemoSong> mDemoSongs;
    bool mOwned = false;
    std::uint64_t mContentHash = 0;
    bool mHashSet = false;

    /// Computes the content hash from every field the store database keeps and marks it set.
    void ComputeContentHash();
};

/// The date as the store tables keep it: "YYYY-MM-DD", "not-a-date-time",
/// "-infinity" or "+infinity".
std::string StoreDateText(const boost::gregorian::date& date);
/// A date written as year, month and day with any of ",-./ " between them;
/// StoreDateText's text for no date reads as not a date. Nullopt when unreadable.
std::optional<boost::gregorian::date> DateFromStoreText(const std::string& text);

/// The parents as the store tables keep them: "code,name" items joined by ";".
std::string ParentsText(const std::vector<PackParent>& parents);
/// The parents read back from ParentsText; items without a readable code are left out.
std::vector<PackParent> ParentsFromText(const std::string& text);

/// The names sorted ascending without duplicates.
std::vector<std::string> SortedUnique(std::vector<std::string> names);

} // namespace Quenmar::JuceQuenmarLib
