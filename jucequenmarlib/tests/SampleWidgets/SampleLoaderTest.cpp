// The sample loader built by the real node builder: the length check on
// sample files the tests write (sine, noise, impulse), the files it refuses
// (unreadable, empty, huge, not a regular file), the import and its
// signals, the short-name parameter, and the clearing slots' path matching.

#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SampleWidgetsTestSupport.h"
#include "Samples/ISamplesManager.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/samples/SampleFileProbe.h"
#include "widgets/samples/SampleLoader.h"
#include "widgets/samples/SampleLoaderText.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

namespace fs = std::filesystem;

constexpr int kSampleId = 1;
constexpr int kShortNameId = 2;
constexpr int kOtherSampleId = 3;
constexpr int kShortNameBytes = 16;

/// Keeps the full path of each sample parameter; answers a chosen code.
class RecordingSamples : public ISamplesManager
{
public:
    explicit RecordingSamples(std::string folder) : mFolder(std::move(folder)) {}
    bool AddSamplesFolder(const std::string&, std::int32_t&) override { return false; }
    /// A record relative to a root resolves only while its file is there: in the tests it is gone.
    std::int32_t ResolveSamplePath(const AudioSample& sample, std::string& fullPath) const override
    {
        fullPath = sample.GetPathText();
        const bool relative = !fullPath.empty() && fullPath.front() != '/';
        return relative ? static_cast<std::int32_t>(SampleResultCode::kFileMissing) : 0;
    }
    bool SetSamplesFolder(std::int32_t, const std::string&) override { return false; }
    std::int32_t ApplyAudioSample(const AudioSample&, std::int32_t, bool, std::string&) override { return 0; }
    std::int32_t SetSampleFromPath(const std::string& path, std::int32_t id, bool) override
    {
        mWrites.emplace_back(id, path);
        if (mNextCode != 0)
            return mNextCode;
        mPaths[id] = path;
        return path.empty() ? 9 : 0;
    }
    std::int32_t SetProcessorPath(const std::string&, std::int32_t) override { return 0; }
    std::string GetSamplesFolder() const override { return mFolder; }
    AudioSample GetAudioSample(std::int32_t id) const override
    {
        const auto found = mPaths.find(id);
        return AudioSample(found == mPaths.end() ? std::string() : found->second, 0);
    }
    const std::vector<std::int32_t>& GetSampleParamIds() const override { return mIds; }
    const std::vector<std::string>& GetSampleExtensions() const override { return mExtensions; }
    /// What the manager tells its listeners after resolving a parameter's sample.
    void NotifyStatus(std::int32_t id, std::int32_t code, const std::string& path)
    {
        const std::set<IListener*> listeners = mListeners;
        for (IListener* listener : listeners)
            listener->SampleStatusChanged(id, code, path);
    }
    void NotifyReplaced(ISamplesManager* replacement)
    {
        const std::set<IListener*> listeners = mListeners;
        for (IListener* listener : listeners)
            listener->SamplesManagerReplaced(this, replacement);
    }

    std::map<std::int32_t, std::string> mPaths;
    std::vector<std::pair<std::int32_t, std::string>> mWrites;
    std::int32_t mNextCode = 0;

private:
    std::string mFolder;
    std::vector<std::int32_t> mIds{kSampleId, kOtherSampleId};
    std::vector<std::string> mExtensions{".wav"};
};

class SampleLoaderTest : public ButtonFixture
{
protected:
    SampleLoaderTest()
    {
        fs::remove_all(mSamples);
        fs::create_directories(mSamples / "User" / "Kick");
        fs::create_directories(mOutside);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetSamplesManager(&mManager);
        mModel.mData[kShortNameId].assign(kShortNameBytes, 'x');
    }
    ~SampleLoaderTest() override { mRegistry.SetSamplesManager(nullptr); }

    SampleLoader& Loader(const std::string& attributes = {}, bool shortName = false)
    {
        std::string element =
            R"(<sampleloader param="1" x="0" y="0" w="40" h="20" show-message-popup="false" )" + attributes +
            ">";
        if (shortName)
            element += R"(<multiple_params param="2" title="sample-short-name"/>)";
        SampleLoader& loader = Build<SampleLoader>(element + "</sampleloader>");
        loader.mSampleLoaded.connect([this] { ++mLoadedCount; });
        loader.mSampleNameLoaded.connect([this](const std::string& name) { mNames.push_back(name); });
        loader.mSampleNameLoadedNoExt.connect([this](const std::string& name) { mStems.push_back(name); });
        return loader;
    }

    /// The checked import, waited for; whether the file was imported.
    bool Checked(SampleLoader& loader, const std::string& path)
    {
        const std::size_t writes = mManager.mWrites.size();
        if (loader.LoadSampleFile(path))
        {
            EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
                [&] { return loader.GetPendingChecks() == 0; }, 10000));
        }
        return mManager.mWrites.size() > writes;
    }

    fs::path mSamples = mResources / "sample-loader";
    fs::path mOutside = mResources / "sample-loader-outside";
    fs::path mBank = mSamples / "User" / "Kick";
    RecordingSamples mManager{mSamples.string()};
    DataModel mModel;
    int mLoadedCount = 0;
    std::vector<std::string> mNames;
    std::vector<std::string> mStems;
};

TEST_F(SampleLoaderTest, TheLengthCheckHoldsItsLimits)
{
    const struct
    {
        int frames;
        int rate;
        const char* limits;
        Shape shape;
        const char* failure; // empty: imported
    } cases[] = {
        {44100, 44100, R"(min-duration="1000" max-duration="1000")", Shape::kSine, ""},
        {44099, 44100, R"(min-duration="1000")", Shape::kNoise, "Sample is shorter than 1 seconds "},
        {24000, 8000, R"(max-duration="2500")", Shape::kImpulse, "Sample is longer than 2 seconds "},
        {800, 8000, R"(min-duration="250")", Shape::kSine, "Sample is shorter than 0.25 seconds "},
        {800, 8000, R"(min-duration="1500")", Shape::kSine, "Sample is shorter than 1.5 seconds "},
        {800, 8000, R"(min-duration="abc")", Shape::kNoise, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.limits);
        const std::string path = WriteWav(mBank / "take.wav", c.frames, c.rate, c.shape);
        SampleLoader& loader = Loader(c.limits);
        const bool imported = Checked(loader, path);
        EXPECT_EQ(imported, std::string(c.failure).empty());
        EXPECT_EQ(loader.GetLastFailureMessage(), c.failure);
    }
}

TEST_F(SampleLoaderTest, TheLimitsAreReadAsPlainDecimalNumbers)
{
    // A GUI constant of that name is not substituted: the text is a number or reads as 0.
    mRegistry.AddDoubleConstant("LOADER_MAX_MS", 2500.0, false);
    const struct
    {
        const char* limits;
        std::uint64_t min;
        std::uint64_t max;
    } cases[] = {
        {R"(max-duration="LOADER_MAX_MS")", 0, 0},
        {R"(min-duration="1500")", 1500, ISampleLoader::kNoMaximum},
        {R"(min-duration="1500 ms" max-duration="2 * 2500")", 1500, 2},
        {R"(min-duration="" max-duration="")", 0, ISampleLoader::kNoMaximum},
        {R"(min-duration="-5" max-duration="UNKNOWN_MS")", 0, 0},
        {R"(max-duration="18446744073709551615")", 0, ISampleLoader::kNoMaximum},
        {R"(max-duration="18446744073709551616")", 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.limits);
        const SampleLoader& loader = Loader(c.limits);
        EXPECT_EQ(loader.GetMinDurationMs(), c.min);
        EXPECT_EQ(loader.GetMaxDurationMs(), c.max);
    }
    // The limits read are the ones the check holds.
    SampleLoader& named = Loader(R"(max-duration="LOADER_MAX_MS")");
    EXPECT_FALSE(Checked(named, WriteWav(mBank / "short.wav", 16000, 8000, Shape::kSine)));
    EXPECT_EQ(named.GetLastFailureMessage(), "Sample is longer than 0 seconds ");
    SampleLoader& loader = Loader(R"(max-duration="2500")");
    EXPECT_FALSE(Checked(loader, WriteWav(mBank / "long.wav", 24000, 8000, Shape::kSine)));
    EXPECT_EQ(loader.GetLastFailureMessage(), "Sample is longer than 2 seconds ");
    EXPECT_TRUE(Checked(loader, WriteWav(mBank / "short.wav", 16000, 8000, Shape::kSine)));
}

TEST_F(SampleLoaderTest, TheLoaderTakesTheIconAttributesOfEveryButton)
{
    const SampleLoader& icon = Loader(R"(is-icon="true" icon-text="A" icon-font="DejaVuSans.ttf")");
    EXPECT_TRUE(icon.GetIcon().isIcon);
    EXPECT_EQ(icon.GetIcon().text, "A");
    const SampleLoader& plain = Loader(R"(icon-text="A")");
    EXPECT_FALSE(plain.GetIcon().isIcon) << "icon attributes count only with is-icon";
}

TEST_F(SampleLoaderTest, ARefusedFileIsShownInTheMessagePopup)
{
    mBuilder.BuildComponentsNode(
        Parse(R"(<components><message-popup title="MessagePopup" x="0" y="0" w="300" h="160">)"
              R"(<smartcomponent title="MessagePopup Title" x="10" y="5" w="280" h="24"/>)"
              R"(<smartcomponent title="MessagePopup Message" x="10" y="40" w="280" h="40"/>)"
              R"(<button title="MessagePopup Buttons 1" x="20" y="120" w="80" h="26"/>)"
              R"(</message-popup></components>)"),
        *mRoot, 0);
    auto* popup = dynamic_cast<MessagePopup*>(mRoot->FindChild("MessagePopup", false));
    ASSERT_NE(popup, nullptr);
    SampleLoader& loader = Build<SampleLoader>(
        R"(<sampleloader param="1" x="0" y="0" w="40" h="20" max-duration="500"></sampleloader>)");
    loader.InitAfterAllGUILoaded();
    popup->setVisible(false);
    EXPECT_FALSE(Checked(loader, WriteWav(mBank / "long.wav", 8000, 8000)));
    ASSERT_NE(popup->GetMessagePart(), nullptr);
    EXPECT_EQ(popup->GetMessagePart()->GetText(), "Sample is longer than 0 seconds ");
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(SampleLoaderTest, FilesThatCannotBeCheckedAreRefusedWithoutImport)
{
    const std::string opening = "An error happened while opening the sample. ";
    const fs::path garbage = mBank / "garbage.wav";
    std::ofstream(garbage) << "this is no sound file at all, only text";
    const fs::path empty = mBank / "empty.wav";
    WriteWav(empty, 0, 8000);
    const fs::path truncated = mBank / "truncated.wav";
    {
        // Only the first bytes of a real file: the header promises data that is not there.
        const std::string whole = WriteWav(mBank / "whole.wav", 8000, 8000);
        std::ifstream in(whole, std::ios::binary);
        std::vector<char> head(30);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(truncated, std::ios::binary)
            .write(head.data(), static_cast<std::streamsize>(head.size()));
    }
    const fs::path huge = mBank / "huge.wav";
    {
        std::ofstream(huge) << "RIFF";
        fs::resize_file(huge, SampleFileProbe::kMaxFileBytes + 1); // sparse: costs no disk
    }
    const struct
    {
        std::string path;
        bool started; // the worker opened it
    } cases[] = {
        {garbage.string(), true},
        {empty.string(), true},
        {truncated.string(), true},
        {huge.string(), true},
        {(mBank / "missing.wav").string(), false},
        {mBank.string(), false},
        {"", false},
    };
    SampleLoader& loader = Loader();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(loader.LoadSampleFile(c.path), c.started);
        EXPECT_TRUE(
            DeclarativeUI::Testing::PumpMessagesUntil([&] { return loader.GetPendingChecks() == 0; }));
        EXPECT_EQ(loader.GetLastFailureMessage().rfind(opening, 0), 0u) << loader.GetLastFailureMessage();
    }
    EXPECT_TRUE(mManager.mWrites.empty());
    EXPECT_EQ(mLoadedCount, 0);
}

TEST_F(SampleLoaderTest, FilesOutsideTheSampleFoldersAreCheckedAndImported)
{
    // A user's file lies anywhere: the check reads it and the limits decide.
    const std::string outside = WriteWav(mOutside / "elsewhere.wav", 8000, 8000);
    const std::string escaping =
        (mBank / ".." / ".." / ".." / "sample-loader-outside" / "elsewhere.wav").string();
    const std::string fifo = (mOutside / "pipe.wav").string();
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    SampleLoader& loader = Loader(R"(max-duration="1000")");
    for (const std::string& path : {outside, escaping})
    {
        SCOPED_TRACE(path);
        mManager.mPaths.clear();
        EXPECT_TRUE(Checked(loader, path));
        EXPECT_EQ(mManager.mPaths[kSampleId], path);
        EXPECT_EQ(loader.GetLastFailureMessage(), "");
    }
    EXPECT_FALSE(Checked(loader, WriteWav(mOutside / "long.wav", 8008, 8000)));
    EXPECT_EQ(loader.GetLastFailureMessage(), "Sample is longer than 1 seconds ");
    // A pipe would hold the check forever: it is refused without being opened.
    EXPECT_FALSE(loader.LoadSampleFile(fifo));
    EXPECT_EQ(
        loader.GetLastFailureMessage(),
        "An error happened while opening the sample. The file does not exist or is not a regular file.");
    EXPECT_EQ(mManager.mWrites.size(), 2u);
}

TEST_F(SampleLoaderTest, ImportsAnnounceNamesOnlyWhenTheyTookPlace)
{
    const std::string path = WriteWav(mBank / "kick.drum.wav", 400, 8000, Shape::kImpulse);
    SampleLoader& loader = Loader(R"(max-duration="1")", true);
    ASSERT_EQ(loader.GetShortNameParamId(), kShortNameId);

    loader.ApplySampleFile(path); // FileSelected: no length check
    EXPECT_EQ(mManager.mPaths[kSampleId], path);
    EXPECT_EQ(mNames, std::vector<std::string>{"kick.drum.wav"});
    EXPECT_EQ(mStems, std::vector<std::string>{"kick.drum"});
    EXPECT_EQ(mLoadedCount, 1);
    EXPECT_EQ(loader.GetErrorText(), "");
    EXPECT_EQ(mModel.Text(kShortNameId), std::string("kick.drum") + std::string(kShortNameBytes - 9, '\0'));

    mManager.mNextCode = 6; // the file went missing
    loader.ApplySampleFile(path);
    EXPECT_EQ(mLoadedCount, 1) << "a failed import announces nothing";
    EXPECT_EQ(loader.GetErrorText(), "Error");

    mManager.mNextCode = 0;
    loader.ApplySampleFile({}); // FileDeleted
    EXPECT_EQ(mLoadedCount, 2);
    EXPECT_EQ(mNames.back(), "");
    EXPECT_EQ(mStems.back(), "");
    EXPECT_EQ(loader.GetErrorText(), "");
}

TEST_F(SampleLoaderTest, TheResolvedSampleNamesTheShortNameFoundOrNot)
{
    // After a preset load the manager reports each sample: the short name
    // follows the record, also when its file is missing.
    SampleLoader& loader = Loader({}, true);
    const auto padded = [](const std::string& name)
    { return name + std::string(kShortNameBytes - name.size(), '\0'); };
    const struct
    {
        std::int32_t id;
        std::int32_t code;
        std::string path;
        std::string shortName;
        const char* error;
    } cases[] = {
        {kSampleId, 0, (mBank / "snare.wav").string(), padded("snare"), ""},
        {kSampleId, 6, (mBank / "gone.drum.wav").string(), padded("gone.drum"), "Error"},
        {kOtherSampleId, 0, (mBank / "other.wav").string(), padded("gone.drum"), "Error"},
        {kSampleId, 9, "", padded(""), ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        mManager.NotifyStatus(c.id, c.code, c.path);
        EXPECT_EQ(mModel.Text(kShortNameId), c.shortName);
        EXPECT_EQ(loader.GetErrorText(), c.error);
    }
}

TEST_F(SampleLoaderTest, ClearingComparesWholePathComponents)
{
    const std::string kick = (mBank / "a.wav").string();
    const std::string bank = mBank.string();
    const struct
    {
        std::string given;
        bool folder;
        bool clears;
    } cases[] = {
        {kick, false, true},
        {bank, false, true}, // the bank that holds it went
        {bank + " 2", false, false},
        {kick + ".bak", false, false},
        {(mSamples / "User" / "Kick 2" / "a.wav").string(), false, false},
        {"", false, false},
        {bank, true, true},
        {bank + "/", true, true},
        {(mSamples / "User" / "Other").string(), true, false},
        {(mSamples / "User" / "Kick" / "." / "a.wav").string(), false, true},
    };
    SampleLoader& loader = Loader();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given + (c.folder ? " (folder)" : ""));
        mManager.mPaths[kSampleId] = kick;
        mLoadedCount = 0;
        loader.ClearIfMatch(c.given, false, c.folder);
        EXPECT_EQ(mManager.mPaths[kSampleId].empty(), c.clears);
        EXPECT_EQ(mLoadedCount, c.clears ? 1 : 0);
    }
    // A record relative to a root whose file went with its bank: the root is
    // not known, so the given path matches by the components the record names.
    const struct
    {
        std::string given;
        bool folder;
        bool clears;
    } gone[] = {
        {kick, false, true},
        {bank, false, true},
        {bank, true, true},
        {bank + " 2", true, false},
        {(mOutside / "Snare").string(), true, false},
        {(mOutside / "Kick 2" / "a.wav").string(), false, false},
    };
    for (const auto& c : gone)
    {
        SCOPED_TRACE(c.given + (c.folder ? " (folder, record gone)" : " (record gone)"));
        mManager.mPaths[kSampleId] = "User/Kick/a.wav";
        loader.ClearIfMatch(c.given, false, c.folder);
        EXPECT_EQ(mManager.mPaths[kSampleId].empty(), c.clears);
    }
    // A parameter holding no sample matches nothing: no import step, no signal.
    mManager.mPaths.clear();
    mManager.mWrites.clear();
    loader.ClearIfMatch(bank, true, false);
    EXPECT_TRUE(mManager.mWrites.empty());
    // Every sample parameter is tested by "Any".
    mManager.mPaths[kSampleId] = kick;
    mManager.mPaths[kOtherSampleId] = (mSamples / "User" / "Snare" / "s.wav").string();
    loader.ClearIfMatch(bank, true, true);
    EXPECT_TRUE(mManager.mPaths[kSampleId].empty());
    EXPECT_FALSE(mManager.mPaths[kOtherSampleId].empty());
}

TEST_F(SampleLoaderTest, ManagerChangesNeverThrowIntoTheManager)
{
    SampleLoader& loader = Loader();
    RecordingSamples other(mSamples.string());
    mManager.NotifyReplaced(&other);
    EXPECT_EQ(loader.GetSamplesManager(), &other);
    loader.ApplySampleFile(WriteWav(mBank / "a.wav", 100, 8000));
    EXPECT_EQ(other.mWrites.size(), 1u);
    EXPECT_NO_THROW(other.NotifyReplaced(nullptr));
    EXPECT_EQ(loader.GetSamplesManager(), nullptr);
    loader.ApplySampleFile((mBank / "a.wav").string()); // no manager: nothing happens
    EXPECT_FALSE(loader.LoadSampleFile((mBank / "a.wav").string()));
    EXPECT_EQ(other.mWrites.size(), 1u);
}

TEST_F(SampleLoaderTest, AManagerIsMadeOnlyWhenASampleViewAsksForIt)
{
    // The plug-in makes a manager for a GUI whose actions declare none: only
    // once, and only when a widget that shows samples is built.
    mRegistry.SetSamplesManager(nullptr);
    EXPECT_NE(ErrorOf([&] { Loader(); })
                  .find("[SAMPLE LOADER] Unable to find samples manager"
                        "(Quenmar::JuceQuenmarLib::ISampleLoader::ISampleLoader:26)"),
              std::string::npos);
    int made = 0;
    mRegistry.SetSamplesManagerProvider(
        [&]() -> ISamplesManager*
        {
            ++made;
            return &mManager;
        });
    Build<DeclarativeUI::SmartComponent>(R"(<smartcomponent x="0" y="0" w="10" h="10"/>)");
    EXPECT_EQ(made, 0);
    SampleLoader& first = Loader();
    SampleLoader& second = Loader();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first.GetSamplesManager(), &mManager);
    EXPECT_EQ(second.GetSamplesManager(), &mManager);
    mRegistry.SetSamplesManagerProvider({});
}

TEST(SampleLoaderTextTest, NamesDurationsAndMessages)
{
    using namespace SampleLoaderText;
    const struct
    {
        const char* path;
        const char* name;
        const char* stem;
    } names[] = {
        {"/a/b/kick.drum.wav", "kick.drum.wav", "kick.drum"},
        {"C:\\a\\kick.drum.wav", "kick.drum.wav", "kick.drum"},
        {"/a/b.c/kick", "kick", "kick"},
        {"/a/Kick/", "Kick", "Kick"},
        {"", "", ""},
    };
    for (const auto& n : names)
    {
        EXPECT_EQ(FileNameOf(n.path), n.name) << n.path;
        EXPECT_EQ(StemOf(n.path), n.stem) << n.path;
    }
    EXPECT_EQ(DurationMs(44100, 44100), 1000u);
    EXPECT_EQ(DurationMs(44099, 44100), 999u);
    EXPECT_EQ(DurationMs(18446744073709551ull, 1), 18446744073709551000ull);
    EXPECT_EQ(DurationMs(18446744073709552ull, 1000000), kEndlessMs);
    EXPECT_EQ(ShorterMessage(2000), "Sample is shorter than 2 seconds ");
    EXPECT_EQ(LongerMessage(999), "Sample is longer than 0 seconds ");
    EXPECT_TRUE(PathsOverlap("/s/Kick", "/s/Kick/a.wav"));
    EXPECT_TRUE(PathsOverlap("\\s\\Kick\\a.wav", "/s/Kick/a.wav"));
    EXPECT_FALSE(PathsOverlap("/s/Kick", "/s/Kick 2/a.wav"));
    EXPECT_FALSE(PathsOverlap("", "/s/Kick"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
