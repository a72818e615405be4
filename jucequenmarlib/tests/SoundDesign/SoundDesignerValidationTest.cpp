// Pack validation over packs with planted faults, the repairs of the issue
// types, and the saves of repaired presets (one by one and "Fix All").
#include "SoundDesignTestSupport.h"

#include <future>
#include <set>

namespace SoundDesignTest
{
namespace
{
using Controller = SoundDesignerModeController;

/// A preset that passes every rule of the validation.
PackPreset Good(const std::string& name, const std::string& bank = "Deep Space")
{
    PackPreset preset{bank, name};
    preset.mComment = "A slow pad that opens with the mod wheel.";
    return preset;
}

PresetData GoodRecord(const PackPreset& entry)
{
    PresetData preset = RecordOf(entry);
    preset.mId.mSubtype = "Atmosphere";
    preset.mId.mSoundDesigner = "Quenmar";
    preset.mId.mCharacteristics["Characteristics"] = {"Analog"};
    // An envelope that reaches the oscillators, as the instrument's guideline asks.
    preset.mParams["AMOUNT_FM3_OSC1"] = 0.3f;
    return preset;
}

class SoundDesignValidationTest : public SoundDesignFixture
{
protected:
    /// Writes the presets as GoodRecord makes them, after `plant` changed each.
    void FillPack(const std::vector<std::pair<PackPreset, std::function<void(PresetData&)>>>& presets)
    {
        for (const auto& [entry, plant] : presets)
        {
            PresetData preset = GoodRecord(entry);
            if (plant)
                plant(preset);
            const fs::path path = FileOf(preset.mId.mPack, preset.mId.mName, preset.mId.mIsFactory);
            fs::create_directories(path.parent_path());
            ASSERT_TRUE(PresetData::WritePresetFile(path, preset));
        }
        Fill({});
    }

    static std::map<int, std::size_t> Counts(const ValidationReport& report)
    {
        std::map<int, std::size_t> counts;
        for (const auto& [type, issues] : report.GetIssues())
            counts[type] = issues.size();
        return counts;
    }

    void Validate(const std::string& pack = "Deep Space")
    {
        ASSERT_TRUE(mController->SelectPack(pack));
        RunAndWait([this] { mController->ValidatePack(); });
    }
};

TEST_F(SoundDesignValidationTest, CleanPackIsValid)
{
    FillPack({{Good("Warm Pad of Night"), nullptr}, {Good("Cold Pad"), nullptr}});
    Validate();
    EXPECT_EQ(Counts(mController->GetErrors()), (std::map<int, std::size_t>{}));
    EXPECT_EQ(Counts(mController->GetWarnings()), (std::map<int, std::size_t>{}));
    EXPECT_EQ(Status().mCode, Controller::eStatusSuccess);
    EXPECT_EQ(Status().mText, "Deep Space is valid !");
    EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
}

TEST_F(SoundDesignValidationTest, EmptySelectionIsNotCalledValid)
{
    FillPack({{Good("Favourite Pad"), [](PresetData& p) { p.mId.mIsFavorite = true; }}});
    // No pack chosen yet: the selection's own message stays.
    RunAndWait([this] { mController->ValidatePack(); });
    EXPECT_EQ(Status().mCode, Controller::eStatusError);
    EXPECT_EQ(Status().mText, "Please select a pack");

    Validate();
    ASSERT_EQ(mController->GetErrors().Count(9), 1u);
    // A bank without presets: the lists are emptied and the start status stays.
    EXPECT_FALSE(mController->SelectPack("Empty Bank"));
    RunAndWait([this] { mController->ValidatePack(); });
    EXPECT_EQ(Counts(mController->GetErrors()), (std::map<int, std::size_t>{}));
    EXPECT_EQ(Counts(mController->GetWarnings()), (std::map<int, std::size_t>{}));
    EXPECT_EQ(Status().mCode, Controller::eStatusProgress);
    EXPECT_EQ(Status().mText, "Validating Pack Empty Bank");
}

TEST_F(SoundDesignValidationTest, PlantedFaultsBecomeIssues)
{
    FillPack({
        {Good("Warm Pad of Night"), nullptr},
        {Good("Lower Comment"), [](PresetData& p) { p.mId.mComment = "  nice pad "; }},
        {Good("Favourite Pad"), [](PresetData& p) { p.mId.mIsFavorite = true; }},
        {Good("User Pad"), [](PresetData& p) { p.mId.mIsFactory = false; }},
        {Good("Reserved Pad"), [](PresetData& p) { p.mData["Osc__STATE__RESERVED__1"] = "x"; }},
    });
    // A file the database lists that no longer reads.
    std::ofstream(FileOf("Deep Space", "Warm Pad of Night").string(), std::ios::trunc) << "broken";
    Validate();
    EXPECT_EQ(Counts(mController->GetErrors()), (std::map<int, std::size_t>{{8, 1}, {9, 1}, {43, 1}}));
    EXPECT_EQ(Counts(mController->GetWarnings()),
              (std::map<int, std::size_t>{{0, 1}, {1, 1}, {15, 1}, {19, 1}}));
    const ValidationIssue& unreadable = mController->GetErrors().GetIssues().at(43).front();
    EXPECT_EQ(unreadable.mMessage, "Tarvex3/Factory/Deep Space/Warm Pad of Night");
    const ValidationIssue& favourite = mController->GetErrors().GetIssues().at(9).front();
    EXPECT_EQ(favourite.mFiledPath, FileOf("Deep Space", "Favourite Pad").string());
    EXPECT_EQ(favourite.mPreset.mId.mName, "Favourite Pad");
    EXPECT_EQ(Status().mCode, Controller::eStatusProgress);
    EXPECT_EQ(Status().mText, "Deep Space is not valid");
}

TEST_F(SoundDesignValidationTest, CommentAndNameSpellingAreCheckedWithTheProductWords)
{
    const ScopedDictionaryResources dictionaries;
    FillPack({{Good("Warm Pad of Night"),
               [](PresetData& p) { p.mId.mComment = "A detuned supersaw pad with a slow wramth."; }},
              {Good("Glassy Bellz"), nullptr}});
    Validate();
    ASSERT_EQ(mController->GetWarnings().Count(44), 1u);
    const std::string message = mController->GetWarnings().GetIssues().at(44).front().mMessage;
    EXPECT_EQ(message.rfind("Warm Pad of Night: wramth", 0), 0u) << message;
    ASSERT_EQ(mController->GetWarnings().Count(45), 1u);
    const std::string name = mController->GetWarnings().GetIssues().at(45).front().mMessage;
    EXPECT_EQ(name.rfind("Glassy Bellz: Bellz", 0), 0u) << name;
    EXPECT_EQ(Counts(mController->GetErrors()), (std::map<int, std::size_t>{}));
}

/// Cancels the task as soon as the first preset was validated.
class CancellingController : public SoundDesignerModeController
{
public:
    using SoundDesignerModeController::SoundDesignerModeController;
    void ValidatePresetHook(ValidationReport&, ValidationReport&, PresetData& preset) override
    {
        mSeen.push_back(preset.mId.mName);
        CancelTask();
    }
    std::vector<std::string> mSeen;
};

TEST_F(SoundDesignValidationTest, CancelKeepsTheIssuesFoundSoFar)
{
    FillPack({{Good("Alpha Pad"), [](PresetData& p) { p.mId.mIsFavorite = true; }},
              {Good("Beta Pad"), [](PresetData& p) { p.mId.mIsFavorite = true; }}});
    CancellingController controller(&mManager, 5);
    ASSERT_TRUE(controller.SelectPack("Deep Space"));
    controller.RunTask([&] { controller.ValidatePack(); });
    ASSERT_TRUE(PumpUntil([&] { return controller.GetTaskState() == Controller::eTaskFinished; }));
    EXPECT_EQ(controller.mSeen.size(), 1u);
    EXPECT_EQ(controller.GetErrors().Count(9), 1u);
    EXPECT_EQ(controller.GetStatus().mText, "Validation cancelled");
    EXPECT_EQ(controller.GetStatus().mCode, Controller::eStatusProgress);
    EXPECT_DOUBLE_EQ(controller.GetProgress(), 1.0);
}

struct FixCase
{
    std::string mLabel;
    int mType;
    std::function<void(PresetData&)> mPlant;
    std::function<void(const ValidationIssue&)> mCheck;
    bool mFixed;
};

TEST_F(SoundDesignValidationTest, RepairsOfEachIssueType)
{
    Fill({});
    const std::string root = Root().string() + "/Tarvex3/";
    const std::vector<FixCase> cases = {
        {"underscores", 4, [](PresetData& p) { p.mId.mName = "Deep_Space_Pad"; },
         [&](const ValidationIssue& r)
         {
             EXPECT_EQ(r.mPreset.mId.mName, "Deep Space Pad");
             EXPECT_EQ(r.mPath, root + "Factory/Pads/Deep Space Pad");
         },
         true},
        {"capitals", 5, [](PresetData& p) { p.mId.mName = "(lower) and the word"; },
         [&](const ValidationIssue& r)
         {
             EXPECT_EQ(r.mPreset.mId.mName, "(Lower) and the Word");
             EXPECT_EQ(r.mPath, root + "Factory/Pads/(Lower) and the Word");
         },
         true},
        {"capitals keep digits and small words", 5, [](PresetData& p) { p.mId.mName = "80s  pad w  m7 it)"; },
         [](const ValidationIssue& r) { EXPECT_EQ(r.mPreset.mId.mName, "80s Pad w m7 it)"); }, true},
        {"opening space", 2, [](PresetData& p) { p.mId.mName = "Pad ( Dark)"; },
         [](const ValidationIssue& r) { EXPECT_EQ(r.mPreset.mId.mName, "Pad (Dark)"); }, true},
        {"closing space", 3, [](PresetData& p) { p.mId.mName = "Pad (Dark )"; },
         [](const ValidationIssue& r) { EXPECT_EQ(r.mPreset.mId.mName, "Pad (Dark)"); }, true},
        {"comment capital", 0, [](PresetData& p) { p.mId.mComment = "nice pad."; },
         [](const ValidationIssue& r) { EXPECT_EQ(r.mPreset.mId.mComment, "Nice pad."); }, true},
        {"comment starting with a mark", 0, [](PresetData& p) { p.mId.mComment = "...pad."; }, nullptr,
         false},
        {"comment period", 1, [](PresetData& p) { p.mId.mComment = "Nice pad  "; },
         [](const ValidationIssue& r) { EXPECT_EQ(r.mPreset.mId.mComment, "Nice pad."); }, true},
        {"pack underscores", 6, [](PresetData& p) { p.mId.mPack = "_Deep_Space_"; },
         [&](const ValidationIssue& r)
         {
             EXPECT_EQ(r.mPreset.mId.mPack, "Deep Space");
             EXPECT_EQ(r.mPath, root + "Factory/Deep Space/Calm Pad");
         },
         true},
        {"user preset", 8, [](PresetData& p) { p.mId.mIsFactory = false; },
         [&](const ValidationIssue& r)
         {
             EXPECT_TRUE(r.mPreset.mId.mIsFactory);
             EXPECT_EQ(r.mPath, root + "Factory/Pads/Calm Pad");
         },
         true},
        {"favourite", 9, [](PresetData& p) { p.mId.mIsFavorite = true; },
         [](const ValidationIssue& r) { EXPECT_FALSE(r.mPreset.mId.mIsFavorite); }, true},
        {"reserved state", 15, [](PresetData& p) { p.mData["A__STATE__RESERVED__"] = "1"; },
         [](const ValidationIssue& r) { EXPECT_TRUE(r.mPreset.mData.empty()); }, true},
        {"hardware mappings", 16,
         [](PresetData& p)
         { p.mParams["HardwareMappingChanged"] = p.mParams["_Slot1_HardwareMappingChanged"] = 1; },
         [](const ValidationIssue& r)
         {
             EXPECT_EQ(r.mPreset.mParams.count("HardwareMappingChanged"), 0u);
             EXPECT_EQ(r.mPreset.mParams.count("_Slot1_HardwareMappingChanged"), 0u);
             EXPECT_EQ(r.mPreset.mParams.count("Filter_Cutoff"), 1u);
         },
         true},
        {"host parts off", 14,
         [](PresetData& p)
         {
             p.mId.mInstrumentId = 60;
             p.mParams["Part1_OnOff"] = 0.0f;
             p.mParams["Part2_OnOff"] = 0.75f;
         },
         [](const ValidationIssue& r)
         {
             EXPECT_EQ(r.mPreset.mParams.at("Part1_OnOff"), 1.0f);
             EXPECT_EQ(r.mPreset.mParams.at("Part2_OnOff"), 0.75f);
         },
         true},
        {"host parts of a single", 14, nullptr, nullptr, false},
        {"no name", 9, [](PresetData& p) { p.mId.mName.clear(); }, nullptr, false},
        {"reported only", 44, nullptr, nullptr, true},
    };
    for (const FixCase& entry : cases)
    {
        SCOPED_TRACE(entry.mLabel);
        PresetData preset = GoodRecord({"Pads", "Calm Pad"});
        if (entry.mPlant)
            entry.mPlant(preset);
        ValidationReport report(Root().string());
        report.AddIssue(entry.mType, "planted", preset);
        ValidationIssue record = report.GetIssues().at(entry.mType).front();
        EXPECT_EQ(mController->FixIssue(record), entry.mFixed);
        if (entry.mCheck)
            entry.mCheck(record);
    }
}

TEST_F(SoundDesignValidationTest, SavedRepairReplacesTheFileAndUpdatesTheLists)
{
    FillPack({{Good("Deep_Space_Pad"), [](PresetData& p) { p.mId.mIsFavorite = true; }}});
    Validate();
    ASSERT_EQ(mController->GetErrors().Count(4), 1u);
    ASSERT_EQ(mController->GetErrors().Count(9), 1u);
    ValidationIssue record = mController->GetErrors().GetIssues().at(4).front();
    ASSERT_TRUE(mController->FixIssue(record));
    EXPECT_TRUE(mController->SaveFixedPreset(record, true));

    EXPECT_EQ(FilesOf(), (std::vector<std::string>{"Factory/Deep Space/Deep Space Pad"}));
    EXPECT_EQ(ReadBack(FileOf("Deep Space", "Deep Space Pad")).mId.mName, "Deep Space Pad");
    EXPECT_EQ(mController->GetErrors().Count(4), 0u);
    // The other issue of the file now points at the repaired preset.
    const ValidationIssue& favourite = mController->GetErrors().GetIssues().at(9).front();
    EXPECT_EQ(favourite.mFiledPath, FileOf("Deep Space", "Deep Space Pad").string());
    EXPECT_EQ(favourite.mPreset.mId.mName, "Deep Space Pad");
    PresetDataId renamed = record.mPreset.mId;
    EXPECT_FALSE(mBrowser->GetPresetPath(renamed, true).empty());
    renamed.mName = "Deep_Space_Pad";
    EXPECT_TRUE(mBrowser->GetPresetPath(renamed, true).empty());
    EXPECT_EQ(Status().mText, "Fixed Deep Space Pad");
    EXPECT_EQ(Status().mCode, Controller::eStatusSuccess);
    EXPECT_EQ(mObserver.mTaskFinished, 2);
}

TEST_F(SoundDesignValidationTest, ARepairTakesEveryFindingOfItsTypeInThePresetOffTheList)
{
    FillPack(
        {{Good("Calm Pad"),
          [](PresetData& p)
          {
              p.mId.mCharacteristics["Characteristics"] = {"Analog", "Wobbly", "Crunchy"};
              p.mId.mIsFavorite = true;
          }},
         {Good("Other Pad"), [](PresetData& p) { p.mId.mCharacteristics["Characteristics"] = {"Fizzy"}; }}});
    Validate();
    ASSERT_EQ(mController->GetErrors().Count(10), 3u);
    ValidationIssue record = mController->GetErrors().GetIssues().at(10).front();
    ASSERT_EQ(record.mPreset.mId.mName, "Calm Pad");
    EXPECT_TRUE(mController->FixAndSave(record));

    EXPECT_EQ(ReadBack(FileOf("Deep Space", "Calm Pad")).mId.mCharacteristics.at("Characteristics"),
              std::vector<std::string>{"Analog"});
    // Only the other preset's finding is left to fix; the file's other issue follows the save.
    ASSERT_EQ(mController->GetErrors().Count(10), 1u);
    EXPECT_EQ(mController->GetErrors().GetIssues().at(10).front().mPreset.mId.mName, "Other Pad");
    ASSERT_EQ(mController->GetErrors().Count(9), 1u);
    EXPECT_EQ(
        mController->GetErrors().GetIssues().at(9).front().mPreset.mId.mCharacteristics.at("Characteristics"),
        std::vector<std::string>{"Analog"});
}

struct FiledCase
{
    std::string mLabel;
    bool mFactory;
    bool mSoundDesignMode;
    std::string mFiled;
};

// The preset manager files a save by the sound-design mode, not by the preset's
// flag: a later repair of the same file must find it where the first one put it.
TEST_F(SoundDesignValidationTest, TwoRepairsOfOneFileLeaveOnePresetWhereTheModeFilesIt)
{
    for (const FiledCase& entry :
         {FiledCase{"user preset in sound-design mode", false, true, "Factory/Deep Space/Deep Space Pad"},
          FiledCase{"factory preset outside the mode", true, false, "User/Deep Space/Deep Space Pad"}})
    {
        SCOPED_TRACE(entry.mLabel);
        TearDownPack();
        mManager.SetSoundDesignMode(true);
        FillPack({{Good("Deep_Space_Pad"), [&](PresetData& p)
                   {
                       p.mId.mIsFactory = entry.mFactory;
                       p.mId.mIsFavorite = true;
                   }}});
        Validate();
        mManager.SetSoundDesignMode(entry.mSoundDesignMode);
        for (const int type : {4, 9})
        {
            SCOPED_TRACE(type);
            ASSERT_EQ(mController->GetErrors().Count(type), 1u);
            ValidationIssue record = mController->GetErrors().GetIssues().at(type).front();
            ASSERT_TRUE(mController->FixIssue(record));
            EXPECT_TRUE(mController->SaveFixedPreset(record, true));
        }
        EXPECT_EQ(FilesOf(), (std::vector<std::string>{entry.mFiled}));
        const PresetData saved = ReadBack(Root() / "Tarvex3" / entry.mFiled);
        EXPECT_EQ(saved.mId.mName, "Deep Space Pad");
        EXPECT_FALSE(saved.mId.mIsFavorite);
    }
    mManager.SetSoundDesignMode(true);
}

TEST_F(SoundDesignValidationTest, ARenameThatCouldNotBeSavedLeavesTheFilesOtherIssuesOnIt)
{
    FillPack(
        {{Good("Deep_Space_Pad"), [](PresetData& p) { p.mId.mIsFavorite = true; }},
         {Good("Deep Space Pad"), [](PresetData& p) { p.mId.mComment = "Another pad, kept as it is."; }}});
    Validate();
    ValidationIssue rename = mController->GetErrors().GetIssues().at(4).front();
    ASSERT_TRUE(mController->FixIssue(rename));
    EXPECT_FALSE(mController->SaveFixedPreset(rename, true)); // the new name is taken

    ValidationIssue favourite = mController->GetErrors().GetIssues().at(9).front();
    EXPECT_EQ(favourite.mFiledPath, FileOf("Deep Space", "Deep_Space_Pad").string());
    ASSERT_TRUE(mController->FixIssue(favourite));
    EXPECT_TRUE(mController->SaveFixedPreset(favourite, true));
    EXPECT_EQ(FilesOf(), (std::vector<std::string>{"Factory/Deep Space/Deep Space Pad",
                                                   "Factory/Deep Space/Deep_Space_Pad"}));
    EXPECT_FALSE(ReadBack(FileOf("Deep Space", "Deep_Space_Pad")).mId.mIsFavorite);
    EXPECT_EQ(ReadBack(FileOf("Deep Space", "Deep Space Pad")).mId.mComment, "Another pad, kept as it is.");
}

TEST_F(SoundDesignValidationTest, FailedSaveKeepsTheOldPreset)
{
    FillPack({{Good("Calm Pad"), [](PresetData& p) { p.mId.mIsFavorite = true; }}});
    Validate();
    ValidationIssue record = mController->GetErrors().GetIssues().at(9).front();
    ASSERT_TRUE(mController->FixIssue(record));
    record.mPreset.mId.mName = "Calm/Pad"; // refused by the preset files
    EXPECT_FALSE(mController->SaveFixedPreset(record, true));
    EXPECT_EQ(Status().mText, "Error when trying to fix Calm/Pad");
    EXPECT_EQ(Status().mCode, Controller::eStatusError);
    EXPECT_EQ(FilesOf(), (std::vector<std::string>{"Factory/Deep Space/Calm Pad"}));
    EXPECT_TRUE(ReadBack(FileOf("Deep Space", "Calm Pad")).mId.mIsFavorite);
    PresetDataId old = GoodRecord(Good("Calm Pad")).mId;
    EXPECT_EQ(mBrowser->GetPresetPath(old, true), FileOf("Deep Space", "Calm Pad").generic_string());
}

struct FixOneCase
{
    std::string mLabel;
    std::function<void(PresetData&)> mPlant;
    bool mWarning;
    int mType;
    /// The issue type the row claims, when it differs from the one found.
    int mClaimedType;
    bool mFixed;
};

TEST_F(SoundDesignValidationTest, FixOnOneRowSavesOnlyARealRepair)
{
    for (const FixOneCase& entry :
         {FixOneCase{"favourite cleared", [](PresetData& p) { p.mId.mIsFavorite = true; }, false, 9, 9, true},
          FixOneCase{"comment opening with a bracket",
                     [](PresetData& p) { p.mId.mComment = "(soft) pad that opens with the mod wheel."; },
                     true, 0, 0, false},
          FixOneCase{"host parts on another instrument", [](PresetData& p) { p.mId.mIsFavorite = true; },
                     false, 9, 14, false}})
    {
        SCOPED_TRACE(entry.mLabel);
        TearDownPack();
        FillPack({{Good("Calm Pad"), entry.mPlant}});
        Validate();
        ValidationReport& report = entry.mWarning ? mController->GetWarnings() : mController->GetErrors();
        ASSERT_EQ(report.Count(entry.mType), 1u);
        ValidationIssue record = report.GetIssues().at(entry.mType).front();
        record.mType = entry.mClaimedType;
        const int finishedBefore = mObserver.mTaskFinished;

        EXPECT_EQ(mController->FixAndSave(record), entry.mFixed);
        EXPECT_EQ(Status().mText,
                  (entry.mFixed ? "Fixed " : "Error when trying to fix ") + std::string("Calm Pad"));
        EXPECT_EQ(Status().mCode, entry.mFixed ? Controller::eStatusSuccess : Controller::eStatusError);
        EXPECT_EQ(report.Count(entry.mType), entry.mFixed ? 0u : 1u);
        EXPECT_EQ(mObserver.mTaskFinished, finishedBefore + 1);
        EXPECT_EQ(FilesOf(), (std::vector<std::string>{"Factory/Deep Space/Calm Pad"}));
    }
}

struct FixAllCase
{
    std::string mLabel;
    bool mOneUnsavable;
    std::int32_t mCode;
    std::string mStatus;
};

TEST_F(SoundDesignValidationTest, FixAllReportsTheRunAndEndsFinished)
{
    for (const FixAllCase& entry :
         {FixAllCase{"all saved", false, Controller::eStatusSuccess, "Fixed 3 Presets"},
          FixAllCase{"one unsavable", true, Controller::eStatusProgress, "Some Fixes failed"}})
    {
        SCOPED_TRACE(entry.mLabel);
        TearDownPack();
        FillPack({{Good("Alpha Pad"), [](PresetData& p) { p.mId.mIsFavorite = true; }},
                  {Good("Beta Pad"), [](PresetData& p) { p.mId.mIsFavorite = true; }},
                  {Good("Gamma Pad"), [](PresetData& p) { p.mId.mIsFavorite = true; }}});
        Validate();
        std::vector<ValidationIssue> records = mController->GetErrors().GetIssues().at(9);
        ASSERT_EQ(records.size(), 3u);
        if (entry.mOneUnsavable)
            records[1].mPreset.mId.mName = "Beta/Pad";
        const int finishedBefore = mObserver.mTaskFinished;
        EXPECT_TRUE(mController->FixAll(records));
        EXPECT_EQ(mController->GetTaskState(), Controller::eTaskRunning);
        ASSERT_TRUE(PumpUntil([&] { return mController->GetTaskState() == Controller::eTaskFinished; }));
        EXPECT_EQ(Status().mText, entry.mStatus);
        EXPECT_EQ(Status().mCode, entry.mCode);
        EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
        EXPECT_EQ(mObserver.mTaskFinished, finishedBefore + 1);
        EXPECT_EQ(FilesOf().size(), 3u);
        for (const std::string& name : {"Alpha Pad", "Gamma Pad"})
            EXPECT_FALSE(ReadBack(FileOf("Deep Space", name)).mId.mIsFavorite) << name;
        EXPECT_EQ(ReadBack(FileOf("Deep Space", "Beta Pad")).mId.mIsFavorite, entry.mOneUnsavable);
        EXPECT_TRUE(mController->AcknowledgeFinishedTask());
    }
}

TEST_F(SoundDesignValidationTest, FixAllWhileATaskRunsIsRefused)
{
    Fill({});
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    mController->RunTask([&] { released.wait(); });
    EXPECT_FALSE(mController->FixAll({}));
    EXPECT_EQ(Status().mText, "A task is running. Wait or cancel it");
    release.set_value();
    ASSERT_TRUE(PumpUntil([&] { return mController->GetTaskState() == Controller::eTaskFinished; }));
}

TEST_F(SoundDesignValidationTest, FixOnOneRowWhileATaskRunsSavesNothing)
{
    FillPack({{Good("Calm Pad"), [](PresetData& p) { p.mId.mIsFavorite = true; }}});
    Validate();
    ValidationIssue record = mController->GetErrors().GetIssues().at(9).front();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    mController->RunTask([&] { released.wait(); });
    EXPECT_FALSE(mController->FixAndSave(record));
    EXPECT_EQ(Status().mText, "A task is running. Wait or cancel it");
    EXPECT_EQ(Status().mCode, Controller::eStatusProgress);
    EXPECT_EQ(mController->GetErrors().Count(9), 1u) << "the issue stays listed";
    EXPECT_TRUE(ReadBack(FileOf("Deep Space", "Calm Pad")).mId.mIsFavorite) << "the file is left alone";
    release.set_value();
    ASSERT_TRUE(PumpUntil([&] { return mController->GetTaskState() == Controller::eTaskFinished; }));
}

} // namespace
} // namespace SoundDesignTest
