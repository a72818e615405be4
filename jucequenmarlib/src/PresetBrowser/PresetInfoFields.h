#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The preset information the info viewer shows and edits.
struct PresetInfoFields
{
    /// Bits of mDifferingFields: the fields whose values differ across
    /// several presets, or, in a record to save, the fields not to write.
    enum FieldBit : std::uint32_t
    {
        kNameBit = 1u << 0,
        kTypeIdBit = 1u << 1,
        kTypeNameBit = 1u << 2,
        kSubtypeIdBit = 1u << 3,
        kSubtypeNameBit = 1u << 4,
        kPackIdBit = 1u << 5,
        kPackNameBit = 1u << 6,
        kSoundDesignerBit = 1u << 7,
        kArtistBit = 1u << 8,
        kInstrumentBit = 1u << 9,
        kFavoriteBit = 1u << 10,
        kFilePathBit = 1u << 11,
        kCommentBit = 1u << 12,
    };

    std::string mName;
    std::vector<std::string> mKeys;
    std::map<std::string, std::vector<std::string>> mCharacteristics;
    std::string mComment;
    std::string mPackName;
    std::string mPackId;
    std::string mVariationKey;
    std::string mInstrumentKey;
    std::string mSoundDesigner;
    std::string mArtist;
    std::string mTypeId;
    std::string mTypeName;
    std::string mSubtypeId;
    std::string mSubtypeName;
    std::string mFavorite;
    std::string mFilePath;
    bool mFactory = false;
    /// The preset is a playlist's own copy (hidden from the browser).
    bool mPlaylistPreset = false;
    bool mArtistRemoved = false;
    std::uint32_t mDifferingFields = 0;
};

} // namespace Quenmar::JuceQuenmarLib
