#include "Preset/PresetConstants.h"

#include "KeptAtExit.h"

namespace Quenmar::JuceQuenmarLib::PresetConstants
{

namespace
{

/// The names live in one object that the process's exit leaves as it is: the
/// preset-database worker reads them while it scans, and may still run when a
/// host exits from another thread.
struct Names
{
    std::string mFactoryFolder = "Factory";
    std::string mUserFolder = "User";
    std::array<std::string, 2> mRootFolders = {"Factory", "User"};
    std::string mFactoryEditFolder = "FactoryEdit";
    std::string mSharedFolder = "Shared";
    std::string mTagsFolder = "Tags";
    std::string mPlaylistsFolder = "Playlists";
    std::string mTmpFolder = "tmp";
    std::string mSampleDuration = "SampleDuration";
    std::string mPlaylistPreset = "PlaylistPreset";
    std::string mOriginalPackName = "OriginalPackName";
    std::string mOriginalPresetName = "OriginalPresetName";
    std::string mOriginalFactory = "OriginalFactory";
    std::string mInstrumentPart1 = "InstrumentPart1";
    std::string mInstrumentPart2 = "InstrumentPart2";
    std::string mInstrumentPart1VariationIdx = "InstrumentPart1VariationIdx";
    std::string mInstrumentPart2VariationIdx = "InstrumentPart2VariationIdx";
    std::string mInstVersionPart1 = "InstVersionPart1";
    std::string mInstVersionPart2 = "InstVersionPart2";
    std::string mCVVersionFirst = "CVVersionFirst";
    std::string mCVVersionLast = "CVVersionLast";
    std::string mArtist = "Artist";
    std::string mType = "Type";
    std::string mSubtype = "Subtype";
    std::string mCharacteristics = "Characteristics";
    std::string mHardwareVersion = "HardwareVersion";
    std::string mIsInitPreset = "IsInitPreset";
    std::string mTags = "Tags";
    std::string mGroupSeparator = ";";
    std::string mNameSeparator = ",";
    std::string mValueSeparator = "|";
};

const Names& KeptNames()
{
    static const Platform::KeptAtExit<Names> names;
    return names.Get();
}

} // namespace

const std::string& kFactoryFolder = KeptNames().mFactoryFolder;
const std::string& kUserFolder = KeptNames().mUserFolder;
const std::array<std::string, 2>& kRootFolders = KeptNames().mRootFolders;
const std::string& kFactoryEditFolder = KeptNames().mFactoryEditFolder;
const std::string& kSharedFolder = KeptNames().mSharedFolder;
const std::string& kTagsFolder = KeptNames().mTagsFolder;
const std::string& kPlaylistsFolder = KeptNames().mPlaylistsFolder;
const std::string& kTmpFolder = KeptNames().mTmpFolder;
const std::string& kSampleDuration = KeptNames().mSampleDuration;
const std::string& kPlaylistPreset = KeptNames().mPlaylistPreset;
const std::string& kOriginalPackName = KeptNames().mOriginalPackName;
const std::string& kOriginalPresetName = KeptNames().mOriginalPresetName;
const std::string& kOriginalFactory = KeptNames().mOriginalFactory;
const std::string& kInstrumentPart1 = KeptNames().mInstrumentPart1;
const std::string& kInstrumentPart2 = KeptNames().mInstrumentPart2;
const std::string& kInstrumentPart1VariationIdx = KeptNames().mInstrumentPart1VariationIdx;
const std::string& kInstrumentPart2VariationIdx = KeptNames().mInstrumentPart2VariationIdx;
const std::string& kInstVersionPart1 = KeptNames().mInstVersionPart1;
const std::string& kInstVersionPart2 = KeptNames().mInstVersionPart2;
const std::string& kCVVersionFirst = KeptNames().mCVVersionFirst;
const std::string& kCVVersionLast = KeptNames().mCVVersionLast;
const std::string& kArtist = KeptNames().mArtist;
const std::string& kType = KeptNames().mType;
const std::string& kSubtype = KeptNames().mSubtype;
const std::string& kCharacteristics = KeptNames().mCharacteristics;
const std::string& kHardwareVersion = KeptNames().mHardwareVersion;
const std::string& kIsInitPreset = KeptNames().mIsInitPreset;
const std::string& kTags = KeptNames().mTags;
const std::string& kGroupSeparator = KeptNames().mGroupSeparator;
const std::string& kNameSeparator = KeptNames().mNameSeparator;
const std::string& kValueSeparator = KeptNames().mValueSeparator;

} // namespace Quenmar::JuceQuenmarLib::PresetConstants
