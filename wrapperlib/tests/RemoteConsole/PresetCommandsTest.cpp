#include "wrapperlib/tests/RemoteConsole/ConsoleTestSupport.h"

namespace Quenmar::WrapperLib
{
namespace
{
using namespace Testing;

class PresetCommandsTest : public RemoteConsoleTest
{
protected:
    struct CallCase
    {
        std::string mLine;
        std::string mReply;
        std::vector<std::string> mCalls; ///< what reached the browser, in order
    };

    void ExpectCalls(const std::vector<CallCase>& cases)
    {
        for (const CallCase& c : cases)
        {
            mTarget.mPresetCalls.clear();
            EXPECT_EQ(Ask(c.mLine), c.mReply) << c.mLine;
            EXPECT_EQ(mTarget.mPresetCalls, c.mCalls) << c.mLine;
        }
    }
};

TEST_F(PresetCommandsTest, NextAndPrevWrapAroundTheResultList)
{
    mTarget.mCurrentRow = 3;
    ExpectCalls({
        {"next", "Loaded preset: Saw", {"row 0"}},
        {"prev", "Loaded preset: Bass", {"row 3"}},
        {"prev x y", "Error: failed to load preset", {"row 2"}}, // row 2 refuses; further words ignored
        {"next", "Loaded preset: Saw", {"row 0"}},               // the refused row did not become current
    });
    // With no row current, next starts at the first row and prev at the last.
    for (const CallCase& c : {CallCase{"next", "Loaded preset: Saw", {"row 0"}},
                              CallCase{"prev", "Loaded preset: Bass", {"row 3"}}})
    {
        mTarget.mCurrentRow = -1;
        ExpectCalls({c});
    }
    mTarget.mRows.clear();
    ExpectCalls({{"next", "Error: no preset in the browser's list", {}}});
}

TEST_F(PresetCommandsTest, LoadByNameResolvesInstrumentBankAndAmbiguity)
{
    const std::string usage1 =
        "Error: incorrect number of arguments in command 'load'.\nusage: load preset [bank] "
        "[instrument]";
    ExpectCalls({
        {"load", usage1, {}},
        {"load a b c d", usage1, {}},
        {"load2",
         "Error: incorrect number of arguments in command 'load2'.\nusage: load2 preset [bank] [instrument]",
         {}},
        {"load Saw",
         "Error: ambiguous preset. Could be:\n/p/Factory/Saw.cvn\n/p/Mine/Saw.cvn",
         {"find Saw//0"}},
        {"load Saw Mine", "", {"find Saw/Mine/0", "load 0 /p/Mine/Saw.cvn"}},
        {"load Pad \"\" \"Tarvex V3\"", "", {"find Pad//5", "load 0 /p/Factory/Pad.cvn"}},
        {"load Pad \"\" Nope", "Error: unknown instrument Nope", {}},
        {"load Pad Nope", "Error: unknown bank Nope", {}},
        {"load Lead", "Error: preset not found.", {"find Lead//0"}},
        {"load locked", "Error: failed to load preset", {"find locked//0", "load 0 /p/Mine/locked.cvn"}},
        {"load1 \"\"", "", {"load 1 "}},
        {"load \"\"", "Error: preset not found.", {"find //0"}},
        {"load2 Multi", "Error: can't load an Corvane preset in a part.", {"find Multi//0"}},
        {"load Multi", "", {"find Multi//0", "load 0 /p/Host/Multi.cvn"}},
        {"load1 Saw Factory", "", {"find Saw/Factory/0", "load 1 /p/Factory/Saw.cvn"}},
    });
}

TEST_F(PresetCommandsTest, LoadCompletionByCursor)
{
    ExpectCalls({
        {"load S Mine --complete 1", "Pad\nSaw", {"names S/Mine/0"}},
        {"load S Nope Tarvex --complete 1", "Pad\nSaw", {"names S//5"}},
        {"load Saw F --complete 2", "Factory", {"banks F/Saw/0"}},
        {"load Lead F Nope --complete 2", "Factory", {"banks F//0"}},
        {"load Saw Mine T --complete 3", "Tarvex", {"instruments T/Saw/Mine"}},
        {"load1 Saw Mine T x --complete 4", "", {}},
    });
}

TEST_F(PresetCommandsTest, WithoutTheBrowserItsCommandsSaySo)
{
    mTarget.mHasBrowser = false;
    const std::string reply = "Error: The preset Browser Controller hasn't been created yet";
    for (const char* line : {"next", "prev", "load Saw", "load S --complete 1", "save", "list",
                             "list_presets", "deletebank Mine", "import patch.syx", "import bank.cvnx",
                             "import list.qplst", "export Mine bank.cvnx"})
        EXPECT_EQ(Ask(line), reply) << line;
    EXPECT_TRUE(mTarget.mPresetCalls.empty());
    EXPECT_TRUE(mTarget.mFileCalls.empty());
    EXPECT_EQ(Ask("get_preset"), "Classic Road\nFactory") << "the preset manager needs no browser";
    // The instrument is looked up in the catalogue before the listing needs the browser.
    EXPECT_EQ(Ask("list_presets all \"\" Nope"), "Could not find instrument Nope");
    EXPECT_EQ(Ask("list_presets all \"\" Tarvex"), reply);
}

TEST_F(PresetCommandsTest, ListingFiltersByKindBankAndInstrument)
{
    ExpectCalls({
        {"list",
         "\"Saw\" \"Factory\" \"Tarvex V3\"\n\"Pad\" \"Mine\" \"Tarvex V3\"",
         {"presets /2/5", "presets /2/60"}},
        {"list factory_only", "\"Saw\" \"Factory\" \"Tarvex V3\"", {"presets /0/5", "presets /0/60"}},
        {"list Factory_only",
         "\"Saw\" \"Factory\" \"Tarvex V3\"\n\"Pad\" \"Mine\" \"Tarvex V3\"",
         {"presets /2/5", "presets /2/60"}},
        {"list_presets user Mine Tarvex", "\"Pad\" \"Mine\" \"Tarvex V3\"", {"presets Mine/1/5"}},
        {"list_presets factory \"\" Corvane", "", {"presets /0/60"}},
        {"list_presets all",
         "\"Saw\" \"Factory\" \"Tarvex V3\"\n\"Pad\" \"Mine\" \"Tarvex V3\"",
         {"presets /2/5", "presets /2/60"}},
        {"list_presets user \"\" \"Tarvex V3\"", "Could not find instrument Tarvex V3", {}},
    });
}

TEST_F(PresetCommandsTest, CurrentPresetsOfEachPart)
{
    mTarget.mParts = {{"Lead", "Mine"}};
    ExpectReplies(*MakeConsoleOnce(), [this](const std::string& line) { return Ask(line); },
                  {
                      {"get_preset", "Classic Road\nFactory"},
                      {"get_preset1", "Lead\nMine"},
                      {"get_preset2", ""},
                      {"get_preset x", "Error: You don't need to provide arguments to this command.\n"},
                      {"get_preset2 \"\"", "Error: You don't need to provide arguments to this command.\n"},
                  });
}

TEST_F(PresetCommandsTest, SavingDeletingAndTheLoadingFlag)
{
    ExpectCalls({
        {"save", "", {"save"}},
        {"saveas Mine",
         "Error: incorrect number of arguments in command 'saveas'.\nusage: saveas bank name",
         {}},
        {"saveas Mine \"So Warm\"", "saved", {"save as Mine/So Warm"}},
        {"deletebank Factory", "Deleted bank Factory", {"delete Factory"}},
        {"deletebank", "Error: incorrect number of arguments in command 'deletebank'.", {}},
        {"deletebank a b", "Error: incorrect number of arguments in command 'deletebank'.", {}},
    });
    EXPECT_EQ(Ask("is_loading_preset"), "false");
    mTarget.mLoading = true;
    EXPECT_EQ(Ask("is_loading_preset now"), "true");
    mTarget.mHasPresets = false;
    EXPECT_EQ(Ask("is_loading_preset"), "Error: no access to preset manager.");
}

TEST_F(PresetCommandsTest, SmoothTransitionTakesTheEngineCacheSettings)
{
    struct TransitionCase
    {
        std::optional<PresetTransition> mCache;
        std::string mLine;
        std::string mReply;
        PresetTransition mSet;
    };
    const TransitionCase cases[] = {
        {std::nullopt,
         "smooth_preset_transition on",
         "Successfully enabled smooth preset transition",
         {3, false}},
        {PresetTransition{0, true},
         "smooth_preset_transition on",
         "Successfully enabled smooth preset transition",
         {3, true}},
        {PresetTransition{2, true},
         "smooth_preset_transition on",
         "Successfully enabled smooth preset transition",
         {2, true}},
        {PresetTransition{2, true},
         "smooth_preset_transition off",
         "Successfully disabled smooth preset transition",
         {0, false}},
        {PresetTransition{2, true},
         "smooth_preset_transition ON",
         "Error: invalid parameter, please use 'on' or 'off'",
         {-1, true}},
        {PresetTransition{2, true},
         "smooth_preset_transition",
         "Error: invalid parameter, please use 'on' or 'off'",
         {-1, true}},
    };
    for (const TransitionCase& c : cases)
    {
        mTarget.mCache = c.mCache;
        mTarget.mTransition = {-1, true}; // untouched marker
        EXPECT_EQ(Ask(c.mLine), c.mReply) << c.mLine;
        EXPECT_EQ(mTarget.mTransition.mKind, c.mSet.mKind) << c.mLine;
        EXPECT_EQ(mTarget.mTransition.mWaitForAsyncLoad, c.mSet.mWaitForAsyncLoad) << c.mLine;
    }
    mTarget.mHasSlots = false;
    mTarget.mTransition = {-1, true};
    EXPECT_EQ(Ask("smooth_preset_transition on"), "Successfully enabled smooth preset transition");
    EXPECT_EQ(mTarget.mTransition.mKind, -1) << "no slot manager: nothing set, success all the same";
}

TEST_F(PresetCommandsTest, ShowMacroPrintsMappingTrees)
{
    // A part's name is looked up in the instrument of that part, not in the main slot's.
    mTarget.mSlotParameters[{1, "_Slot1___Macro1"}] = 1000010;
    ConsoleParameter mainSlotNamesake;
    mainSlotNamesake.mId = 2000010;
    mTarget.mParameters[{0, "_Slot2___Macro1"}] = mainSlotNamesake;
    mTarget.mValues[10] = 0.5f;
    ExpectReplies(
        *MakeConsoleOnce(), [this](const std::string& line) { return Ask(line); },
        {
            {"show_macro __Macro1", "__Macro1 (0.500000n)\n  |-> _Slot1___Macro1 (0.000000n)\n  |-> "
                                    "_Slot2___Macro1 (0.000000n)\n"},
            {"show_macro __Macro1 2",
             "__Macro1 (0.500000n)\n  |-> _Slot1___Macro1 (0.000000n)\n  |     |-> _Slot1_Cutoff "
             "(0.000000n)\n  |-> _Slot2___Macro1 (0.000000n)\n        |-> _Slot2_Brightness "
             "(0.000000n)\n"},
            {"show_macro __Macro1 3",
             "__Macro1 (0.500000n)\n  |-> _Slot1___Macro1 (0.000000n)\n  |     |-> _Slot1_Cutoff "
             "(0.000000n) -> empty\n  |-> _Slot2___Macro1 (0.000000n)\n        |-> _Slot2_Brightness "
             "(0.000000n) -> empty\n"},
            {"show_macro __Macro1 0", "__Macro1 (0.500000n)\n"},
            {"show_macro _Slot1___Macro1 1",
             "_Slot1___Macro1 (0.000000n)\n  |-> _Slot1_Cutoff (0.000000n)\n"},
            {"show_macro __Macro1 abc",
             "Error: bad 'depth' argument in command 'show_macro'. Integer expected."},
            {"show_macro _Slot3_Cutoff", ""},
            {"show_macro Nope", "Nope [param not found]\n"},
            {"show_macro \"\" 0",
             "_Slot1_Cutoff [param not found]\n_Slot1___Macro1 (0.000000n)\n_Slot2_Brightness [param not "
             "found]\n_Slot2___Macro1 [param not found]\n__Macro1 (0.500000n)\n"},
            {"show_macro _slot1 --complete 1", "_Slot1___Macro1\n_Slot1_Cutoff"},
            {"show_macro x --complete 1", ""},
            {"show_macro x 1 --complete 2", ""},
        });
}

TEST_F(PresetCommandsTest, ShowMacroStopsAtAMappingLoop)
{
    // Mappings read from files can loop back (the cutoff drives the macro
    // again); any depth then prints each parameter of the loop once.
    mTarget.mSlotParameters[{1, "_Slot1___Macro1"}] = 1000010;
    mTarget.mMappings[1000001] = {10};
    mTarget.mValues[10] = 0.5f;
    const std::string once =
        "__Macro1 (0.500000n)\n  |-> _Slot1___Macro1 (0.000000n)\n  |     |-> _Slot1_Cutoff "
        "(0.000000n)\n  |           |-> __Macro1 (0.500000n)\n  |-> _Slot2___Macro1 "
        "(0.000000n)\n        |-> _Slot2_Brightness (0.000000n) -> empty\n";
    ExpectReplies(
        *MakeConsoleOnce(), [this](const std::string& line) { return Ask(line); },
        {
            {"show_macro __Macro1 4", once},
            {"show_macro __Macro1 2000000000", once},
            {"show_macro _Slot1___Macro1 9",
             "_Slot1___Macro1 (0.000000n)\n  |-> _Slot1_Cutoff (0.000000n)\n        |-> __Macro1 "
             "(0.500000n)\n              |-> _Slot1___Macro1 (0.000000n)\n              |-> _Slot2___Macro1 "
             "(0.000000n)\n                    |-> _Slot2_Brightness (0.000000n) -> empty\n"},
        });
}

} // namespace
} // namespace Quenmar::WrapperLib
