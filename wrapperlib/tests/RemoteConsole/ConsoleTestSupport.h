#pragma once

#include "ipc/IPCClient.h"
#include "ipc/MessageFormat.h"
#include "ipc/tests/SocketFolder.h"
#include "log/CLog.h"
#include "wrapperlib/src/Remote/Console/CommandConsole.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace Quenmar::WrapperLib::Testing
{

/// A component of a fake editor: notes the events it receives, in order.
class FakeComponent : public IConsoleComponent
{
public:
    explicit FakeComponent(std::string name, std::vector<std::string>* events)
        : mName(std::move(name)), mEvents(events)
    {
    }
    std::string GetName() override { return mGone ? std::string() : mName; }
    void MouseDown() override { Note("down"); }
    void MouseUp() override
    {
        Note("up");
        // The real adapter holds its component weakly: one the release took away has no name.
        mGone = mGoesOnRelease;
    }
    void SetForcedHover(bool forced) override
    {
        mHovered = forced;
        Note(forced ? "hover on" : "hover off");
    }
    bool IsTextBox() override { return mTextBox; }
    void SetText(const std::string& text) override { Note("text " + text); }
    bool IsFilledList() override { return mFilled; }
    std::vector<std::shared_ptr<IConsoleComponent>> GetItems() override { return mItems; }
    std::shared_ptr<IConsoleComponent> GetFirstChild() override { return mChild; }
    bool IsPlaylistsMenu() override { return mPlaylists; }
    void SelectPlaylist(int index) override { Note("playlist " + std::to_string(index)); }

    std::string mName;
    std::vector<std::string>* mEvents;
    bool mHovered = false;
    bool mGoesOnRelease = false; ///< a page button whose click rebuilds the editor
    bool mGone = false;
    bool mTextBox = false;
    bool mFilled = false;
    bool mPlaylists = false;
    std::vector<std::shared_ptr<IConsoleComponent>> mItems;
    std::shared_ptr<IConsoleComponent> mChild;

private:
    void Note(const std::string& what) { mEvents->push_back(mName + " " + what); }
};

/// Stands for the instance: a few parameters of each kind, a recording MIDI
/// sink and a performance manager that notes what it was asked.
class FakeTarget : public IConsoleTarget
{
public:
    FakeTarget()
    {
        ConsoleParameter cutoff;
        cutoff.mId = 1;
        cutoff.mMinimum = 20.0f;
        cutoff.mMaximum = 20020.0f;
        cutoff.mToNormalized = [](float mapped) { return (mapped - 20.0f) / 20000.0f; };
        cutoff.mToMapped = [](float normalized) { return 20.0f + normalized * 20000.0f; };
        mParameters[{0, "Cutoff"}] = cutoff;
        ConsoleParameter mode;
        mode.mId = 2;
        mode.mDiscrete = true;
        mode.mValueNames = {"a", "b", "c", "d"};
        mParameters[{0, "Mode"}] = mode;
        ConsoleParameter single;
        single.mId = 3;
        single.mDiscrete = true;
        single.mValueNames = {"only"};
        mParameters[{0, "Single"}] = single;
        ConsoleParameter blob;
        blob.mId = 4;
        blob.mIsFloat = false;
        blob.mDataSize = 8;
        mParameters[{0, "Blob"}] = blob;
        ConsoleParameter partCutoff = cutoff;
        partCutoff.mId = 1000001;
        mParameters[{1, "Cutoff"}] = partCutoff;
        ConsoleParameter slotCutoff = cutoff;
        slotCutoff.mId = 2000001;
        mParameters[{0, "_Slot2_Cutoff"}] = slotCutoff;
    }

    std::optional<ConsoleParameter> FindParameter(int part, const std::string& name) override
    {
        const auto found = mParameters.find({part, name});
        return found == mParameters.end() ? std::nullopt : std::optional<ConsoleParameter>(found->second);
    }
    std::vector<std::string> GetParameterNames(int part) override
    {
        ++mNameQueries;
        std::vector<std::string> names;
        for (const auto& [key, parameter] : mParameters)
            if (key.first == part)
                names.push_back(key.second);
        names.push_back("cutoff2");
        names.push_back("CUTE");
        return names;
    }
    float GetNormalized(uint32_t id) override { return mValues[id]; }
    void SetNormalized(uint32_t id, float normalized) override { mValues[id] = normalized; }
    std::string GetData(uint32_t id) override { return mData[id]; }
    void SetData(uint32_t id, const std::string& bytes) override { mData[id] = bytes; }
    bool HasStandaloneHost() override { return mStandalone; }
    void SendMidi(const std::vector<uint8_t>& message) override { mMidi.push_back(message); }
    std::bitset<kNoteCount> GetSoundingNotes() override { return mSounding; }
    bool HasPerformanceManager() override { return mHasPerf; }
    void StartPerfRecording(const std::string& name) override { mPerfCalls.push_back("start " + name); }
    void StopPerfRecording() override { mPerfCalls.push_back("stop"); }
    bool DumpPerf(const std::string& path, const PerfDumpOptions& options) override
    {
        mDumpPath = path;
        mDumpOptions = options;
        mPerfCalls.push_back("dump");
        return mDumpSucceeds;
    }
    void CleanNamedDataPoints() override { mPerfCalls.push_back("clean"); }
    std::optional<float> GetNamedDataPoint(const std::string& name) override
    {
        return name == "load" ? std::optional<float>(0.25f) : std::nullopt;
    }
    std::vector<std::string> GetDataFolders() override { return {mDataFolder}; }
    bool HasPresetManager() override { return mHasPresets; }
    void WriteCurrentPreset(const std::string& path) override { mFileCalls.push_back("write " + path); }
    std::optional<std::string> GetPlaylistExtension() override { return std::string(".qplst"); }
    /// Ends at once unless imports are held; then the test ends them.
    bool ImportPlaylist(const std::string& path, std::function<void(bool)> done) override
    {
        mFileCalls.push_back("playlist " + path);
        if (!mImportStarts)
            return false;
        if (mHoldImports)
            mHeldImports.push_back(std::move(done));
        else
            done(true);
        return true;
    }
    std::size_t ImportSysex(const std::string& path) override
    {
        mFileCalls.push_back("sysex " + path);
        return 2;
    }
    bool ImportArchive(const std::string& path) override
    {
        mFileCalls.push_back("archive " + path);
        return path.find("bad") == std::string::npos;
    }
    bool ExportBank(const std::string& bank, const std::string& path, std::string& message) override
    {
        mFileCalls.push_back("export " + bank + " " + path);
        message = "disk full";
        return bank != "Full";
    }

    // ---- Presets ----
    ConsolePreset GetCurrentPreset() override { return mCurrent; }
    std::vector<ConsolePreset> GetPartPresets() override { return mParts; }
    void SaveCurrentPresetAs(const std::string& bank, const std::string& name) override
    {
        mPresetCalls.push_back("save as " + bank + "/" + name);
    }
    bool IsLoadingPreset() override { return mLoading; }
    bool HasPresetBrowser() override { return mHasBrowser; }
    std::size_t GetResultRowCount() override { return mRows.size(); }
    int GetCurrentResultRow() override { return mCurrentRow; }
    bool LoadResultRow(std::size_t row) override
    {
        mPresetCalls.push_back("row " + std::to_string(row));
        if (mRows[row] == "broken")
            return false;
        mCurrentRow = static_cast<int>(row);
        return true;
    }
    std::string GetBrowserPresetName() override { return mRows.at(static_cast<std::size_t>(mCurrentRow)); }
    int GetInstrumentIdFromName(const std::string& name) override
    {
        return name == "Tarvex" ? 5 : name == "Corvane" ? 60 : 0;
    }
    int GetInstrumentIdFromDisplayName(const std::string& name) override
    {
        return name == "Tarvex V3" ? 5 : 0;
    }
    std::string GetInstrumentDisplayName(int id) override { return id == 5 ? "Tarvex V3" : "Corvane V1"; }
    std::vector<std::string> GetBrowsedInstruments() override { return {"5", "60"}; }
    bool BankExists(const std::string& bank) override { return bank == "Factory" || bank == "Mine"; }
    bool PresetExists(const std::string& preset) override { return preset == "Saw" || preset == "Pad"; }
    std::vector<ConsolePresetFile> FindPresetFiles(const std::string& preset, const std::string& bank,
                                                   int instrument) override
    {
        mPresetCalls.push_back("find " + preset + "/" + bank + "/" + std::to_string(instrument));
        std::vector<ConsolePresetFile> found;
        for (const auto& [file, id] : mFiles)
            if (file.find("/" + preset + ".") != std::string::npos &&
                (bank.empty() || file.find("/" + bank + "/") != std::string::npos) &&
                (instrument == 0 || instrument == id))
                found.push_back({file, id});
        return found;
    }
    bool LoadPresetFromPath(int part, const std::string& path) override
    {
        mPresetCalls.push_back("load " + std::to_string(part) + " " + path);
        return path.find("locked") == std::string::npos;
    }
    std::vector<std::string> CompletePresetNames(const std::string& word, const std::string& bank,
                                                 int instrument) override
    {
        mPresetCalls.push_back("names " + word + "/" + bank + "/" + std::to_string(instrument));
        return {"Pad", "Saw"};
    }
    std::vector<std::string> CompleteBankNames(const std::string& word, const std::string& preset,
                                               int instrument) override
    {
        mPresetCalls.push_back("banks " + word + "/" + preset + "/" + std::to_string(instrument));
        return {"Factory"};
    }
    std::vector<std::string> CompleteInstrumentNames(const std::string& word, const std::string& preset,
                                                     const std::string& bank) override
    {
        mPresetCalls.push_back("instruments " + word + "/" + preset + "/" + bank);
        return {"Tarvex"};
    }
    std::vector<ConsolePreset> FindPresets(const std::string& bank, int kind, int instrument) override
    {
        mPresetCalls.push_back("presets " + bank + "/" + std::to_string(kind) + "/" +
                               std::to_string(instrument));
        if (instrument != 5)
            return {};
        std::vector<ConsolePreset> presets;
        if (kind != 1)
            presets.push_back({"Saw", "Factory"});
        if (kind != 0)
            presets.push_back({"Pad", "Mine"});
        return presets;
    }
    void SaveCurrentPreset() override { mPresetCalls.push_back("save"); }
    void DeleteBank(const std::string& bank) override { mPresetCalls.push_back("delete " + bank); }
    bool HasSlotManager() override { return mHasSlots; }
    std::optional<PresetTransition> GetEngineCacheTransition() override { return mCache; }
    void SetPresetTransition(const PresetTransition& transition) override { mTransition = transition; }

    // ---- Macros: __Macro1 drives the parts' macros, which drive a cutoff each ----
    std::vector<std::string> GetMappedParameterNames() override
    {
        std::vector<std::string> names;
        for (const auto& [id, name] : mNames)
            names.push_back(name);
        std::reverse(names.begin(), names.end()); // no order promised
        return names;
    }
    std::optional<uint32_t> FindOwnInstrumentParameter(const std::string& name) override
    {
        for (const auto& [id, known] : mNames)
            if (known == name && id < 1000000)
                return id;
        return std::nullopt;
    }
    std::optional<uint32_t> FindSlotPrefixedParameter(int slot, const std::string& name) override
    {
        const auto found = mSlotParameters.find({slot, name});
        return found == mSlotParameters.end() ? std::nullopt : std::optional<uint32_t>(found->second);
    }
    std::string GetParameterDisplayName(uint32_t id) override { return mNames[id]; }
    std::vector<uint32_t> GetMappingTargets(uint32_t id) override { return mMappings[id]; }

    // ---- Editor ----
    bool HasUIBuilder() override { return mHasBuilder; }
    std::shared_ptr<IConsoleComponent> FindComponent(const std::string& name) override
    {
        const auto found = mComponents.find(name);
        return mHasBuilder && found != mComponents.end() ? found->second : nullptr;
    }
    std::optional<bool> GetShowRepaintZones() override
    {
        return mHasRootView ? std::optional<bool>(mZones) : std::nullopt;
    }
    void SetShowRepaintZones(bool on) override { mZones = on; }
    void RepaintEditor() override { ++mFullRepaints; }
    SignalOutcome SendSignal(const std::string& slot, const std::string& component,
                             std::string& registryError) override
    {
        registryError.clear();
        if (component == "Ghost")
        {
            registryError = "Unknown object Ghost";
            return SignalOutcome::kNotFound;
        }
        if (!mComponents.count(component))
            return SignalOutcome::kNotFound;
        if (slot != "Refresh")
            return SignalOutcome::kNotConnectable;
        mEvents.push_back(component + " slot " + slot);
        return SignalOutcome::kSent;
    }

    ConsolePreset mCurrent{"Classic Road", "Factory"};
    std::vector<ConsolePreset> mParts;
    bool mLoading = false;
    bool mHasBrowser = true;
    std::vector<std::string> mRows{"Saw", "Pad", "broken", "Bass"};
    int mCurrentRow = 0;
    std::vector<std::pair<std::string, int>> mFiles{{"/p/Factory/Saw.cvn", 5},
                                                    {"/p/Mine/Saw.cvn", 5},
                                                    {"/p/Factory/Pad.cvn", 5},
                                                    {"/p/Host/Multi.cvn", 60},
                                                    {"/p/Mine/locked.cvn", 5}};
    std::vector<std::string> mPresetCalls;
    bool mHasSlots = true;
    std::optional<PresetTransition> mCache;
    PresetTransition mTransition{-1, true};
    std::map<uint32_t, std::string> mNames{{10, "__Macro1"},
                                           {1000010, "_Slot1___Macro1"},
                                           {2000010, "_Slot2___Macro1"},
                                           {1000001, "_Slot1_Cutoff"},
                                           {2000002, "_Slot2_Brightness"}};
    std::map<uint32_t, std::vector<uint32_t>> mMappings{
        {10, {1000010, 2000010}}, {1000010, {1000001}}, {2000010, {2000002}}};
    bool mHasBuilder = true;
    bool mHasRootView = true;
    bool mZones = false;
    int mFullRepaints = 0;
    std::map<std::string, std::shared_ptr<FakeComponent>> mComponents;
    std::vector<std::string> mEvents;

    std::map<std::pair<int, std::string>, ConsoleParameter> mParameters;
    /// "_SlotN_" names as the instrument in slot N knows them.
    std::map<std::pair<int, std::string>, uint32_t> mSlotParameters;
    std::map<uint32_t, float> mValues;
    std::map<uint32_t, std::string> mData;
    bool mStandalone = true;
    std::vector<std::vector<uint8_t>> mMidi;
    std::bitset<kNoteCount> mSounding;
    bool mHasPerf = true;
    std::vector<std::string> mPerfCalls;
    std::string mDumpPath;
    PerfDumpOptions mDumpOptions;
    bool mDumpSucceeds = true;
    std::string mDataFolder;
    int mNameQueries = 0;
    bool mHasPresets = true;
    std::vector<std::string> mFileCalls;
    bool mImportStarts = true;
    bool mHoldImports = false;
    std::vector<std::function<void(bool)>> mHeldImports;
};

/// A message thread of the test's own: runs posted tasks in order; can be
/// held (tasks wait) to play a message thread that is busy elsewhere.
class FakeMessageThread
{
public:
    FakeMessageThread() : mThread([this] { Run(); }) {}
    ~FakeMessageThread()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStop = true;
            mHeld = false;
        }
        mWake.notify_all();
        mThread.join();
    }
    CommandConsole::PostToMessageThread Poster()
    {
        return [this](std::function<void()> task)
        {
            {
                std::lock_guard<std::mutex> lock(mMutex);
                mTasks.push_back(std::move(task));
                ++mPosted;
            }
            mWake.notify_all();
            return true;
        };
    }
    void Hold(bool held)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mHeld = held;
        }
        mWake.notify_all();
    }
    int Posted()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mPosted;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;)
        {
            mWake.wait(lock, [this] { return mStop || (!mHeld && !mTasks.empty()); });
            if (mTasks.empty() && mStop)
                return;
            std::function<void()> task = std::move(mTasks.front());
            mTasks.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }
    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<std::function<void()>> mTasks;
    bool mHeld = false;
    bool mStop = false;
    int mPosted = 0;
    std::thread mThread;
};

class RemoteConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mTarget.mDataFolder = mFolder.File("data");
        std::filesystem::create_directories(mTarget.mDataFolder);
    }

    std::unique_ptr<CommandConsole> MakeConsole(CommandConsole::PostToMessageThread post)
    {
        return std::make_unique<CommandConsole>(
            &mTarget, std::make_unique<IPC::IPCServer>("test.control", mPath), std::move(post));
    }

    CommandConsole* MakeConsoleOnce()
    {
        if (!mConsole)
            mConsole = MakeConsole(mThread.Poster());
        return mConsole.get();
    }

    /// The reply to a line sent over the socket.
    std::string Ask(const std::string& line)
    {
        if (!mConsole)
            mConsole = MakeConsole(mThread.Poster());
        std::string reply;
        const IPC::IPCErrorCode sent = mClient.Request(line);
        EXPECT_EQ(sent, IPC::IPCErrorCode::kSuccess) << line;
        const IPC::IPCErrorCode received = mClient.GetReply(reply);
        EXPECT_EQ(received, IPC::IPCErrorCode::kSuccess) << line;
        return reply;
    }

    SocketFolder mFolder;
    std::string mPath = mFolder.Socket("Quenmar.test.control");
    FakeTarget mTarget;
    FakeMessageThread mThread;
    IPC::IPCClient mClient = IPC::IPCClient::AtPath("cli", mPath, {}, 5000);
    std::unique_ptr<CommandConsole> mConsole;
};

struct ReplyCase
{
    std::string mLine;
    std::string mReply;
};

/// The console's reply as a client reads it: the message format drops the
/// line feed that ends a body.
inline std::string OverTheSocket(const std::string& reply)
{
    if (!reply.empty() && reply.back() == '\n')
        return reply.substr(0, reply.size() - 1);
    return reply;
}

/// Each line's reply as the console makes it, and as a client reads it over
/// the socket.
inline void ExpectReplies(CommandConsole& console, const std::function<std::string(const std::string&)>& ask,
                          const std::vector<ReplyCase>& cases)
{
    for (const ReplyCase& c : cases)
    {
        EXPECT_EQ(ask(c.mLine), OverTheSocket(c.mReply)) << "over the socket, line: " << c.mLine;
        EXPECT_EQ(console.ExecuteCommandLine(c.mLine), c.mReply) << "line: " << c.mLine;
    }
}

} // namespace Quenmar::WrapperLib::Testing
