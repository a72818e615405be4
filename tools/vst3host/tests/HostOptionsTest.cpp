#include "HostError.h"
#include "HostOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quenmar::Vst3Host;

namespace
{

std::string UsageErrorOf(const std::vector<std::string>& args)
{
    try
    {
        ParseHostOptions(args);
    }
    catch (const HostError& error)
    {
        EXPECT_EQ(error.GetCode(), kExitUsage);
        return error.what();
    }
    return "(no error)";
}

TEST(HostOptions, RenderDefaults)
{
    const HostOptions options = ParseHostOptions({"Synth.vst3", "--out", "a.wav"});
    EXPECT_EQ(options.mMode, HostOptions::Mode::Render);
    EXPECT_EQ(options.mBundle, "Synth.vst3");
    EXPECT_EQ(options.mOutput, "a.wav");
    EXPECT_EQ(options.mSampleRate, 48000.0);
    EXPECT_EQ(options.mBlockSize, 512);
    EXPECT_EQ(options.mNotes.size(), DefaultPhrase().size());
    EXPECT_DOUBLE_EQ(PhraseLength(options.mNotes, options.mTail), 2.5);
}

TEST(HostOptions, AllOptions)
{
    const HostOptions options = ParseHostOptions({"--rate", "44100", "--block", "64", "--tail", "0.25",
                                                  "--notes", "69:0.5:1,60:0:2.5:7", "--param", "Gain=0.75",
                                                  "--param", "Mix = Dry=1", "S.vst3", "-o", "b.wav"});
    EXPECT_EQ(options.mSampleRate, 44100.0);
    EXPECT_EQ(options.mBlockSize, 64);
    ASSERT_EQ(options.mNotes.size(), 2u);
    EXPECT_EQ(options.mNotes[0].mPitch, 69);
    EXPECT_DOUBLE_EQ(options.mNotes[0].mStart, 0.5);
    EXPECT_EQ(options.mNotes[0].mVelocity, 100);
    EXPECT_EQ(options.mNotes[1].mVelocity, 7);
    EXPECT_DOUBLE_EQ(PhraseLength(options.mNotes, options.mTail), 2.75);
    ASSERT_EQ(options.mParameters.size(), 2u);
    EXPECT_EQ(options.mParameters[0].mName, "Gain");
    EXPECT_FLOAT_EQ(options.mParameters[0].mValue, 0.75f);
    // The last "=" separates the value, so names may contain one.
    EXPECT_EQ(options.mParameters[1].mName, "Mix = Dry");
    EXPECT_EQ(options.mCycles, 1);
    EXPECT_TRUE(options.mLoadState.empty());
    EXPECT_TRUE(options.mSaveState.empty());
}

TEST(HostOptions, StateFilesAndCycles)
{
    const HostOptions options = ParseHostOptions(
        {"S.vst3", "-o", "a.wav", "--load-state", "in.state", "--save-state", "out.state", "--cycles", "50"});
    EXPECT_EQ(options.mLoadState, "in.state");
    EXPECT_EQ(options.mSaveState, "out.state");
    EXPECT_EQ(options.mCycles, 50);
}

TEST(HostOptions, ListAndHelpNeedNoOutput)
{
    EXPECT_EQ(ParseHostOptions({"--list", "S.vst3"}).mMode, HostOptions::Mode::List);
    EXPECT_EQ(ParseHostOptions({"--help"}).mMode, HostOptions::Mode::Help);
}

TEST(HostOptions, StressSeedsAndTimeNeedNoOutput)
{
    const HostOptions defaults = ParseHostOptions({"--stress", "S.vst3"});
    EXPECT_EQ(defaults.mMode, HostOptions::Mode::Stress);
    EXPECT_EQ(defaults.mSeeds, std::vector<unsigned>{1});
    EXPECT_EQ(defaults.mStressSeconds, 5.0);

    const HostOptions options =
        ParseHostOptions({"S.vst3", "--stress", "--seeds", "3,7-9,4294967295", "--seconds", "2.5"});
    EXPECT_EQ(options.mSeeds, (std::vector<unsigned>{3, 7, 8, 9, 4294967295u}));
    EXPECT_EQ(options.mStressSeconds, 2.5);
    EXPECT_EQ(ParseSeedList("5-5"), std::vector<unsigned>{5});
}

TEST(HostOptions, ControllerMessages)
{
    const HostOptions options =
        ParseHostOptions({"S.vst3", "-o", "a.wav", "--cc", "7:0", "--cc", "74:127:0.5:2,1:64:1.25"});
    ASSERT_EQ(options.mControllers.size(), 3u);
    const ControllerEvent& first = options.mControllers[0];
    EXPECT_EQ(first.mController, 7);
    EXPECT_EQ(first.mValue, 0);
    EXPECT_EQ(first.mTime, 0.0);
    EXPECT_EQ(first.mChannel, 1);
    const ControllerEvent& second = options.mControllers[1];
    EXPECT_EQ(second.mController, 74);
    EXPECT_EQ(second.mValue, 127);
    EXPECT_EQ(second.mTime, 0.5);
    EXPECT_EQ(second.mChannel, 2);
    EXPECT_EQ(options.mControllers[2].mTime, 1.25);
    EXPECT_EQ(options.mControllers[2].mChannel, 1);
}

TEST(HostOptions, EditorDragsRunInOrderAndMayMoveSideways)
{
    const HostOptions options =
        ParseHostOptions({"--editor", "S.vst3", "--drag", "27,29,60", "--drop", "10,300,150,-240"});
    ASSERT_EQ(options.mDrags.size(), 2u);
    EXPECT_FALSE(options.mDrags[0].mDragAndDrop);
    EXPECT_TRUE(options.mDrags[1].mDragAndDrop) << "--drop waits for the plug-in's drag";
    EXPECT_EQ(options.mDragX, 27) << "the first drag also in the single-drag fields";
    EXPECT_EQ(options.mDragDy, 60);
    EXPECT_EQ(options.mDrags[0].mDx, 0);
    EXPECT_EQ(options.mDrags[1].mX, 10);
    EXPECT_EQ(options.mDrags[1].mDx, 150);
    EXPECT_EQ(options.mDrags[1].mDy, -240);
    EXPECT_EQ(UsageErrorOf({"--editor", "S.vst3", "--drag", "1,2"}),
              "--drag expects X,Y,DY or X,Y,DX,DY, got '1,2'");
    EXPECT_EQ(UsageErrorOf({"--editor", "S.vst3", "--drag", "1,2,3,4,5"}),
              "--drag expects X,Y,DY or X,Y,DX,DY, got '1,2,3,4,5'");
    EXPECT_EQ(UsageErrorOf({"--editor", "S.vst3", "--drop", "1,2"}),
              "--drop expects X,Y,DY or X,Y,DX,DY, got '1,2'");
}

// The host's resize of the editor's window: a width and a height, each a
// whole number of pixels; none without the option.
TEST(HostOptions, EditorResizeTakesAWidthAndAHeight)
{
    const HostOptions resized = ParseHostOptions({"--editor", "S.vst3", "--resize", "944,760"});
    EXPECT_EQ(resized.mResizeWidth, 944);
    EXPECT_EQ(resized.mResizeHeight, 760);
    EXPECT_EQ(ParseHostOptions({"--editor", "S.vst3"}).mResizeWidth, -1);
    EXPECT_EQ(UsageErrorOf({"--editor", "S.vst3", "--resize", "944"}), "--resize expects W,H, got '944'");
    EXPECT_NE(UsageErrorOf({"--editor", "S.vst3", "--resize", "0,760"}), "(no error)") << "no empty window";
}

// Opening and closing the editor through the window manager, and a host
// whose X error handler ends it: editor options only, and off unless asked.
TEST(HostOptions, EditorCloseCyclesAndFatalXErrorsBelongToTheEditor)
{
    const HostOptions cycles =
        ParseHostOptions({"--editor", "S.vst3", "--close-cycles", "50", "--fatal-x-errors"});
    EXPECT_EQ(cycles.mCloseCycles, 50);
    EXPECT_TRUE(cycles.mFatalXErrors);
    const HostOptions plain = ParseHostOptions({"--editor", "S.vst3"});
    EXPECT_EQ(plain.mCloseCycles, 0);
    EXPECT_FALSE(plain.mFatalXErrors);
    EXPECT_NE(UsageErrorOf({"--editor", "S.vst3", "--close-cycles", "0"}), "(no error)");
    EXPECT_EQ(UsageErrorOf({"S.vst3", "--out", "a.wav", "--close-cycles", "5"}),
              "--close-cycles and --fatal-x-errors need --editor");
    EXPECT_EQ(UsageErrorOf({"S.vst3", "--out", "a.wav", "--fatal-x-errors"}),
              "--close-cycles and --fatal-x-errors need --editor");
}

TEST(HostOptions, EditorClicksTypingAndKeysRunInTheOrderGiven)
{
    const HostOptions options =
        ParseHostOptions({"--editor", "S.vst3", "--click", "298,11", "--type", "Glass Pad\\n", "--key",
                          "Escape", "--type", "abc", "--step-states", "step"});
    using Kind = HostOptions::EditorAction::Kind;
    ASSERT_EQ(options.mActions.size(), 4u);
    EXPECT_EQ(options.mActions[0].mKind, Kind::Click);
    EXPECT_EQ(options.mActions[0].mX, 298);
    EXPECT_EQ(options.mActions[0].mY, 11);
    EXPECT_EQ(options.mActions[1].mKind, Kind::Type);
    EXPECT_EQ(options.mActions[1].mText, "Glass Pad\n") << "a final backslash-n presses Return";
    EXPECT_EQ(options.mActions[2].mKind, Kind::Key);
    EXPECT_EQ(options.mActions[2].mText, "Escape");
    EXPECT_EQ(options.mActions[3].mText, "abc");
    EXPECT_EQ(options.mStepStates, "step");

    struct Case
    {
        std::vector<std::string> mArgs;
        std::string mMessage;
    };
    const Case cases[] = {
        {{"--click", "12"}, "--click expects X,Y, got '12'"},
        {{"--click", "-1,3"}, "--click expects a number from 0 to 8192, got '-1'"},
        {{"--type", "a;b"}, "--type takes letters, digits and spaces, got 'a;b'"},
        {{"--type", "x\\ny"}, "--type takes letters, digits and spaces, got 'x\\ny'"},
        {{"--key", ""}, "--key expects a key name"},
    };
    for (const Case& entry : cases)
    {
        std::vector<std::string> args = {"--editor", "S.vst3"};
        args.insert(args.end(), entry.mArgs.begin(), entry.mArgs.end());
        EXPECT_EQ(UsageErrorOf(args), entry.mMessage) << entry.mArgs.front();
    }
}

TEST(HostOptions, UsageErrors)
{
    struct Case
    {
        std::vector<std::string> mArgs;
        std::string mMessage;
    };
    const Case cases[] = {
        {{}, "no bundle given"},
        {{"S.vst3"}, "no output file given (--out FILE.wav)"},
        {{"S.vst3", "T.vst3", "--out", "a.wav"}, "more than one bundle given: 'S.vst3' and 'T.vst3'"},
        {{"S.vst3", "--out"}, "--out needs a value"},
        {{"S.vst3", "--volume", "3"}, "unknown option '--volume'"},
        {{"S.vst3", "-o", "a.wav", "--rate", "1000"},
         "--rate expects a number from 8000 to 384000, got '1000'"},
        {{"S.vst3", "-o", "a.wav", "--rate", "48k"},
         "--rate expects a number from 8000 to 384000, got '48k'"},
        {{"S.vst3", "-o", "a.wav", "--block", "0"}, "--block expects a number from 1 to 16384, got '0'"},
        {{"S.vst3", "-o", "a.wav", "--notes", "60:0"}, "a note is PITCH:START:LENGTH[:VELOCITY], got '60:0'"},
        {{"S.vst3", "-o", "a.wav", "--notes", "60:0:1,"}, "a note is PITCH:START:LENGTH[:VELOCITY], got ''"},
        {{"S.vst3", "-o", "a.wav", "--notes", "128:0:1"},
         "note pitch expects a number from 0 to 127, got '128'"},
        {{"S.vst3", "-o", "a.wav", "--notes", "60:-1:1"},
         "note start expects a number from 0 to 600, got '-1'"},
        {{"S.vst3", "-o", "a.wav", "--notes", "60:0:0"}, "note length must be above 0, got '0'"},
        {{"S.vst3", "-o", "a.wav", "--notes", "60:0:1:0"},
         "note velocity expects a number from 1 to 127, got '0'"},
        {{"S.vst3", "-o", "a.wav", "--notes", "60:599:2"}, "the phrase is longer than 600 seconds"},
        {{"S.vst3", "-o", "a.wav", "--param", "Gain"}, "--param expects NAME=VALUE, got 'Gain'"},
        {{"S.vst3", "-o", "a.wav", "--param", "=1"}, "--param expects NAME=VALUE, got '=1'"},
        {{"S.vst3", "-o", "a.wav", "--param", "Gain=1.5"},
         "--param value expects a number from 0 to 1, got '1.5'"},
        {{"S.vst3", "-o", "a.wav", "--cycles", "0"}, "--cycles expects a number from 1 to 10000, got '0'"},
        {{"S.vst3", "-o", "a.wav", "--save-state"}, "--save-state needs a value"},
        {{"S.vst3", "-o", "a.wav", "--cc", "7"},
         "a controller message is CONTROLLER:VALUE[:SECONDS[:CHANNEL]], got '7'"},
        {{"S.vst3", "-o", "a.wav", "--cc", "128:0"},
         "controller number expects a number from 0 to 127, got '128'"},
        {{"S.vst3", "-o", "a.wav", "--cc", "7:200"},
         "controller value expects a number from 0 to 127, got '200'"},
        {{"S.vst3", "-o", "a.wav", "--cc", "7:0:0:17"},
         "controller channel expects a number from 1 to 16, got '17'"},
        {{"S.vst3", "-o", "a.wav", "--cc", "7:0:0:1:2"},
         "a controller message is CONTROLLER:VALUE[:SECONDS[:CHANNEL]], got '7:0:0:1:2'"},
        {{"S.vst3", "-o", "a.wav", "--notes", "60:0:1", "--tail", "0", "--cc", "7:0:1"},
         "a controller message comes after the end of the phrase"},
        {{"--stress", "S.vst3", "--seeds", "9-3"}, "a seed range goes upwards (FIRST-LAST), got '9-3'"},
        {{"--stress", "S.vst3", "--seeds", "1,x"}, "seed expects a number from 0 to 4294967295, got 'x'"},
        {{"--stress", "S.vst3", "--seeds", "-3"}, "seed expects a number from 0 to 4294967295, got ''"},
        {{"--stress", "S.vst3", "--seeds", "0-4294967295"}, "more than 100000 seeds"},
        {{"--stress", "S.vst3", "--seconds", "0"}, "--seconds expects a number from 0.1 to 3600, got '0'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mMessage);
        EXPECT_EQ(UsageErrorOf(c.mArgs), c.mMessage);
    }
}

} // namespace
