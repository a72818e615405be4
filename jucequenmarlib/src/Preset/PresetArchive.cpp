#include "Preset/PresetArchive.h"

#include "encoding/Encoding.h"
#include "stlutils/NumberText.h"
#include "Preset/PresetConstants.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetNumberText.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
// Names of the archived class types: the class prefix is written before the
// first value of each of them.
constexpr std::string_view kPresetDataType = "PresetData";
constexpr std::string_view kPresetDataIdType = "PresetDataId";
constexpr std::string_view kFactoryModifiedType = "PresetDataFactoryModified";
constexpr std::string_view kStringVectorType = "std::vector<std::string>";
constexpr std::string_view kIntVectorType = "std::vector<int>";
constexpr std::string_view kIdVectorType = "std::vector<PresetDataId>";
constexpr std::string_view kIdVectorVectorType = "std::vector<std::vector<PresetDataId>>";
constexpr std::string_view kStringMapType = "std::map<std::string,std::string>";
constexpr std::string_view kStringPairType = "std::pair<const std::string,std::string>";
constexpr std::string_view kFloatMapType = "std::map<std::string,float>";
constexpr std::string_view kFloatPairType = "std::pair<const std::string,float>";

constexpr unsigned kCollectionVersion = 0;
/// The item version a collection of plain values (texts, numbers, pairs) carries.
constexpr unsigned kPlainItemVersion = 0;

void CheckClassVersion(std::string_view type, unsigned version)
{
    if (version > kMaxPresetClassVersion)
    {
        throw std::runtime_error(std::string(type) + " version " + std::to_string(version) +
                                 " is too high. Can't read preset.");
    }
}

// ---- Collections ----------------------------------------------------------

/// A collection: its class prefix, its head (count and the version of its
/// items), then each item as `saveItem` writes it.
template <typename Collection, typename SaveItem>
void SaveCollection(TextArchiveWriter& writer, std::string_view type, unsigned itemVersion,
                    Collection& values, SaveItem saveItem)
{
    writer.WriteClassPrefix(type, kCollectionVersion);
    writer.WriteCollectionHead(values.size(), itemVersion);
    for (auto& value : values)
        saveItem(value);
}

/// Reads the class version and the head of a collection, then calls
/// `loadItem` once for each of its items.
template <typename LoadItem>
void LoadCollection(TextArchiveReader& reader, std::string_view type, LoadItem loadItem)
{
    reader.ReadClassVersion(type);
    const std::uint64_t count = reader.ReadCollectionHead();
    for (std::uint64_t i = 0; i < count; ++i)
        loadItem();
}

/// A map whose keys are texts: each entry is a pair class of its own.
template <typename Value, typename SaveValue>
void SaveTextKeyedMap(TextArchiveWriter& writer, std::string_view type, std::string_view pairType,
                      const std::map<std::string, Value>& values, SaveValue saveValue)
{
    SaveCollection(writer, type, kPlainItemVersion, values,
                   [&](const std::pair<const std::string, Value>& entry)
                   {
                       writer.WriteClassPrefix(pairType, kCollectionVersion);
                       writer.WriteString(entry.first);
                       saveValue(entry.second);
                   });
}

template <typename Value, typename LoadValue>
std::map<std::string, Value> LoadTextKeyedMap(TextArchiveReader& reader, std::string_view type,
                                              std::string_view pairType, LoadValue loadValue)
{
    std::map<std::string, Value> values;
    LoadCollection(reader, type,
                   [&]
                   {
                       reader.ReadClassVersion(pairType);
                       std::string key = reader.ReadString();
                       values.insert_or_assign(std::move(key), loadValue());
                   });
    return values;
}

void SaveStrings(TextArchiveWriter& writer, const std::vector<std::string>& values)
{
    SaveCollection(writer, kStringVectorType, kPlainItemVersion, values,
                   [&writer](const std::string& value) { writer.WriteString(value); });
}

std::vector<std::string> LoadStrings(TextArchiveReader& reader)
{
    std::vector<std::string> values;
    LoadCollection(reader, kStringVectorType, [&] { values.push_back(reader.ReadString()); });
    return values;
}

void SaveInts(TextArchiveWriter& writer, const std::vector<std::int32_t>& values)
{
    SaveCollection(writer, kIntVectorType, kPlainItemVersion, values,
                   [&writer](const std::int32_t value) { writer.WriteInt32(value); });
}

std::vector<std::int32_t> LoadInts(TextArchiveReader& reader)
{
    std::vector<std::int32_t> values;
    LoadCollection(reader, kIntVectorType, [&] { values.push_back(reader.ReadInt32()); });
    return values;
}

void SaveStringMap(TextArchiveWriter& writer, const std::map<std::string, std::string>& values)
{
    SaveTextKeyedMap(writer, kStringMapType, kStringPairType, values,
                     [&writer](const std::string& value) { writer.WriteString(value); });
}

std::map<std::string, std::string> LoadStringMap(TextArchiveReader& reader)
{
    return LoadTextKeyedMap<std::string>(reader, kStringMapType, kStringPairType,
                                         [&reader] { return reader.ReadString(); });
}

void SaveFloatMap(TextArchiveWriter& writer, const std::map<std::string, float>& values)
{
    SaveTextKeyedMap(writer, kFloatMapType, kFloatPairType, values,
                     [&writer](const float value) { writer.WriteFloat(value); });
}

std::map<std::string, float> LoadFloatMap(TextArchiveReader& reader)
{
    return LoadTextKeyedMap<float>(reader, kFloatMapType, kFloatPairType,
                                   [&reader] { return reader.ReadFloat(); });
}

void SaveIds(TextArchiveWriter& writer, std::vector<PresetDataId>& ids)
{
    SaveCollection(writer, kIdVectorType, kPresetClassVersion, ids,
                   [&writer](PresetDataId& id) { SavePresetDataId(writer, id); });
}

std::vector<PresetDataId> LoadIds(TextArchiveReader& reader)
{
    std::vector<PresetDataId> ids;
    LoadCollection(reader, kIdVectorType,
                   [&]
                   {
                       ids.emplace_back();
                       LoadPresetDataId(reader, ids.back());
                   });
    return ids;
}

void SaveIdGroups(TextArchiveWriter& writer, std::vector<std::vector<PresetDataId>>& groups)
{
    SaveCollection(writer, kIdVectorVectorType, kCollectionVersion, groups,
                   [&writer](std::vector<PresetDataId>& group) { SaveIds(writer, group); });
}

std::vector<std::vector<PresetDataId>> LoadIdGroups(TextArchiveReader& reader)
{
    std::vector<std::vector<PresetDataId>> groups;
    LoadCollection(reader, kIdVectorVectorType, [&] { groups.push_back(LoadIds(reader)); });
    return groups;
}

// ---- Metadata mirror --------------------------------------------------------

void SetOrErase(std::map<std::string, std::string>& metadata, const std::string& key, bool condition,
                const std::string& value)
{
    if (condition)
    {
        metadata[key] = value;
    }
    else
    {
        metadata.erase(key);
    }
}

std::int32_t IntFromKey(const std::map<std::string, std::string>& metadata, const std::string& key,
                        std::int32_t missing)
{
    const auto it = metadata.find(key);
    return it == metadata.end() ? missing : Stoi(it->second);
}

std::string TextFromKey(const std::map<std::string, std::string>& metadata, const std::string& key)
{
    const auto it = metadata.find(key);
    return it == metadata.end() ? std::string() : it->second;
}

void ReadMirroredMembers(PresetDataId& id)
{
    namespace K = PresetConstants;
    const auto& metadata = id.mMetadata;
    id.mPlaylistPreset = IntFromKey(metadata, K::kPlaylistPreset, 0);
    id.mInstrumentPart1 = IntFromKey(metadata, K::kInstrumentPart1, 0);
    id.mInstVersionPart1 = TextFromKey(metadata, K::kInstVersionPart1);
    id.mInstrumentPart2 = IntFromKey(metadata, K::kInstrumentPart2, 0);
    id.mInstVersionPart2 = TextFromKey(metadata, K::kInstVersionPart2);
    id.mInstrumentPart1VariationIdx = IntFromKey(metadata, K::kInstrumentPart1VariationIdx, -1);
    id.mInstrumentPart2VariationIdx = IntFromKey(metadata, K::kInstrumentPart2VariationIdx, -1);
    id.mCVVersionFirst = TextFromKey(metadata, K::kCVVersionFirst);
    id.mCVVersionLast = TextFromKey(metadata, K::kCVVersionLast);
    id.mOriginalPackName = TextFromKey(metadata, K::kOriginalPackName);
    id.mOriginalPresetName = TextFromKey(metadata, K::kOriginalPresetName);
    id.mOriginalFactory = IntFromKey(metadata, K::kOriginalFactory, 0) > 0;
    id.mArtist = TextFromKey(metadata, K::kArtist);
    id.mSubtype = TextFromKey(metadata, K::kSubtype);
    id.mType = TextFromKey(metadata, K::kType);
    id.SetCharacteristicsFromText(TextFromKey(metadata, K::kCharacteristics));
    id.mHardwareVersion = IntFromKey(metadata, K::kHardwareVersion, -1);
    id.mIsInitPreset = IntFromKey(metadata, K::kIsInitPreset, -1);
}

// ---- Texts that are no UTF-8 ------------------------------------------------
//
// An identity's texts end up in XML files, host strings and the browser, whose
// writers refuse malformed UTF-8. A damaged or foreign archive may hold such
// bytes: they are replaced (U+FFFD) as the archive is read, never met later.

bool RepairTexts(std::map<std::string, std::string>& texts)
{
    const bool valid =
        std::all_of(texts.begin(), texts.end(),
                    [](const auto& entry) { return IsValidUtf8(entry.first) && IsValidUtf8(entry.second); });
    if (valid)
    {
        return false;
    }
    std::map<std::string, std::string> repaired;
    for (const auto& [key, value] : texts)
    {
        repaired.insert_or_assign(RepairUtf8(key), RepairUtf8(value));
    }
    texts = std::move(repaired);
    return true;
}

bool RepairIdentityTexts(PresetDataId& id)
{
    bool repaired = false;
    for (std::string* text : {&id.mName, &id.mPack, &id.mSoundDesigner, &id.mLegacyType, &id.mComment,
                              &id.mInstrumentVersion, &id.mExtraText})
    {
        repaired = RepairUtf8InPlace(*text) | repaired;
    }
    for (std::string& tag : id.mLegacyTags)
    {
        repaired = RepairUtf8InPlace(tag) | repaired;
    }
    return repaired;
}

void LogRepairedTexts(const PresetDataId& id)
{
    PresetLog::Log("preset", LogLevel::Warning, "Preset ", id.mName, " in bank ", id.mPack,
                   " holds texts that are no UTF-8: their malformed bytes are replaced");
}

/// Defaults for every archived member; the members that live only in memory
/// keep their values, as they would if the record were read field by field.
void ResetArchivedMembers(PresetDataId& id)
{
    PresetDataId fresh;
    fresh.mFallbackType = std::move(id.mFallbackType);
    fresh.mConvertedToMulti = id.mConvertedToMulti;
    fresh.mPartsFlag = id.mPartsFlag;
    fresh.mIsReadFromState = id.mIsReadFromState;
    fresh.mStateInstrumentVersion = std::move(id.mStateInstrumentVersion);
    id = std::move(fresh);
}

std::string ReadWholeStream(std::istream& stream, std::streampos& start)
{
    if (!stream.good())
    {
        throw ArchiveError(ArchiveError::Code::InputStreamError, "the stream cannot be read");
    }
    start = stream.tellg();
    std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    return text;
}

/// Leaves the stream just after the archive's last token, so that data
/// behind it can be read next.
void RepositionStream(std::istream& stream, std::streampos start, std::size_t consumed)
{
    stream.clear();
    if (start != std::streampos(-1))
    {
        stream.seekg(start + std::streamoff(consumed));
    }
}

void WriteText(std::ostream& stream, const std::string& text)
{
    if (!stream.good())
    {
        throw ArchiveError(ArchiveError::Code::OutputStreamError, "the stream cannot be written");
    }
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!stream.good())
    {
        throw ArchiveError(ArchiveError::Code::OutputStreamError, "writing the archive failed");
    }
}

template <class Record>
PresetData& ReadPresetFromStream(Record& preset, std::istream& stream, bool identityOnly)
{
    std::streampos start;
    const std::string text = ReadWholeStream(stream, start);
    TextArchiveReader reader(text);
    try
    {
        LoadPresetData(reader, preset, identityOnly);
    }
    catch (...)
    {
        RepositionStream(stream, start, reader.GetPosition());
        throw;
    }
    RepositionStream(stream, start, reader.GetPosition());
    return preset;
}
} // namespace

void RefreshPresetMetadata(PresetDataId& id)
{
    namespace K = PresetConstants;
    auto& metadata = id.mMetadata;
    metadata.erase(K::kTags);
    SetOrErase(metadata, K::kPlaylistPreset, id.mPlaylistPreset > 0, std::to_string(id.mPlaylistPreset));
    // Part instruments are catalogue rows (never negative); written as signed
    // decimals so that even a damaged value reads back.
    SetOrErase(metadata, K::kInstrumentPart1, id.mInstrumentPart1 != 0, std::to_string(id.mInstrumentPart1));
    SetOrErase(metadata, K::kInstVersionPart1, id.mInstrumentPart1 != 0, id.mInstVersionPart1);
    SetOrErase(metadata, K::kInstrumentPart2, id.mInstrumentPart2 != 0, std::to_string(id.mInstrumentPart2));
    SetOrErase(metadata, K::kInstVersionPart2, id.mInstrumentPart2 != 0, id.mInstVersionPart2);
    SetOrErase(metadata, K::kInstrumentPart1VariationIdx, id.mInstrumentPart1VariationIdx != -1,
               std::to_string(id.mInstrumentPart1VariationIdx));
    SetOrErase(metadata, K::kInstrumentPart2VariationIdx, id.mInstrumentPart2VariationIdx != -1,
               std::to_string(id.mInstrumentPart2VariationIdx));
    SetOrErase(metadata, K::kCVVersionFirst, !id.mCVVersionFirst.empty(), id.mCVVersionFirst);
    SetOrErase(metadata, K::kCVVersionLast, !id.mCVVersionLast.empty(), id.mCVVersionLast);
    SetOrErase(metadata, K::kOriginalPackName, !id.mOriginalPackName.empty(), id.mOriginalPackName);
    SetOrErase(metadata, K::kOriginalPresetName, !id.mOriginalPresetName.empty(), id.mOriginalPresetName);
    SetOrErase(metadata, K::kOriginalFactory, id.mOriginalFactory, "1");
    SetOrErase(metadata, K::kArtist, !id.mArtist.empty(), id.mArtist);
    SetOrErase(metadata, K::kSubtype, !id.mSubtype.empty(), id.mSubtype);
    SetOrErase(metadata, K::kType, !id.mType.empty(), id.mType);
    SetOrErase(metadata, K::kCharacteristics, !id.mCharacteristics.empty(), id.GetCharacteristicsText());
    SetOrErase(metadata, K::kHardwareVersion, id.mHardwareVersion != -1, std::to_string(id.mHardwareVersion));
    SetOrErase(metadata, K::kIsInitPreset, id.mIsInitPreset != -1, std::to_string(id.mIsInitPreset));
}

void SavePresetDataId(TextArchiveWriter& writer, PresetDataId& id)
{
    writer.WriteClassPrefix(kPresetDataIdType, kPresetClassVersion);
    RefreshPresetMetadata(id);
    writer.WriteString(id.mName);
    writer.WriteString(id.mPack);
    writer.WriteInt32(id.mInstrumentId);
    writer.WriteString(id.mSoundDesigner);
    writer.WriteString(id.mLegacyType);
    SaveStrings(writer, id.mLegacyTags);
    writer.WriteBool(id.mIsFactory);
    writer.WriteBool(id.mIsFavorite);
    writer.WriteString(id.mComment);
    writer.WriteUInt64(id.mSaveTime);
    writer.WriteString(id.mInstrumentVersion);
    writer.WriteUInt8(id.mByte1);
    writer.WriteUInt8(id.mByte2);
    writer.WriteUInt8(id.mByte3);
    writer.WriteInt32(id.mMode);
    writer.WriteInt32(id.mVariationIdx);
    SaveInts(writer, id.mProductIds);
    writer.WriteString(id.mExtraText);
    SaveStringMap(writer, id.mMetadata);
}

namespace
{
void LoadPresetDataIdFields(TextArchiveReader& reader, PresetDataId& id)
{
    const unsigned version = reader.ReadClassVersion(kPresetDataIdType);
    CheckClassVersion(kPresetDataIdType, version);
    ResetArchivedMembers(id);

    id.mName = reader.ReadString();
    if (version == 0)
    {
        id.mSoundDesigner = reader.ReadString();
        id.mLegacyType = reader.ReadString();
        id.mIsFactory = reader.ReadBool();
        id.mPack = id.mIsFactory ? PresetConstants::kFactoryFolder : PresetConstants::kUserFolder;
        return;
    }
    id.mPack = reader.ReadString();
    id.mInstrumentId = reader.ReadInt32();
    id.mSoundDesigner = reader.ReadString();
    id.mLegacyType = reader.ReadString();
    id.mLegacyTags = LoadStrings(reader);
    id.mIsFactory = reader.ReadBool();
    id.mIsFavorite = reader.ReadBool();
    id.mComment = reader.ReadString();
    id.mSaveTime = reader.ReadUInt64();
    id.mInstrumentVersion = reader.ReadString();
    if (version >= 2)
    {
        id.mByte1 = reader.ReadUInt8();
        id.mByte2 = reader.ReadUInt8();
        id.mByte3 = reader.ReadUInt8();
        id.mMode = reader.ReadInt32();
    }
    if (version >= 4)
    {
        id.mVariationIdx = reader.ReadInt32();
    }
    if (version >= 5)
    {
        id.mProductIds = LoadInts(reader);
        id.mExtraText = reader.ReadString();
    }
    if (version == 6)
    {
        const std::uint64_t sampleDuration = reader.ReadUInt64();
        if (sampleDuration != 0 && id.mMetadata.count(PresetConstants::kSampleDuration) == 0)
        {
            id.mMetadata[PresetConstants::kSampleDuration] = std::to_string(sampleDuration);
        }
        return;
    }
    if (version >= 7)
    {
        id.mMetadata = LoadStringMap(reader);
        if (RepairTexts(id.mMetadata))
        {
            LogRepairedTexts(id);
        }
        ReadMirroredMembers(id);
    }
    if (version == 8 || version == 9)
    {
        (void)LoadStrings(reader);
    }
    if (version == 9)
    {
        id.mPlaylistPreset = reader.ReadInt32();
    }
}
} // namespace

void LoadPresetDataId(TextArchiveReader& reader, PresetDataId& id)
{
    LoadPresetDataIdFields(reader, id);
    if (RepairIdentityTexts(id))
    {
        LogRepairedTexts(id);
    }
}

void SavePresetData(TextArchiveWriter& writer, PresetData& preset)
{
    writer.WriteClassPrefix(kPresetDataType, kPresetClassVersion);
    SavePresetDataId(writer, preset.mId);
    SaveIds(writer, preset.mChildren);
    SaveIdGroups(writer, preset.mChildGroups);
    for (auto& [name, value] : preset.mParams)
    {
        if (!std::isfinite(value))
        {
            value = 0.0f;
        }
    }
    SaveFloatMap(writer, preset.mParams);
    SaveStringMap(writer, preset.mData);
}

void LoadPresetData(TextArchiveReader& reader, PresetData& preset, bool identityOnly)
{
    const unsigned version = reader.ReadClassVersion(kPresetDataType);
    CheckClassVersion(kPresetDataType, version);

    std::uint8_t head[3] = {0, 0, 0};
    std::int32_t headMode = 0;
    if (version == 0)
    {
        head[0] = reader.ReadUInt8();
        head[1] = reader.ReadUInt8();
        head[2] = reader.ReadUInt8();
        headMode = reader.ReadInt32();
        (void)reader.ReadBool();
    }
    LoadPresetDataId(reader, preset.mId);
    if (version == 0)
    {
        // The first archives kept the first two bytes in the other order.
        preset.mId.mByte1 = head[1];
        preset.mId.mByte2 = head[0];
        preset.mId.mByte3 = head[2];
        preset.mId.mMode = headMode < 2 ? headMode : PresetDataId::eMode_Multi;
    }
    if (identityOnly)
    {
        return;
    }

    preset.mChildren = LoadIds(reader);
    preset.mChildGroups.clear();
    if (version >= 3)
    {
        preset.mChildGroups = LoadIdGroups(reader);
    }
    preset.mParams = LoadFloatMap(reader);
    preset.mData = LoadStringMap(reader);

    if (version == 0)
    {
        // The first archives kept every value as text.
        for (auto it = preset.mData.begin(); it != preset.mData.end();)
        {
            float value = 0.0f;
            if (PresetNumberText::StartsWithFloat(it->second, value))
            {
                preset.mParams[it->first] = value;
                it = preset.mData.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
}

std::ostream& WritePresetArchive(std::ostream& stream, PresetData& preset)
{
    WriteText(stream, WritePresetArchiveText(preset));
    return stream;
}

PresetData& ReadPresetArchive(PresetData& preset, std::istream& stream)
{
    return ReadPresetFromStream(preset, stream, false);
}

PresetDataParseHelper& ReadPresetArchive(PresetDataParseHelper& preset, std::istream& stream)
{
    ReadPresetFromStream(preset, stream, true);
    return preset;
}

unsigned ReadPresetClassVersion(std::string_view text)
{
    TextArchiveReader reader(text);
    const unsigned version = reader.ReadClassVersion(kPresetDataType);
    if (version == 0)
    {
        // The head fields of the first archives come before the identity.
        for (int i = 0; i < 3; ++i)
        {
            (void)reader.ReadUInt8();
        }
        (void)reader.ReadInt32();
        (void)reader.ReadBool();
    }
    return std::max(version, reader.ReadClassVersion(kPresetDataIdType));
}

std::string WritePresetArchiveText(PresetData& preset)
{
    TextArchiveWriter writer;
    SavePresetData(writer, preset);
    writer.Close();
    return writer.GetText();
}

std::size_t ReadPresetArchiveText(PresetData& preset, std::string_view text)
{
    TextArchiveReader reader(text);
    LoadPresetData(reader, preset, false);
    return reader.GetPosition();
}

std::ostream& WriteFactoryModifiedArchive(std::ostream& stream, const PresetDataFactoryModified& record)
{
    TextArchiveWriter writer;
    writer.WriteClassPrefix(kFactoryModifiedType, kPresetClassVersion);
    writer.WriteBool(record.mIsFavorite);
    writer.Close();
    WriteText(stream, writer.GetText());
    return stream;
}

PresetDataFactoryModified& ReadFactoryModifiedArchive(PresetDataFactoryModified& record, std::istream& stream)
{
    std::streampos start;
    const std::string text = ReadWholeStream(stream, start);
    TextArchiveReader reader(text);
    const unsigned version = reader.ReadClassVersion(kFactoryModifiedType);
    CheckClassVersion(kFactoryModifiedType, version);
    record.mIsFavorite = reader.ReadBool();
    RepositionStream(stream, start, reader.GetPosition());
    return record;
}

} // namespace Quenmar::JuceQuenmarLib
