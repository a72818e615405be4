#include "Preset/PresetDataId.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetConstants.h"
#include "stlutils/utils.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

PresetDataId::PresetDataId(const std::string& pack, const std::string& name, const std::string& type,
                           const std::string& soundDesigner)
    : mName(name), mPack(pack), mSoundDesigner(soundDesigner), mType(type)
{
}

bool PresetDataId::operator==(const PresetDataId& other) const
{
    return mName == other.mName && mSoundDesigner == other.mSoundDesigner && mPack == other.mPack &&
           mArtist == other.mArtist && mType == other.mType && mSubtype == other.mSubtype &&
           mInstrumentId == other.mInstrumentId && mIsFavorite == other.mIsFavorite &&
           mCharacteristics == other.mCharacteristics && mComment == other.mComment &&
           mIsFactory == other.mIsFactory && mSaveTime == other.mSaveTime &&
           mInstrumentVersion == other.mInstrumentVersion && mByte1 == other.mByte1 &&
           mByte2 == other.mByte2 && mByte3 == other.mByte3 && mMode == other.mMode;
}

std::string PresetDataId::ToDebugString() const
{
    std::string text;
    text += "p : " + mName;
    text += " sd : " + mSoundDesigner;
    text += " pk : " + mPack;
    text += " i : " + GetInstrumentTableName(static_cast<unsigned>(mInstrumentId)) + " " +
            std::to_string(mVariationIdx);
    text += " t : " + mType;
    text += " st : " + mSubtype;
    text += " m : ";
    text += mMode == 0 ? "Single" : "Multi";
    text += " c : [";
    for (const auto& [group, values] : mCharacteristics)
    {
        text += " [" + group + ", " + stlutils::join(", ", values.begin(), values.end()) + "] ";
    }
    text += "] (";
    text += mIsFactory ? PresetConstants::kFactoryFolder : PresetConstants::kUserFolder;
    text += ")";
    return text;
}

boost::filesystem::path PresetDataId::GetPresetFilePath(const boost::filesystem::path& root,
                                                        bool isFactory) const
{
    return root / (isFactory ? PresetConstants::kFactoryFolder : PresetConstants::kUserFolder) / mPack /
           mName;
}

std::string PresetDataId::GetInstrumentFolderName() const
{
    // A negative id turns into one far beyond the catalogue, which names nothing.
    return GetInstrumentName(static_cast<unsigned>(mInstrumentId), true);
}

boost::filesystem::path PresetDataId::GetPresetFileUnder(const boost::filesystem::path& presetsRoot) const
{
    return GetPresetFilePath(presetsRoot / GetInstrumentFolderName(), mIsFactory);
}

boost::filesystem::path PresetDataId::GetRelativePresetPath() const
{
    return GetPresetFileUnder(boost::filesystem::path());
}

nlohmann::json PresetDataId::ToJson() const
{
    std::string path = GetRelativePresetPath().string();
    std::replace(path.begin(), path.end(), '\\', '/');
    nlohmann::json json = nlohmann::json::object();
    json["path"] = path;
    if (!mIsFactory)
    {
        json["preset_name"] = mName;
        json["type_name"] = mType;
        json["instrument_name"] = GetInstrumentTableName(static_cast<unsigned>(mInstrumentId));
    }
    return json;
}

bool PresetDataId::IsTwoPartMulti() const
{
    return mMode == eMode_Multi && (mInstrumentId == 1 || mInstrumentId == kMultiHostInstrumentId) &&
           mInstrumentPart1 != 0 && mInstrumentPart2 != 0;
}

std::vector<std::string> PresetDataId::CharacteristicValuesOf(const std::string& text)
{
    const std::string separators =
        PresetConstants::kGroupSeparator + PresetConstants::kNameSeparator + PresetConstants::kValueSeparator;
    std::vector<std::string> values;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        if (end > start)
        {
            values.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return values;
}

std::string PresetDataId::GetCharacteristicsText() const
{
    std::string text;
    for (const auto& [group, values] : mCharacteristics)
    {
        std::vector<std::string> written;
        for (const std::string& value : values)
        {
            for (std::string& piece : CharacteristicValuesOf(value))
            {
                written.push_back(std::move(piece));
            }
        }
        text += group;
        text += PresetConstants::kNameSeparator;
        text += stlutils::join(PresetConstants::kValueSeparator, written.begin(), written.end());
        text += PresetConstants::kGroupSeparator;
    }
    return text;
}

void PresetDataId::SetCharacteristicsFromText(const std::string& text)
{
    mCharacteristics.clear();
    for (const std::string& piece : stlutils::Split(text, PresetConstants::kGroupSeparator.front()))
    {
        const std::vector<std::string> parts =
            stlutils::Split(piece, PresetConstants::kNameSeparator.front());
        if (parts.empty())
        {
            continue;
        }
        std::vector<std::string> values;
        if (parts.size() > 1)
        {
            values = stlutils::Split(parts[1], PresetConstants::kValueSeparator.front());
        }
        mCharacteristics[parts[0]] = std::move(values);
    }
}

} // namespace Quenmar::JuceQuenmarLib
