#include "wrapperlib/tests/RemoteConsole/ConsoleTestSupport.h"

#include "basictools/tests/LocaleTestSupport.h"

#include <chrono>
#include <future>

namespace Quenmar::WrapperLib
{
namespace
{
using namespace Testing;

TEST_F(RemoteConsoleTest, CoreParsingAndDispatch)
{
    if (!mConsole)
        mConsole = MakeConsole(mThread.Poster());
    ExpectReplies(
        *mConsole, [this](const std::string& line) { return Ask(line); },
        {
            {"", "Error: empty command"},
            {"   ", "Error: command '' not found. Type 'help' for a list of commands."},
            {"HELP", "Error: command 'HELP' not found. Type 'help' for a list of commands."},
            {"help \\x", "Error: can't parse command: unknown escape sequence"},
            {"help \\", "Error: can't parse command: cannot end with escape"},
            {"help cc", "cc channel number value [number value ...] :\n    send one or more MIDI CCs on a "
                        "channel.\n    channel: 0..15, number: 0..127, value: 0..127\n    This command "
                        "accepts as many pairs number/value as you want.\n    Ex: cc 0 64 127 // activate "
                        "Sustain\n    Ex: cc 0 74 64 71 0 // sets cc 74 to 64 and cc 71 to 0.\n    Ex: cc 1 "
                        "74 64 71 0 // same thing on channel 1\n"},
            {"help nope", "Error: command 'nope' not found. Type 'help' for a list of commands."},
            {"HE --complete 0", "help"},
            {"--complete 0",
             "cc\nclick\ndebug_repaint\ndeletebank\nexport\nget\nget1\nget2\nget_preset\nget_preset1\n"
             "get_preset2\nhelp\nimport\nis_loading_preset\nlist\nlist_presets\nload\nload1\nload2\nlogs\n"
             "midi\nmouse\nnext\nnote\nnoteplayed\nperf\nprev\nsave\nsaveas\nsaveto\nset\nset1\nset2\n"
             "show_macro\nsignal\nsmooth_preset_transition"},
            {"help no --complete 1", "note\nnoteplayed"},
            {"set Cut --complete", "Error: internal autocompletion error."},
            {"set Cut --complete x", "Error: internal autocompletion error."},
            {"set Cut --complete -1", "Error: internal autocompletion error."},
            {"set Cut --complete 4", "Error: internal autocompletion error."},
            {"nope x --complete 1", ""},
            {"midi x --complete 1", ""},
        });
}

TEST_F(RemoteConsoleTest, HelpListsEveryCommandInOrder)
{
    const std::string listing = Ask("help");
    EXPECT_EQ(Ask("help \"\""), listing);
    ASSERT_EQ(listing.rfind("Available commands: (type 'help <command>' for more info)\n    cc channel", 0),
              0u);
    std::size_t helpLines = 0;
    for (std::size_t at = listing.find("\n        "); at != std::string::npos;
         at = listing.find("\n        ", at + 1))
        ++helpLines;
    EXPECT_EQ(helpLines, 36u) << "one help line per command";
    std::size_t previous = 0;
    for (const char* usage : {"cc channel",
                              "click comp_name",
                              "debug_repaint [0|1]",
                              "deletebank bank",
                              "export bank_name",
                              "get param",
                              "get1 param",
                              "get2 param",
                              "get_preset:",
                              "get_preset1:",
                              "get_preset2:",
                              "help [command]",
                              "import path_to_file",
                              "is_loading_preset:",
                              "list [factory_only]:",
                              "list_presets [factory",
                              "load preset",
                              "load1 preset",
                              "load2 preset",
                              "logs category",
                              "midi message",
                              "mouse up|down",
                              "next :",
                              "note on|off",
                              "noteplayed :",
                              "perf start",
                              "prev :",
                              "save :",
                              "saveas bank",
                              "saveto filepath",
                              "set param",
                              "set1 param",
                              "set2 param",
                              "show_macro [param_name]",
                              "signal slot_name",
                              "smooth_preset_transition on|off:"})
    {
        const std::size_t at = listing.find(std::string("\n    ") + usage);
        if (std::string(usage) == "cc channel")
            continue;
        ASSERT_NE(at, std::string::npos) << usage;
        EXPECT_GT(at, previous) << usage;
        previous = at;
    }
}

TEST_F(RemoteConsoleTest, ParameterCommands)
{
    mTarget.mValues[2] = 2.0f / 3.0f;
    if (!mConsole)
        mConsole = MakeConsole(mThread.Poster());
    ExpectReplies(
        *mConsole, [this](const std::string& line) { return Ask(line); },
        {
            {"set Cutoff 0.5n", "\"Cutoff\" -> 0.500000n"},
            {"set Cutoff 10020", "\"Cutoff\" -> 10020.000000 (0.500000n)\n"},
            {"set Cutoff 0.5n Mode 2", "\"Cutoff\" -> 0.500000n\"Mode\" -> 2.000000 (0.666667n)\n"},
            {"set Cutoff", "Error: incorrect number of arguments in command 'set'.\nusage: set param value "
                           "[param value ...] :"},
            {"set Cutoff 1 Mode", "Error: incorrect number of arguments in command 'set'.\nusage: set "
                                  "param value [param value ...] :"},
            {"set Cutoff 1.5n", "Error: bad normalized value for param Cutoff: 1.5n\n"},
            {"set Cutoff abc", "Error: incorrect value for param Cutoff: abc\n"},
            {"set Cutoff 1e999", "Error: incorrect value for param Cutoff: 1e999\n"},
            // Read as strtof reads: an underflow is 0, "0x" without digits is the 0 before it, and a
            // second sign is no number.
            {"set Cutoff 1e-50n", "\"Cutoff\" -> 0.000000n"},
            {"set Cutoff 0x-1n", "\"Cutoff\" -> 0.000000n"},
            {"set Cutoff 0x.8n", "\"Cutoff\" -> 0.500000n"},
            {"set Cutoff +-1n", "Error: incorrect value for param Cutoff: +-1n\n"},
            {"set Cutoff 5", "Error: bad mapped value for param Cutoff: 5.\nShould be between 20.000000 and "
                             "20020.000000.\n"},
            {"set Mode 2.9", "\"Mode\" -> 2.900000 (0.666667n)\n"},
            {"set Mode 4", "Error: bad discrete value for param Mode: 4.\nParam has 4 values.\n"},
            {"set Mode -1", "Error: bad discrete value for param Mode: -1.\nParam has 4 values.\n"},
            {"set Single 0", "\"Single\" -> 0.000000 (0.000000n)\n"},
            {"set Single 1", "Error: bad discrete value for param Single: 1.\nParam has 1 values.\n"},
            {"set Nope 1 Cutoff 0.25n", "Error: invalid parameter name: Nope\n\"Cutoff\" -> 0.250000n"},
            {"set \"\" 1", "Error: empty argument.\n"},
            {"set Blob abc", "\"Blob\" -> \"abc\"\n"},
            {"set Blob 123456789", "Error: data is too big for this parameter. Expected Data Size: 8\n"},
            {"set1 Cutoff 0.75n", "\"Cutoff\" -> 0.750000n"},
            {"set _Slot2_Cutoff 0.1n", "\"_Slot2_Cutoff\" -> 0.100000n"},
            {"get", "Error: incorrect number of arguments in command 'get'.\nusage: get param [param ...] :"},
            {"get Mode Cutoff", "Mode: 2.000000(0.666667)\nCutoff: 5020.000000(0.250000)\n"},
            {"get1 Cutoff", "Cutoff: 15020.000000(0.750000)\n"},
            {"get Nope", "Error: invalid parameter name: Nope\n"},
            {"get \"Master Volume\" Nope",
             "Error: invalid parameter name: Master Volume\nError: invalid parameter name: Nope\n"},
        });
    EXPECT_EQ(mTarget.mData[4], std::string("abc\0\0\0\0\0", 8));
    EXPECT_FLOAT_EQ(mTarget.mValues[2000001], 0.1f);
    EXPECT_FLOAT_EQ(mTarget.mValues[3], 0.0f);
}

TEST_F(RemoteConsoleTest, AMessageWithoutReplyIsExecutedAllTheSame)
{
    mConsole = MakeConsole(mThread.Poster());
    ASSERT_EQ(mClient.Send("set Cutoff 0.3n"), IPC::IPCErrorCode::kSuccess);
    EXPECT_EQ(Ask("get Cutoff"), "Cutoff: 6020.000000(0.300000)");
}

TEST_F(RemoteConsoleTest, ALineSentWithItsLineEndIsTheSameCommand)
{
    mTarget.mValues[2] = 2.0f / 3.0f;
    mConsole = MakeConsole(mThread.Poster());
    const std::string plain = Ask("get Mode");
    ASSERT_EQ(plain, "Mode: 2.000000(0.666667)");
    for (const char* line : {"get Mode\n", "get Mode\r\n", "\n\nget Mode\n", "get Mode\n\n"})
        EXPECT_EQ(Ask(line), plain) << line;
}

TEST_F(RemoteConsoleTest, ParameterCompletion)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(Ask("set Cu --complete 1"), "CUTE\nCutoff\ncutoff2");
    EXPECT_EQ(Ask("get Mo --complete 1"), "Mode");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Creating param names set.");
    EXPECT_EQ(mTarget.mNameQueries, 1) << "the names are gathered once per part";
    mTarget.mValues[1] = 0.5f;
    mTarget.mValues[2] = 1.0f / 3.0f;
    EXPECT_EQ(Ask("set Cutoff 1 --complete 2"), "Range:20.000000...20020.000000\nCurrent:10020.000000");
    EXPECT_EQ(Ask("set Mode x --complete 2"), "Range:0...3\nCurrent:1");
    EXPECT_EQ(Ask("set Blob x --complete 2"), "");
    EXPECT_EQ(Ask("set2 Zz --complete 1"), "");
}

TEST_F(RemoteConsoleTest, CompletionIgnoresTheCaseOfLettersInASingleByteLocale)
{
    // There the C library lower-cases 'I' into the dotless i (byte 0xFD).
    const Quenmar::Testing::ScopedTurkishLocale turkish;
    if (!turkish.Available())
        GTEST_SKIP() << "the tr_TR.ISO-8859-9 locale cannot be generated here";
    EXPECT_EQ(Ask("I --complete 0"), "import\nis_loading_preset");
    EXPECT_EQ(Ask("MI --complete 0"), "midi");
    EXPECT_EQ(Ask("help LI --complete 1"), "list\nlist_presets");
}

TEST_F(RemoteConsoleTest, MidiNoteAndControllerCommands)
{
    using Bytes = std::vector<uint8_t>;
    struct MidiCase
    {
        const char* mLine;
        const char* mReply;
        std::vector<Bytes> mSent;
    };
    const MidiCase cases[] = {
        {"midi 90 3c 40", "", {{0x90, 0x3C, 0x40}}},
        {"midi 903C40", "", {{0x90, 0x3C, 0x40}}},
        {"midi 9", "Error: bad midi message size (should be even): 9", {}},
        {"midi 3c", "Error: bad midi message : should start with a status byte", {}},
        {"midi f0 01 02", "Error: Unfinished SysEx: missing F7.", {}},
        {"midi f0 01 f7 c0 05", "", {{0xF0, 0x01, 0xF7}, {0xC0, 0x05}}},
        {"midi 90 3c 40 c0",
         "Error: bad midi message: length does not match status byte.",
         {{0x90, 0x3C, 0x40}}},
        {"midi zz", "Error: bad midi message: zz", {}},
        {"midi", "Error: empty midi message.", {}},
        {"note on 0 C3 100", "", {{0x90, 0x3C, 0x64}}},
        {"note on 0 60 100", "", {{0x90, 0x3C, 0x64}}},
        {"note on 1 C-2 1 G8 2", "", {{0x91, 0, 1, 0x91, 127, 2}}},
        {"note off 0 all", "", {{0xB0, 0x7B, 0x00}}},
        {"note on 0 all", "Error: can't use 'all' for note on. Only note off.", {}},
        {"note on 16 C3 1", "Error: bad channel: must be between 0 and 15.", {}},
        {"note on 0 c3 1", "Error: bad note/velo : not a number: c3", {}},
        {"note up 0 C3 1", "Error: expected 'on' or 'off' after 'note'", {}},
        {"note on 0 C3",
         "Error: incorrect number of arguments in command 'note'.\nusage:\nnote on|off channel note "
         "velo [note velo ...] :\nnote off channel all :",
         {}},
        {"cc 0 74 64 71 0", "", {{0xB0, 74, 64, 0xB0, 71, 0}}},
        {"cc 0 74 128", "Error: bad cc/value: must be between 0 and 127.", {}},
        {"cc 0 74 99999999999", "Error: bad cc/value: number too large: 99999999999", {}},
        {"cc 0 74",
         "Error: incorrect number of arguments in command 'cc'.\nusage:\ncc channel number value [number "
         "value ...] :",
         {}},
    };
    for (const MidiCase& c : cases)
    {
        mTarget.mMidi.clear();
        EXPECT_EQ(Ask(c.mLine), c.mReply) << c.mLine;
        std::vector<Bytes> joined;
        // Messages the console sends one by one; compare the runs a line produced.
        Bytes all;
        for (const Bytes& message : mTarget.mMidi)
            all.insert(all.end(), message.begin(), message.end());
        Bytes expected;
        for (const Bytes& message : c.mSent)
            expected.insert(expected.end(), message.begin(), message.end());
        EXPECT_EQ(all, expected) << c.mLine;
    }
    mTarget.mMidi.clear();
    Ask("midi f0 01 f7 c0 05");
    EXPECT_EQ(mTarget.mMidi, (std::vector<Bytes>{{0xF0, 0x01, 0xF7}, {0xC0, 0x05}}))
        << "one message at a time";

    mTarget.mStandalone = false;
    for (const char* line : {"midi 90 3c 40", "note on 0 C3 1", "cc 0 1 2", "midi", "cc"})
        EXPECT_EQ(Ask(line), "Error: midi commands only available in standalone.") << line;
}

TEST_F(RemoteConsoleTest, NotesPlayedAndMidiCompletion)
{
    EXPECT_EQ(Ask("noteplayed"), "[]");
    mTarget.mSounding.set(60).set(64);
    EXPECT_EQ(Ask("noteplayed"), "[60,64,]");
    mTarget.mSounding.reset().set(127);
    EXPECT_EQ(Ask("noteplayed"), "[127]");
    EXPECT_EQ(Ask("noteplayed x"), "Error: incorrect number of arguments in command 'note played'");
    EXPECT_EQ(Ask("cc 1 --complete 1"), "1\n10\n11\n12\n13\n14\n15");
    EXPECT_EQ(Ask("note of --complete 1"), "off");
    EXPECT_EQ(Ask("note x --complete 1"), "on\noff");
}

TEST_F(RemoteConsoleTest, LogAndPerformanceCommands)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(Ask("logs remotetest debug"), "[LOG] Category remotetest updated to debug");
    EXPECT_EQ(CLog::GetInstance().GetCategoryLevel("remotetest"), LogLevel::Debug);
    EXPECT_EQ(Ask("logs remotetest loud"), "[LOG] Category remotetest updated to loud");
    EXPECT_EQ(CLog::GetInstance().GetCategoryLevel("remotetest"), LogLevel::Error);
    testing::internal::GetCapturedStdout();
    const std::string outside = mFolder.File("outside.json");
    if (!mConsole)
        mConsole = MakeConsole(mThread.Poster());
    ExpectReplies(*mConsole, [this](const std::string& line) { return Ask(line); },
                  {
                      {"logs gui", "Error: incorrect number of arguments in command 'logs'\n"},
                      {"perf", "Error: incorrect number of arguements in command 'perf'"},
                      {"perf start", "Started recording performance statistics."},
                      {"perf stop", "Stopped recording performance statistics."},
                      {"perf clean_named_dps", ""},
                      {"perf get_named_dp_value load", "0.250000"},
                      {"perf get_named_dp_value nope", "null"},
                      {"perf jump", "Error: unknown perf command 'jump'"},
                  });
    EXPECT_EQ(Ask("perf dump"), "Dumped performance statistics to file 'perflog.json'.");
    EXPECT_EQ(mTarget.mDumpPath, std::filesystem::canonical(mTarget.mDataFolder).string() + "/perflog.json");
    EXPECT_TRUE(mTarget.mDumpOptions.mNamedDataPoints);
    EXPECT_EQ(Ask("perf dump only_named_dps"), "Dumped performance statistics to file 'only_named_dps'.");
    EXPECT_FALSE(mTarget.mDumpOptions.mAudioStatistics);
    EXPECT_FALSE(mTarget.mDumpOptions.mRenderingStatistics);
    EXPECT_TRUE(mTarget.mDumpOptions.mNamedDataPoints);
    EXPECT_EQ(Ask("perf dump x.json no_named_dps"), "Dumped performance statistics to file 'x.json'.");
    EXPECT_FALSE(mTarget.mDumpOptions.mNamedDataPoints);
    mTarget.mDumpSucceeds = false;
    EXPECT_EQ(Ask("perf dump y.json"), "Error: failed to write performance statistics to file 'y.json'.");
    mTarget.mPerfCalls.clear();
    EXPECT_EQ(Ask("perf dump " + outside), "Error: '" + outside + "' is outside the user's data folders.");
    EXPECT_EQ(Ask("perf dump ../escape.json"), "Error: '../escape.json' is outside the user's data folders.");
    EXPECT_TRUE(mTarget.mPerfCalls.empty()) << "nothing is dumped outside the data folders";
    mTarget.mHasPerf = false;
    EXPECT_EQ(Ask("perf start"), "Error: no access to perf manager.");
}

TEST_F(RemoteConsoleTest, PresetFilesStayInsideTheDataFolders)
{
    const std::string data = std::filesystem::canonical(mTarget.mDataFolder).string();
    const std::string outside = mFolder.File("elsewhere");
    std::filesystem::create_directories(outside);
    std::filesystem::create_symlink(outside, mTarget.mDataFolder + "/link");
    std::ofstream(mTarget.mDataFolder + "/patch.SYX") << "x";
    struct FileCase
    {
        std::string mLine;
        std::string mReply;
        std::string mCall; ///< what reached the instance; empty: nothing
    };
    const FileCase cases[] = {
        {"saveto mine.cvn", "", "write " + data + "/mine.cvn"},
        {"saveto " + outside + "/x.cvn", "Error: '" + outside + "/x.cvn' is outside the user's data folders.",
         ""},
        {"saveto link/x.cvn", "Error: 'link/x.cvn' is outside the user's data folders.", ""},
        {"saveto", "Error: missing argument for command 'saveto'.\nusage: saveto filepath", ""},
        {"import list.qplst", "", "playlist " + data + "/list.qplst"},
        {"import patch.SYX", "", "sysex " + data + "/patch.SYX"},
        {"import missing.syx", "Error: The Sysex file could not be converted.", ""},
        {"import bank.cvnx", "", "archive " + data + "/bank.cvnx"},
        {"import bad.cvnx", "Error: An error occured while importing bad.cvnx",
         "archive " + data + "/bad.cvnx"},
        {"import /etc/passwd.cvnx", "Error: '/etc/passwd.cvnx' is outside the user's data folders.", ""},
        {"import ../../x.cvnx", "Error: '../../x.cvnx' is outside the user's data folders.", ""},
        {"import noextension", "Error: can't import a file without extension: noextension", ""},
        {"import",
         "Error: incorrect number of arguments in command 'import'.\nusage:\nimport path_to_file :", ""},
        {"export Mine out.cvnx", "Export ok !", "export Mine " + data + "/out.cvnx"},
        {"export Full out.cvnx", "Error : Something went wrong during the export of bank Full : disk full",
         "export Full " + data + "/out.cvnx"},
        {"export Mine " + outside + "/out.cvnx",
         "Error: '" + outside + "/out.cvnx' is outside the user's data folders.", ""},
        {"export Mine",
         "Error: incorrect number of arguments in command 'export'.\nusage:\nexport bank_name "
         "path_to_file :",
         ""},
    };
    for (const FileCase& c : cases)
    {
        mTarget.mFileCalls.clear();
        EXPECT_EQ(Ask(c.mLine), c.mReply) << c.mLine;
        EXPECT_EQ(mTarget.mFileCalls,
                  c.mCall.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.mCall})
            << c.mLine;
    }
    mTarget.mHasPresets = false;
    EXPECT_EQ(Ask("import bank.cvnx"), "Error: no preset manager");
    EXPECT_EQ(Ask("export Mine out.cvnx"), "Error: no preset manager");
}

/// A playlist import ends on a worker: the reply waits for its end while the
/// message thread goes on; an import that cannot start, or that fails, says so.
TEST_F(RemoteConsoleTest, APlaylistImportIsAnsweredWhenItEnds)
{
    const auto onMessageThread = [this](std::function<void()> task)
    {
        std::promise<void> ran;
        mThread.Poster()(
            [&]
            {
                task();
                ran.set_value();
            });
        ran.get_future().wait();
    };
    const auto heldImports = [&]
    {
        std::size_t count = 0;
        onMessageThread([&] { count = mTarget.mHeldImports.size(); });
        return count;
    };
    mTarget.mHoldImports = true;
    MakeConsoleOnce();
    for (const bool success : {true, false})
    {
        ASSERT_EQ(mClient.Request("import list.qplst"), IPC::IPCErrorCode::kSuccess);
        while (heldImports() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Still importing: the message thread runs other work meanwhile (the
        // count above ran there).
        std::string reply;
        onMessageThread(
            [&]
            {
                std::function<void(bool)> done = std::move(mTarget.mHeldImports.front());
                mTarget.mHeldImports.clear();
                done(success);
                done(!success); // a second report changes nothing
            });
        ASSERT_EQ(mClient.GetReply(reply), IPC::IPCErrorCode::kSuccess);
        EXPECT_EQ(reply, success ? "" : "Error: Couldn't import playlist");
    }
    mTarget.mImportStarts = false;
    EXPECT_EQ(Ask("import list.qplst"), "Error: Couldn't import playlist") << "nothing started";

    // The console goes while an import runs: the client is let go, and the
    // import's late end touches nothing of the console.
    mTarget.mImportStarts = true;
    ASSERT_EQ(mClient.Request("import list.qplst"), IPC::IPCErrorCode::kSuccess);
    while (heldImports() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    onMessageThread([this] { mConsole.reset(); });
    std::string reply;
    EXPECT_EQ(mClient.GetReply(reply), IPC::IPCErrorCode::kPipeFailed);
    onMessageThread([this] { mTarget.mHeldImports.front()(true); });
}

TEST_F(RemoteConsoleTest, WithoutAMessageThreadTheConsoleSaysSo)
{
    mConsole = MakeConsole([](std::function<void()>) { return false; });
    EXPECT_EQ(Ask("help"), "Error: Can't execute command: message manager not created.");
}

TEST_F(RemoteConsoleTest, DestroyingTheConsoleReleasesAWorkerWaitingForTheMessageThread)
{
    // The message thread is busy (held): the command waits for it, as it does
    // when the console is destroyed on the message thread itself.
    mThread.Hold(true);
    mConsole = MakeConsole(mThread.Poster());
    ASSERT_EQ(mClient.Request("set Cutoff 0.5n"), IPC::IPCErrorCode::kSuccess);
    while (mThread.Posted() == 0)
        std::this_thread::yield();
    mConsole.reset(); // would never return if it waited for the worker
    std::string reply;
    EXPECT_EQ(mClient.GetReply(reply), IPC::IPCErrorCode::kPipeFailed);
    mThread.Hold(false);
    // The task posted before the console went runs now and must not touch it.
    EXPECT_EQ(mTarget.mValues.count(1), 0u) << "the abandoned command never ran";
}

TEST_F(RemoteConsoleTest, AConsoleWithoutTargetAnswersNothing)
{
    CommandConsole console(nullptr, std::make_unique<IPC::IPCServer>("test.control", mPath),
                           mThread.Poster());
    IPC::IPCClient client = IPC::IPCClient::AtPath("cli", mPath, {}, 300);
    ASSERT_EQ(client.Request("help"), IPC::IPCErrorCode::kSuccess);
    std::string reply;
    EXPECT_EQ(client.GetReply(reply), IPC::IPCErrorCode::kTimedOut);
}

} // namespace
} // namespace Quenmar::WrapperLib
