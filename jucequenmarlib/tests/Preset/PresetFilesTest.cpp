// Preset files on disk: the folder layout, the verified write, reading whole
// presets and identities, the repair of moved or renamed files, the side
// files of factory presets, the presets folder, and the name checks that keep
// a preset inside its folder.

#include "PresetTestSupport.h"

#include "basictools/tests/TestFolders.h"

#include "Preset/PresetArchive.h"
#include "Preset/PresetNameValidity.h"

#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <charconv>
#include <ctime>
#include <cstdlib>
#include <functional>
#include <map>

using namespace Quenmar::JuceQuenmarLib;
namespace fs = boost::filesystem;
using PresetTest::LogCapture;
using PresetTest::ReadFile;
using PresetTest::TempFolder;
using PresetTest::WriteFile;

namespace
{
PresetData MakeUserPreset(const std::string& pack, const std::string& name)
{
    PresetData preset;
    preset.mId = PresetDataId(pack, name, "Bass", "Ana");
    preset.mId.mInstrumentId = 5;
    preset.mParams = {{"Cutoff", 0.5f}, {"Tune", 0.25f}};
    preset.mData = {{"Text", "two words"}};
    return preset;
}

std::string Quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

/// Every file under a folder, as paths relative to it.
std::vector<std::string> ListFiles(const fs::path& root)
{
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(root), end; it != end; ++it)
    {
        if (fs::is_regular_file(it->path()))
        {
            files.push_back(it->path().lexically_relative(root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

TEST(PresetFiles, SavedPresetsLieInTheirFolderAndReadBack)
{
    TempFolder temp;
    const fs::path root = temp.Path() / "preset";
    PresetData user = MakeUserPreset("My Pack", "Deep Bass");
    PresetData factory = MakeUserPreset("Keys", "Piano 1");
    factory.mId.mIsFactory = true;
    LogCapture log;
    ASSERT_TRUE(user.SaveToFile(root.string()));
    ASSERT_TRUE(factory.SaveToFile(root.string()));
    EXPECT_EQ(ListFiles(root), (std::vector<std::string>{"Factory/Keys/Piano 1", "User/My Pack/Deep Bass"}));
    const fs::path userPath = root / "User" / "My Pack" / "Deep Bass";
    EXPECT_EQ(ReadFile(userPath), WritePresetArchiveText(user));
    EXPECT_TRUE(log.Contains("save preset to file : " + userPath.string()));

    PresetData read;
    log.Clear();
    ASSERT_TRUE(PresetData::ReadPresetFile(userPath, read, PresetData::eReadDefault));
    EXPECT_EQ(read, user);
    EXPECT_EQ(read.mId.mVariationIdx, 0); // derived: this instrument has no variation parameter
    const auto line = log.Find("+ preset Deep Bass in bank My Pack from file ");
    EXPECT_EQ(line.mText, "+ preset Deep Bass in bank My Pack from file " + Quoted(userPath));
    EXPECT_EQ(line.mLevel, Quenmar::LogLevel::Info);

    PresetDataId id;
    ASSERT_TRUE(
        PresetData::ReadPresetId(root / "Factory" / "Keys" / "Piano 1", id, PresetData::eReadDefault));
    EXPECT_EQ(id, factory.mId);

    // Saving again over the same file is allowed and says so.
    log.Clear();
    user.mParams["Cutoff"] = 0.75f;
    ASSERT_TRUE(user.SaveToFile(root.string()));
    EXPECT_TRUE(log.Contains("Writing preset to a file that already exists." + Quoted(userPath)));
    ASSERT_TRUE(PresetData::ReadPresetFile(userPath, read, 0));
    EXPECT_EQ(read.mParams.at("Cutoff"), 0.75f);
    EXPECT_EQ(ListFiles(root).size(), 2u) << "no temporary file is left behind";

    // Names beyond ASCII come back unchanged from the folder listing.
    PresetData accented = MakeUserPreset(u8"Pack été", u8"Bässe ✓");
    ASSERT_TRUE(accented.SaveToFile(root.string()));
    EXPECT_EQ(ListFiles(root)[2], std::string(u8"User/Pack été/Bässe ✓"));
    ASSERT_TRUE(PresetData::ReadPresetFile(root / "User" / accented.mId.mPack / accented.mId.mName, read,
                                           PresetData::eReadDefault));
    EXPECT_EQ(read.mId.mName, accented.mId.mName);
    EXPECT_EQ(read.mId.mPack, accented.mId.mPack);
}

TEST(PresetFiles, FullPathSavesAndRefusals)
{
    TempFolder temp;
    LogCapture log;
    PresetData preset = MakeUserPreset("Pack", "Name");
    const fs::path path = temp.Path() / "playlists" / "deep" / "folder" / "Name";
    ASSERT_TRUE(preset.SaveToFileFromFullPath(path.string()));
    EXPECT_TRUE(fs::is_regular_file(path));

    EXPECT_FALSE(preset.SaveToFileFromFullPath(""));
    EXPECT_TRUE(log.Contains("can not save a preset with an empty path"));

    log.Clear();
    PresetData noPack = MakeUserPreset("", "Name");
    EXPECT_FALSE(noPack.SaveToFile(temp.Path().string()));
    EXPECT_FALSE(noPack.SaveToFileFromFullPath((temp.Path() / "x").string()));
    EXPECT_TRUE(log.Contains("can not save a preset that has no pack nor preset name : " +
                             noPack.mId.ToDebugString()));
    EXPECT_FALSE(fs::exists(temp.Path() / "x"));
    EXPECT_FALSE(fs::exists(temp.Path() / "User"));

    log.Clear();
    EXPECT_FALSE(PresetData::WritePresetFile(fs::path(), preset));
    const auto line = log.Find("Couldn't write preset file, empty path");
    EXPECT_EQ(line.mLevel, Quenmar::LogLevel::Error);
    EXPECT_EQ(line.mText.rfind("PresetFiles.cpp:", 0), 0u) << line.mText;
}

TEST(PresetFiles, VerifiedWriteAcceptsTinyFloatDriftAndRefusesWhatDoesNotReadBack)
{
    TempFolder temp;
    // A float whose eight-digit text reads back as a neighbouring float.
    float drifting = 0.0f;
    for (float value = 0.1f; value < 1.0f; value = std::nextafter(value, 2.0f))
    {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 8).ptr;
        float back = 0.0f;
        std::from_chars(text, end, back);
        if (back != value)
        {
            drifting = value;
            break;
        }
    }
    ASSERT_NE(drifting, 0.0f);
    PresetData preset = MakeUserPreset("Pack", "Drift");
    preset.mParams["Drift"] = drifting;
    EXPECT_TRUE(PresetData::WritePresetFile(temp.Path() / "Drift", preset));

    // A characteristic value holding a separator cannot survive the text
    // form; the read-back check catches it.
    LogCapture log;
    PresetData broken = MakeUserPreset("Pack", "Broken");
    broken.mId.mCharacteristics = {{"Genre", {"Techno|House"}}};
    EXPECT_FALSE(PresetData::WritePresetFile(temp.Path() / "Broken", broken));
    EXPECT_TRUE(log.Contains("error while writing preset " + broken.mId.ToDebugString()));

    // A target that cannot be replaced fails without leaving anything behind.
    log.Clear();
    const fs::path folder = temp.Path() / "Busy";
    WriteFile(folder / "inside", "x");
    EXPECT_FALSE(PresetData::WritePresetFile(folder, preset));
    EXPECT_TRUE(log.Contains("Failed to write data to " + Quoted(folder) + " with error : "));
    EXPECT_EQ(ListFiles(temp.Path()), (std::vector<std::string>{"Broken", "Busy/inside", "Drift"}));
}

TEST(PresetFiles, UnreadableFilesAreReportedAndRefused)
{
    TempFolder temp;
    struct Case
    {
        const char* mName;
        std::string mContent;
        const char* mError;
    };
    const Case cases[] = {
        {"not an archive", "hello", "invalid signature"},
        {"truncated", "22 serialization::archive 10 0 7 0 7 9 Deep", "input stream error"},
        {"class version 10", "22 serialization::archive 10 0 10 0 7\n",
         "PresetData version 10 is too high. Can't read preset."},
        {"identity version 10", "22 serialization::archive 10 0 7 0 10 1 N\n",
         "PresetDataId version 10 is too high. Can't read preset."},
        {"library version 18", "22 serialization::archive 18 0 7\n", "unsupported version"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const fs::path path = temp.Path() / "User" / "Pack" / c.mName;
        WriteFile(path, c.mContent);
        LogCapture log;
        PresetData preset;
        EXPECT_FALSE(PresetData::ReadPresetFile(path, preset, PresetData::eReadDefault));
        const std::string expected =
            "Invalid preset : could not read data \"" + Quoted(path) + "\" with error : " + c.mError;
        EXPECT_TRUE(log.Contains(expected)) << log.Find("Invalid").mText;
        log.Clear();
        PresetDataId id;
        EXPECT_FALSE(PresetData::ReadPresetId(path, id, PresetData::eReadDefault));
        EXPECT_TRUE(log.Contains(expected));
        EXPECT_EQ(ReadFile(path), c.mContent) << "a refused file is never rewritten";
    }

    LogCapture log;
    PresetData preset;
    const fs::path missing = temp.Path() / "missing";
    EXPECT_FALSE(PresetData::ReadPresetFile(missing, preset, 0));
    EXPECT_TRUE(log.Contains("Could not read preset. File not found: " + Quoted(missing)));
    PresetDataId id;
    EXPECT_FALSE(PresetData::ReadPresetId(missing, id, 0));
}

namespace
{
/// The process's peak resident size so far, in bytes.
std::uint64_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    constexpr std::uint64_t kBytesPerKiB = 1024;
    return static_cast<std::uint64_t>(usage.ru_maxrss) * kBytesPerKiB;
}
} // namespace

TEST(PresetFiles, FilesFarLargerThanAnyPresetAreRefusedWithoutBeingHeld)
{
    TempFolder temp;
    const fs::path pack = temp.Path() / "User" / "Pack";
    fs::create_directories(pack);
    // Sparse files: their size costs the disk nothing.
    const fs::path huge = pack / "Huge";
    WriteFile(huge, "");
    fs::resize_file(huge, std::uintmax_t{2} << 30);
    PresetData valid = MakeUserPreset("Pack", "Padded");
    ASSERT_TRUE(PresetData::WritePresetFile(pack / "Padded", valid));
    const fs::path padded = pack / "Padded";
    fs::resize_file(padded, fs::file_size(padded) + (std::uintmax_t{300} << 20));

    for (const fs::path& path : {huge, padded})
    {
        SCOPED_TRACE(path.filename().string());
        const std::uint64_t before = PeakResidentBytes();
        LogCapture log;
        PresetData preset;
        EXPECT_FALSE(PresetData::ReadPresetFile(path, preset, PresetData::eReadDefault));
        EXPECT_TRUE(
            log.Contains("Invalid preset : could not read data \"" + Quoted(path) + "\" with error : "));
        PresetDataId id;
        EXPECT_FALSE(PresetData::ReadPresetId(path, id, PresetData::eReadDefault));
        // Read whole, the 2 GB file took 4 GB (the text doubling as it grew).
        constexpr std::uint64_t kBound = std::uint64_t{64} << 20;
        EXPECT_LT(PeakResidentBytes(), before + kBound);
    }
}

TEST(PresetFiles, MovedOrRenamedFilesAreRepairedWhenReadWithTheCheckBit)
{
    struct Case
    {
        const char* mName;
        std::int32_t mPlaylist;
        unsigned mFlags;
        const char* mExpectedName;
        const char* mExpectedPack;
        bool mRewritten;
    };
    const Case cases[] = {
        {"check repairs name and pack", 0, PresetData::eReadDefault, "Bass 1", "Leads", true},
        {"playlist preset keeps its pack", 4, PresetData::eReadCheckFileSystem, "Bass 1", "Pads", true},
        {"convert alone never rewrites", 0, PresetData::eReadConvert, "Bass", "Pads", false},
        {"no flag never rewrites", 0, 0, "Bass", "Pads", false},
        {"show corrects the record only", 0, PresetData::eReadShowFileSystem, "Bass 1", "Leads", false},
        {"show keeps a playlist preset's pack", 4, PresetData::eReadShowFileSystem, "Bass 1", "Pads", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        TempFolder temp;
        PresetData stored = MakeUserPreset("Pads", "Bass");
        stored.mId.mPlaylistPreset = c.mPlaylist;
        const fs::path path = temp.Path() / "User" / "Leads" / "Bass 1";
        WriteFile(path, WritePresetArchiveText(stored));
        const std::string before = ReadFile(path);

        PresetData read;
        ASSERT_TRUE(PresetData::ReadPresetFile(path, read, c.mFlags));
        EXPECT_EQ(read.mId.mName, c.mExpectedName);
        EXPECT_EQ(read.mId.mPack, c.mExpectedPack);
        EXPECT_EQ(ReadFile(path) != before, c.mRewritten);
        PresetDataId again;
        ASSERT_TRUE(PresetData::ReadPresetId(path, again, 0));
        EXPECT_EQ(again.mName, c.mRewritten ? c.mExpectedName : "Bass");
        EXPECT_EQ(ListFiles(temp.Path()), std::vector<std::string>{"User/Leads/Bass 1"});

        // The identity read repairs the same way.
        WriteFile(path, before);
        PresetDataId id;
        ASSERT_TRUE(PresetData::ReadPresetId(path, id, c.mFlags));
        EXPECT_EQ(id.mName, c.mExpectedName);
        EXPECT_EQ(id.mPack, c.mExpectedPack);
    }
}

// The writer writes class version 7: a file of a newer version whose name or
// folder changed keeps its bytes (and its newer fields), and the record
// still follows its place.
TEST(PresetFiles, ANewerClassVersionIsNeverRewrittenByTheCheck)
{
    TempFolder temp;
    const fs::path path = temp.Path() / "User" / "Leads" / "Bass 1";
    WriteFile(path, PresetTest::ClassVersionNineArchive());
    for (const unsigned flags :
         {unsigned{PresetData::eReadDefault}, unsigned{PresetData::eReadCheckFileSystem}})
    {
        SCOPED_TRACE(flags);
        PresetData read;
        ASSERT_TRUE(PresetData::ReadPresetFile(path, read, flags));
        EXPECT_EQ(read.mId.mName, "Bass 1");
        EXPECT_EQ(read.mId.mPack, "Leads");
        PresetDataId id;
        ASSERT_TRUE(PresetData::ReadPresetId(path, id, flags));
        EXPECT_EQ(id.mName, "Bass 1");
        EXPECT_EQ(ReadFile(path), PresetTest::ClassVersionNineArchive());
    }
}

TEST(PresetFiles, FactoryFavouritesLiveInSideFiles)
{
    TempFolder temp;
    const fs::path root = temp.Path() / "preset";
    struct Case
    {
        const char* mPack;
        const char* mSideFolder;
    };
    for (const Case& c : {Case{"Vintage Factory", "Factory"}, Case{"Keys", "Keys"}})
    {
        SCOPED_TRACE(c.mPack);
        PresetData preset = MakeUserPreset(c.mPack, "Organ");
        preset.mId.mIsFactory = true;
        preset.mId.mIsFavorite = true;
        ASSERT_TRUE(preset.SaveToFile(root.string()));
        const fs::path path = root / "Factory" / c.mPack / "Organ";
        const fs::path side =
            temp.Path() / "FactoryEdit" / "preset" / "Factory" / c.mSideFolder / "Organ.info";
        EXPECT_EQ(PresetData::GetFactoryEditInfoPath(path), side);

        // Without a side file the mark stored in the preset holds.
        PresetData read;
        ASSERT_TRUE(PresetData::ReadPresetFile(path, read, PresetData::eReadDefault));
        EXPECT_TRUE(read.mId.mIsFavorite);

        PresetDataId id = read.mId;
        id.mIsFavorite = false;
        ASSERT_TRUE(PresetData::WriteFactoryEditInfo(path, id));
        EXPECT_EQ(ReadFile(side), "22 serialization::archive 10 0 7 0\n");
        ASSERT_TRUE(PresetData::ReadPresetFile(path, read, PresetData::eReadDefault));
        EXPECT_FALSE(read.mId.mIsFavorite);
        PresetDataId readId;
        ASSERT_TRUE(PresetData::ReadPresetId(path, readId, 0));
        EXPECT_FALSE(readId.mIsFavorite);

        // A damaged side file changes nothing and says nothing.
        WriteFile(side, "garbage");
        LogCapture log;
        ASSERT_TRUE(PresetData::ReadPresetFile(path, read, PresetData::eReadDefault));
        EXPECT_TRUE(read.mId.mIsFavorite);
        EXPECT_FALSE(log.Contains("Invalid"));
    }
}

TEST(PresetFiles, PresetsFolderAndDefaultPresetPath)
{
    TempFolder temp;
    const fs::path resources = temp.Path() / "res";
    const fs::path common = temp.Path() / "common";
    LogCapture log;

    // Neither exists: this user's own folder is made; the resource folder
    // (inside the installed bundle) is left untouched.
    const fs::path user = temp.Path() / "user";
    EXPECT_EQ(GetPresetsFolder(resources.string() + "/", common.string(), user.string() + "/"),
              user.string() + "/Quenmar/Presets");
    EXPECT_TRUE(fs::is_directory(user / "Quenmar" / "Presets"));
    EXPECT_FALSE(fs::exists(resources));
    const auto line = log.Find("[CONF] Presets located on ");
    EXPECT_EQ(line.mCategory, "description");
    EXPECT_EQ(line.mText, "[CONF] Presets located on " + user.string() + "/Quenmar/Presets");
    // The two-argument form takes the per-user working root of the platform.
    {
        const char* saved = std::getenv("XDG_STATE_HOME");
        const std::string savedText = saved != nullptr ? saved : "";
        const fs::path state = temp.Path() / "state";
        setenv("XDG_STATE_HOME", state.string().c_str(), 1);
        EXPECT_EQ(GetPresetsFolder(resources.string(), common.string()), state.string() + "/Quenmar/Presets");
        if (saved != nullptr)
            setenv("XDG_STATE_HOME", savedText.c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
        EXPECT_FALSE(fs::exists(resources));
    }
    // The machine-wide folder is used when it exists.
    fs::create_directories(common / "Quenmar" / "Presets");
    const fs::path otherResources = temp.Path() / "other";
    EXPECT_EQ(GetPresetsFolder(otherResources.string(), common.string()),
              common.string() + "/Quenmar/Presets");
    EXPECT_FALSE(fs::exists(otherResources));

    // Presets that the bundle ships are copied into the root, never used in
    // place; a preset the root has already is kept as it is.
    const fs::path shipped = resources / "preset" / "Tarvex3" / "Factory" / "Basses";
    fs::create_directories(shipped);
    WriteFile(shipped / "Deep", "shipped deep");
    WriteFile(shipped / "Round", "shipped round");
    const fs::path root = common / "Quenmar" / "Presets";
    const fs::path copied = root / "Tarvex3" / "Factory" / "Basses";
    fs::create_directories(copied);
    PresetData usersRound = MakeUserPreset("Basses", "Round");
    const std::string usersRoundText = WritePresetArchiveText(usersRound);
    WriteFile(copied / "Round", usersRoundText);
    EXPECT_EQ(GetPresetsFolder(resources.string(), common.string()), root.string());
    EXPECT_EQ(ReadFile(copied / "Deep"), "shipped deep");
    EXPECT_EQ(ReadFile(copied / "Round"), usersRoundText);
    EXPECT_FALSE(fs::exists(resources / "preset" / "db.db3"));

    EXPECT_EQ(GetDefaultPresetPath("/res/", "Pack"), "/res/tmp/defaultpreset.pref");
    // Without arguments: the folders of the library's Resources.
    Quenmar::Resources::GetInstance().SetResourcesFolder(resources.string());
    EXPECT_EQ(GetDefaultPresetPath("Pack"), resources.string() + "/tmp/defaultpreset.pref");
    EXPECT_NE(GetPresetsFolder(), resources.string() + "/preset");
    Quenmar::Resources::GetInstance().SetResourcesFolder("");
}

namespace
{
/// A bundle's presets folder with two shipped presets, and the folders a start
/// copies them to.
class ShippedPresets
{
public:
    explicit ShippedPresets(const fs::path& commonFolder) : mCommon(commonFolder)
    {
        for (const char* name : {"Deep", "Round"})
        {
            PresetData preset = MakeUserPreset("Basses", name);
            mTexts[name] = WritePresetArchiveText(preset);
            WriteFile(mResources.Path() / "preset" / "Tarvex3" / "Factory" / "Basses" / name, mTexts[name]);
        }
        fs::create_directories(Root());
    }
    fs::path Root() const { return mCommon / "Quenmar" / "Presets"; }
    fs::path Copy(const std::string& name) const { return Root() / "Tarvex3" / "Factory" / "Basses" / name; }
    const std::string& Text(const std::string& name) const { return mTexts.at(name); }
    /// What a plug-in's start does with the shipped presets.
    std::string Start() const { return GetPresetsFolder(mResources.Path().string(), mCommon.string()); }
    /// Every file beside the copies: the copies alone, no temporary file.
    std::vector<std::string> CopiedFiles() const { return ListFiles(Root()); }

private:
    TempFolder mResources;
    fs::path mCommon;
    std::map<std::string, std::string> mTexts;
};

} // namespace

// A presets folder on another file system than the bundle (a separate home,
// a memory file system) gets whole copies, not empty files.
TEST(PresetFiles, ShippedPresetsAreCopiedWholeToAnotherFileSystem)
{
    TempFolder here;
    const auto memory = Quenmar::Testing::FolderOnAnotherFileSystem(here.Path().string());
    if (!memory)
        GTEST_SKIP() << "no second file system";
    const fs::path common = fs::path(memory->string()) / fs::unique_path("tarvex-presets-%%%%%%%%");
    ShippedPresets bundle(common);
    LogCapture log;
    EXPECT_EQ(bundle.Start(), bundle.Root().string());
    EXPECT_EQ(ReadFile(bundle.Copy("Deep")), bundle.Text("Deep"));
    EXPECT_EQ(ReadFile(bundle.Copy("Round")), bundle.Text("Round"));
    EXPECT_EQ(bundle.CopiedFiles(),
              (std::vector<std::string>{"Tarvex3/Factory/Basses/Deep", "Tarvex3/Factory/Basses/Round"}));
    EXPECT_FALSE(log.Contains("could not be copied")) << log.All();
    fs::remove_all(common);
}

// A copy that a failed copy or a crash left empty, cut or garbled is made
// again at the next start; a copy edited into another preset stays.
TEST(PresetFiles, DamagedCopiesOfShippedPresetsAreMadeAgainAtTheNextStart)
{
    PresetData edited = MakeUserPreset("Basses", "Deep");
    edited.mParams["Cutoff"] = 0.75f;
    const std::string editedText = WritePresetArchiveText(edited);
    struct Case
    {
        const char* mWhat;
        std::function<std::string(const std::string& shipped)> mLeftover;
        bool mRepaired;
    };
    const std::vector<Case> cases = {
        {"empty", [](const std::string&) { return std::string(); }, true},
        {"cut in half", [](const std::string& text) { return text.substr(0, text.size() / 2); }, true},
        {"same size, garbled", [](const std::string& text) { return std::string(text.size(), '\0'); }, true},
        {"edited", [&editedText](const std::string&) { return editedText; }, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        TempFolder common;
        ShippedPresets bundle(common.Path());
        const std::string leftover = test.mLeftover(bundle.Text("Deep"));
        WriteFile(bundle.Copy("Deep"), leftover);
        LogCapture log;
        EXPECT_EQ(bundle.Start(), bundle.Root().string());
        EXPECT_EQ(ReadFile(bundle.Copy("Deep")), test.mRepaired ? bundle.Text("Deep") : leftover);
        EXPECT_EQ(ReadFile(bundle.Copy("Round")), bundle.Text("Round"));
        EXPECT_EQ(log.Contains("of a shipped preset is damaged: it is copied again"), test.mRepaired);
        EXPECT_EQ(bundle.CopiedFiles(),
                  (std::vector<std::string>{"Tarvex3/Factory/Basses/Deep", "Tarvex3/Factory/Basses/Round"}));
    }
}

TEST(PresetFiles, QuotedPathsEscapeQuotesAndAmpersands)
{
    EXPECT_EQ(PresetLog::QuotePath("a \"b\" & c"), "\"a &\"b&\" && c\"");
}

// ---- Names that become paths -------------------------------------------------

TEST(PresetNames, ValidityCodesAndMessages)
{
    struct Case
    {
        const char* mName;
        NameValidity mCode;
        const char* mMessage;
    };
    const Case cases[] = {
        {"Deep Bass", eNameValid, ""},
        {"", eNameEmpty, "This preset name cannot be empty."},
        {" Lead", eNameSpaceAtEnds, "This preset name cannot start or end with a space."},
        {"Lead ", eNameSpaceAtEnds, "This preset name cannot start or end with a space."},
        {".", eNameDotAtEnds, "This preset name cannot start or end with a dot."},
        {"..", eNameDotAtEnds, "This preset name cannot start or end with a dot."},
        {".hidden", eNameDotAtEnds, "This preset name cannot start or end with a dot."},
        {"con", eNameReserved, "This preset name cannot be used because it's reserved by the system."},
        {"Lpt9", eNameReserved, "This preset name cannot be used because it's reserved by the system."},
        {"CONSOLE", eNameValid, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ValidateName(c.mName), c.mCode) << c.mName;
        EXPECT_EQ(GetNameValidityMessage("preset", ValidateName(c.mName)), c.mMessage) << c.mName;
    }
    EXPECT_EQ(GetNameValidityMessage("bank", eNameExists), "This bank already exists.");
    EXPECT_EQ(GetNameValidityMessage("", 9), "This  name is not allowed.");
}

TEST(PresetNames, SavingRefusesNamesThatWouldLeaveTheirFolder)
{
    struct Case
    {
        std::string mPack;
        std::string mName;
        const char* mReason;
    };
    const Case cases[] = {
        {"..", "Escape", "This bank name cannot start or end with a dot."},
        {".", "Here", "This bank name cannot start or end with a dot."},
        {"Pack", "..", "This preset name cannot start or end with a dot."},
        {"Pack", "../../outside", "This preset name cannot start or end with a dot."},
        {"Pack", "sub/name", "This preset name is not allowed."},
        {"Pack", "sub\\name", "This preset name is not allowed."},
        {"a/../b", "Name", "This bank name is not allowed."},
        {"Pack", std::string("nul\0byte", 8), "This preset name is not allowed."},
        {"Pack", "AUX", "This preset name cannot be used because it's reserved by the system."},
        {" Pack", "Name", "This bank name cannot start or end with a space."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mPack + " / " + c.mName);
        TempFolder temp;
        const fs::path root = temp.Path() / "root" / "preset";
        fs::create_directories(root);
        PresetData preset = MakeUserPreset(c.mPack, c.mName);
        LogCapture log;
        EXPECT_FALSE(preset.SaveToFile(root.string()));
        EXPECT_TRUE(log.Contains(c.mReason)) << log.Find("can not").mText;
        EXPECT_TRUE(ListFiles(temp.Path()).empty());
    }
    EXPECT_TRUE(IsSafePathElement("Deep Bass (2)"));
    EXPECT_FALSE(IsSafePathElement(std::string("a\0b", 3)));
}

TEST(PresetFiles, FilesOfSavesKilledBeforeTheirRenameAreSettled)
{
    TempFolder temp;
    const fs::path pack = temp.Path() / "User" / "Pack";
    PresetData old = MakeUserPreset("Pack", "Pad");
    ASSERT_TRUE(PresetData::WritePresetFile(pack / "Pad", old));
    PresetData edited = old;
    edited.mParams["Cutoff"] = 0.125f;
    const std::string newVersion = WritePresetArchiveText(edited);
    PresetData fresh = MakeUserPreset("Pack", "First");
    const std::string firstVersion = WritePresetArchiveText(fresh);

    const std::time_t killedAt = std::time(nullptr) - 2 * 60;
    const auto leftover = [&](const std::string& name, const std::string& bytes, std::time_t written)
    {
        WriteFile(pack / name, bytes);
        fs::last_write_time(pack / name, written);
    };
    fs::last_write_time(pack / "Pad", killedAt - 100);
    leftover("Pad.a1b2c3.saving", newVersion, killedAt);
    leftover("First.d4e5f6.saving", firstVersion, killedAt);
    leftover("Pad.g7h8i9.saving", newVersion.substr(0, newVersion.size() / 2), killedAt);
    leftover("Pad.j0k1l2.saving", newVersion, std::time(nullptr)); // a save still running
    leftover("Notes.saving", "a preset named so", killedAt);

    EXPECT_TRUE(PresetData::IsSaveLeftover(pack / "Pad.a1b2c3.saving"));
    EXPECT_FALSE(PresetData::IsSaveLeftover(pack / "Notes.saving"));
    EXPECT_FALSE(PresetData::IsSaveLeftover(pack / "Pad"));

    PresetData::SettleSaveLeftovers(pack);
    // The cut leftover may be settled before or after the whole one: either
    // way the whole new version ends in the target's place.
    EXPECT_EQ(ReadFile(pack / "Pad"), newVersion);
    EXPECT_EQ(ReadFile(pack / "First"), firstVersion);
    EXPECT_EQ(ListFiles(pack),
              (std::vector<std::string>{"First", "Notes.saving", "Pad", "Pad.j0k1l2.saving"}));

    // Older than its target (a later save went through): only removed.
    leftover("Pad.m3n4o5.saving", firstVersion, killedAt - 200);
    PresetData::SettleSaveLeftovers(pack);
    EXPECT_EQ(ReadFile(pack / "Pad"), newVersion);
    EXPECT_FALSE(fs::exists(pack / "Pad.m3n4o5.saving"));
}
