#include "SoundStore/PurchasablePack.h"

#include "stlutils/HashCombine.h"

#include <charconv>

#include <boost/date_time/gregorian/formatters.hpp>
#include <boost/filesystem/operations.hpp>

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{
namespace
{
/// The store's pack-row hash: seeded with the product id, then folded with
/// the shared running hash.
class ContentHash
{
public:
    explicit ContentHash(std::int32_t seed)
        : mValue(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)))
    {
    }

    void Add(std::int32_t value) { HashCombine(mValue, value); }
    void AddCount(std::size_t count) { HashCombineStep(mValue, count); }
    void AddFlag(bool flag) { HashCombine(mValue, flag); }
    /// Characters count as signed bytes, so bytes above 0x7F add negative values.
    void AddText(const std::string& text) { HashCombine(mValue, text); }
    void AddCountText(std::size_t count) { AddText(std::to_string(count)); }
    std::uint64_t Value() const { return mValue; }

private:
    std::uint64_t mValue;
};
} // namespace

std::string StoreDateText(const boost::gregorian::date& date)
{
    if (date.is_not_a_date())
        return "not-a-date-time";
    if (date.is_neg_infinity())
        return "-infinity";
    if (date.is_pos_infinity())
        return "+infinity";
    return boost::gregorian::to_iso_extended_string(date);
}

std::optional<boost::gregorian::date> DateFromStoreText(const std::string& text)
{
    if (text == StoreDateText(boost::gregorian::date()))
        return boost::gregorian::date();
    constexpr const char* kSeparators = ",-./ ";
    constexpr std::size_t kParts = 3;
    std::vector<int> parts;
    std::size_t at = 0;
    while (at <= text.size())
    {
        const std::size_t end = std::min(text.find_first_of(kSeparators, at), text.size());
        int value = 0;
        const auto [last, error] = std::from_chars(text.data() + at, text.data() + end, value);
        if (error != std::errc() || last != text.data() + end || parts.size() == kParts)
            return std::nullopt;
        parts.push_back(value);
        at = end + 1;
    }
    if (parts.size() != kParts)
        return std::nullopt;
    try
    {
        return boost::gregorian::date(static_cast<unsigned short>(parts[0]),
                                      static_cast<unsigned short>(parts[1]),
                                      static_cast<unsigned short>(parts[2]));
    }
    catch (const std::out_of_range&)
    {
        return std::nullopt; // boost's bad year, month or day of month
    }
}

std::string ParentsText(const std::vector<PackParent>& parents)
{
    std::string text;
    for (const PackParent& parent : parents)
    {
        if (!text.empty())
            text += ";";
        text += std::to_string(parent.mProductCode) + "," + parent.mName;
    }
    return text;
}

std::vector<PackParent> ParentsFromText(const std::string& text)
{
    std::vector<PackParent> parents;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(start, end - start);
        const std::size_t comma = item.find(',');
        PackParent parent;
        const std::string code = item.substr(0, comma);
        const auto read = std::from_chars(code.data(), code.data() + code.size(), parent.mProductCode);
        // An item without a readable code is left out.
        if (!code.empty() && read.ec == std::errc() && read.ptr == code.data() + code.size())
        {
            parent.mName = comma == std::string::npos ? std::string() : item.substr(comma + 1);
            parents.push_back(std::move(parent));
        }
        start = end + 1;
    }
    return parents;
}

std::vector<std::string> SortedUnique(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void PurchasablePack::ComputeContentHash()
{
    ContentHash hash(mProductId);
    hash.AddFlag(mIsFree);
    hash.AddFlag(mIsCurrentlyFree);
    hash.AddFlag(mOwned);
    hash.Add(mPresetCount);
    for (const std::string* text : {&mName, &mPrice, &mBasePrice, &mDiscount, &mIconsFolder, &mBaseline,
                                    &mSoundDesigner, &mDescription})
        hash.AddText(*text);
    hash.AddText(StoreDateText(mIssuedOn));
    hash.AddCountText(mParents.size());
    for (const PackParent& parent : mParents)
        hash.AddText(std::to_string(parent.mProductCode) + "," + parent.mName);
    hash.AddCountText(mPreviewable.size());
    for (const std::string& name : mPreviewable)
        hash.AddText(name);
    hash.AddCountText(mAllPresets.size());
    for (const std::string& name : mAllPresets)
        hash.AddText(name);
    hash.AddCountText(mGenres.size());
    for (const auto& [genre, subgenres] : mGenres)
    {
        hash.AddText(genre);
        hash.AddCount(subgenres.size());
        for (const std::string& subgenre : subgenres)
            hash.AddText(subgenre);
    }
    hash.AddCountText(mDemoSongs.size());
    for (const DemoSong& song : mDemoSongs)
    {
        hash.AddText(song.mTitle);
        hash.AddText(song.mFile);
        hash.AddText(song.mDescription);
        hash.AddText(song.mUrl);
    }
    mContentHash = hash.Value();
    mHashSet = true;
}

std::string PresetPackShortInfo::GetImagePath() const
{
    if (mIconsFolder.empty())
        return {};
    const auto isFile = [](const std::string& path)
    {
        boost::system::error_code error;
        return boost::filesystem::is_regular_file(path, error);
    };
    const std::string own = mIconsFolder + "/" + std::to_string(mProductId) + ".png";
    if (isFile(own))
        return own;
    const std::string fallback = mIconsFolder + "/default.png";
    return isFile(fallback) ? fallback : std::string();
}

} // namespace Quenmar::JuceQuenmarLib
