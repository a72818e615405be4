#pragma once

#include "Preset/PresetData.h"
#include "Preset/PresetLog.h"

#include "basictools/tests/ObservedLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <boost/filesystem.hpp>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace PresetTest
{

using namespace Quenmar::JuceQuenmarLib;

/// Collects every message of the preset code while it lives.
using LogCapture = Quenmar::Testing::ObservedLogCapture<PresetLog::Channel>;

/// A fresh folder under the system's temporary folder, removed afterwards,
/// seen as a boost path.
class TempFolder
{
public:
    const boost::filesystem::path& Path() const { return mPath; }

private:
    Quenmar::Testing::TempFolder mFolder;
    boost::filesystem::path mPath{mFolder.String()};
};

/// Tokens joined by one blank: a hand-written archive. An empty string is
/// written as the token "0 " so that the next token follows two blanks.
inline std::string Archive(std::initializer_list<std::string> tokens)
{
    std::string text;
    for (const std::string& token : tokens)
    {
        if (!text.empty())
        {
            text += ' ';
        }
        text += token;
    }
    return text + "\n";
}

inline std::string ReadFile(const boost::filesystem::path& path)
{
    return Quenmar::Testing::ReadWholeFile(path.string());
}

inline void WriteFile(const boost::filesystem::path& path, const std::string& text)
{
    boost::filesystem::create_directories(path.parent_path());
    std::ofstream file(path.string(), std::ios::binary | std::ios::trunc);
    file << text;
}

inline std::string FixturePath(const std::string& name)
{
    const char* root = std::getenv("TARVEX_SOURCE_DIR");
    return std::string(root ? root : TARVEX_SOURCE_DIR) + "/jucequenmarlib/tests/Preset/fixtures/" + name;
}

/// A record with every archived member set to something other than its
/// default.
inline PresetData MakeFullPreset()
{
    PresetData preset;
    PresetDataId& id = preset.mId;
    id.mName = "Deep Bass";
    id.mPack = "My Pack";
    id.mInstrumentId = 5;
    id.mSoundDesigner = "Ana Lopez";
    id.mLegacyType = "Bass";
    id.mLegacyTags = {"dark", "fat bass"};
    id.mIsFactory = true;
    id.mIsFavorite = true;
    id.mComment = "line one\nline two";
    id.mSaveTime = 1700000000;
    id.mInstrumentVersion = "3.0.0.0";
    id.mVariationIdx = 1;
    id.mByte1 = 1;
    id.mByte2 = 200;
    id.mByte3 = 255;
    id.mMode = 1;
    id.mProductIds = {12, -3, 400};
    id.mExtraText = "extra";
    id.mMetadata = {{"Custom Key", "custom value"}};
    id.mPlaylistPreset = 7;
    id.mHardwareVersion = 2;
    id.mIsInitPreset = 0;
    id.mOriginalPackName = "Old Pack";
    id.mOriginalPresetName = "Old Name";
    id.mOriginalFactory = true;
    id.mInstrumentPart1 = 3;
    id.mInstrumentPart2 = 9;
    id.mInstrumentPart1VariationIdx = 0;
    id.mInstrumentPart2VariationIdx = 2;
    id.mCVVersionFirst = "1.0.0";
    id.mCVVersionLast = "1.2.0";
    id.mInstVersionPart1 = "2.1.0";
    id.mInstVersionPart2 = "";
    id.mArtist = "The Artist";
    id.mSubtype = "Synth Bass";
    id.mType = "Bass";
    id.mCharacteristics = {{"Genre", {"Techno", "House"}}, {"Mood", {}}};

    PresetDataId child("Part Pack", "Part One", "Lead", "Sam");
    child.mInstrumentId = 3;
    child.mVariationIdx = 2;
    PresetDataId secondChild;
    secondChild.mName = "Part Two";
    preset.mChildren = {child, secondChild};
    preset.mChildGroups = {{secondChild}, {}};
    preset.mParams = {
        {"Cutoff", 0.5f}, {"Tune", 1.0f / 3.0f}, {"Tiny", 1e-5f}, {"A name with blanks", -0.25f}};
    preset.mData = {{"Text", "two words"}, {"Empty", ""}, {"Lines", "a\nb\n"}};
    return preset;
}

/// A preset archive of class version 9, newer than the writer's version 7
/// (its identity ends with a dropped string list and the playlist value),
/// stored as "Lead" in the pack "Packs", of this instrument.
inline std::string ClassVersionNineArchive()
{
    return "22 serialization::archive 10 0 9 0 9 4 Lead 5 Packs 5 3 Bob 4 Bass 0 0 2 0 4 warm 6 bright 0 1 "
           "7 comment 1500000000 5 1.0.0 7 8 9 1 3 0 0 2 0 11 -4 5 extra 0 0 1 0 0 0 4 Type 4 Keys "
           "1 0 7 dropped 0 0 0 0 9 0 0 0 0 0 0 1 0 0 0 4 Gain 0.75 1 0 4 Note 2 hi\n";
}

} // namespace PresetTest
