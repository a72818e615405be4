#pragma once

#include <boost/filesystem/path.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The identity of a preset: its name, its pack and root folder, the
/// instrument it belongs to, its classification and its metadata. A plain
/// value: copies are deep, moves empty the source's texts and lists.
///
/// From archive class version 7 on, the members from mPlaylistPreset to
/// mCharacteristics travel inside mMetadata under their keys; writing an
/// archive refreshes mMetadata from them, reading sets them from it.
struct PresetDataId
{
    PresetDataId() = default;
    PresetDataId(const std::string& pack, const std::string& name, const std::string& type,
                 const std::string& soundDesigner);

    std::string mName;
    std::string mPack;
    std::int32_t mInstrumentId = 0; ///< catalogue row; 0 = none
    std::string mSoundDesigner;
    std::string mLegacyType = "Unknown";
    std::string mFallbackType = "Custom"; ///< memory only
    std::vector<std::string> mLegacyTags;
    bool mIsFactory = false;
    bool mIsFavorite = false;
    std::string mComment;
    std::uint64_t mSaveTime = 0; ///< seconds since 1970-01-01 UTC; 0 = never set
    std::string mInstrumentVersion;
    std::int32_t mVariationIdx = -1;
    std::uint8_t mByte1 = 0;
    std::uint8_t mByte2 = 0;
    std::uint8_t mByte3 = 0;
    std::int32_t mMode = 0;         ///< 0 = Single, 1 = eMode_Multi (callers also store 2)
    bool mConvertedToMulti = false; ///< memory only
    bool mPartsFlag = false;        ///< memory only
    std::vector<std::int32_t> mProductIds;
    std::string mExtraText;
    std::map<std::string, std::string> mMetadata;
    std::int32_t mPlaylistPreset = 0;
    std::int32_t mHardwareVersion = -1;
    std::int32_t mIsInitPreset = -1;
    std::string mOriginalPackName;
    std::string mOriginalPresetName;
    bool mOriginalFactory = false;
    std::int32_t mInstrumentPart1 = 0;
    std::int32_t mInstrumentPart2 = 0;
    std::int32_t mInstrumentPart1VariationIdx = -1;
    std::int32_t mInstrumentPart2VariationIdx = -1;
    std::string mCVVersionFirst;
    std::string mCVVersionLast;
    std::string mInstVersionPart1;
    std::string mInstVersionPart2;
    std::string mArtist;
    std::string mSubtype;
    std::string mType;
    std::map<std::string, std::vector<std::string>> mCharacteristics;

    /// Memory only: set when the identity came from a host's saved state.
    bool mIsReadFromState = false;
    /// Memory only: the instrument version text that a restored state carried.
    std::string mStateInstrumentVersion;

    enum Mode : std::int32_t
    {
        eMode_Single = 0,
        eMode_Multi = 1,
    };

    /// Identity test: name, sound designer, pack, artist, type, subtype,
    /// instrument, favourite, characteristics, comment, factory, save time,
    /// instrument version, the three bytes and the mode.
    bool operator==(const PresetDataId& other) const;
    bool operator!=(const PresetDataId& other) const { return !(*this == other); }

    /// One-line description for log messages.
    std::string ToDebugString() const;

    /// root / "Factory" or "User" (by `isFactory`) / pack / name.
    boost::filesystem::path GetPresetFilePath(const boost::filesystem::path& root, bool isFactory) const;

    /// The folder of the preset's instrument under the presets root: the
    /// instrument's display name with its version; empty when the id names no
    /// instrument (0, negative or unknown).
    std::string GetInstrumentFolderName() const;

    /// The preset's file under the presets root: presetsRoot / instrument
    /// folder / "Factory" or "User" (by the preset's own flag) / pack / name.
    boost::filesystem::path GetPresetFileUnder(const boost::filesystem::path& presetsRoot) const;

    /// The same below an empty root: how tag and playlist files name the preset.
    boost::filesystem::path GetRelativePresetPath() const;

    /// The preset's entry in tag and playlist files.
    nlohmann::json ToJson() const;

    /// A host preset in Multi mode (ids 1 or 60) with both part instruments.
    bool IsTwoPartMulti() const;

    /// The characteristic values a text stands for: its pieces between the
    /// separators of the text form, empty pieces left out. A value holding a
    /// separator or an empty value would not read back from the text form as
    /// it was written, so every value comes into the text form this way.
    static std::vector<std::string> CharacteristicValuesOf(const std::string& text);
    /// The characteristics in their text form: "group,value|value;" per group
    /// (each value as CharacteristicValuesOf gives it).
    std::string GetCharacteristicsText() const;
    /// Replaces the characteristics by those of a text in that form.
    void SetCharacteristicsFromText(const std::string& text);

    /// Brings the classification of identities saved by older versions up to
    /// date (see PresetLegacyConversion.cpp).
    bool ConvertLegacyClassification();

    /// Keeps, in each group the characteristics vocabulary knows, only the
    /// values it lists (in their order); other groups stay. Always true.
    bool FilterCharacteristics();
    /// Gives the preset the first type (in name order) other than its own
    /// that lists its subtype; true when the type changed.
    bool UpdateTypeFromSubtype();
};

} // namespace Quenmar::JuceQuenmarLib
