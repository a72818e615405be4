// The editor's key commands and the computer keyboard: which key press runs
// which command, the notes the letter keys play and release, and the
// logging switch that only developers may turn on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "basictools/tests/TestFolders.h"
#include "log/CLog.h"
#include "wrapperlib/src/GUI/ComputerKeyboard.h"
#include "wrapperlib/src/GUI/EditorKeyCommands.h"

namespace Quenmar::WrapperLib
{
namespace
{

using juce::KeyPress;
using juce::ModifierKeys;
using Command = EditorKeyCommand;

constexpr int kCtrl = ModifierKeys::ctrlModifier;
constexpr int kAlt = ModifierKeys::altModifier;
constexpr int kShift = ModifierKeys::shiftModifier;

TEST(EditorKeyCommandsTest, EachKeyPressRunsItsCommandAndOnlyThatOne)
{
    const EditorKeyContext standalone{true, true, true};
    const EditorKeyContext inHost{false, true, true};
    const struct
    {
        int code;
        int mods;
        EditorKeyContext context;
        Command command;
        int digit;
    } cases[] = {
        {'f', kCtrl, inHost, Command::SearchPresets, 0},
        {'F', kCtrl | kShift, inHost, Command::None, 0}, // not exactly control
        {'l', kCtrl | kAlt, inHost, Command::BrowserList, 0},
        {'l', kCtrl | kAlt | kShift, inHost, Command::BrowserList, 0},
        {'l', kAlt, inHost, Command::LoggingSwitch, 0},
        {'3', kCtrl | kAlt, inHost, Command::BrowserEntry, 3},
        {KeyPress::numberPad7, kCtrl | kAlt, inHost, Command::BrowserEntry, 7},
        {'0', kCtrl | kAlt, inHost, Command::None, 0},
        {'s', kCtrl | kAlt, inHost, Command::SavePreset, 0},
        {'s', kCtrl | kAlt | kShift, inHost, Command::SavePresetAs, 0},
        {'r', kShift, inHost, Command::DeveloperReload, 0},
        {'d', kShift, inHost, Command::DebugWindow, 0},
        {KeyPress::escapeKey, 0, inHost, Command::Escape, 0},
        {KeyPress::escapeKey, kShift, inHost, Command::None, 0},
        {'z', kCtrl, standalone, Command::Undo, 0},
        {'z', kCtrl, inHost, Command::None, 0}, // the host owns undo
        {'z', kCtrl, EditorKeyContext{true, false, true}, Command::None, 0},
        {'y', kCtrl, standalone, Command::Redo, 0},
        {'z', kCtrl | kShift, standalone, Command::Redo, 0},
        {'+', kCtrl, inHost, Command::ZoomIn, 0},
        {KeyPress::numberPadAdd, kCtrl, inHost, Command::ZoomIn, 0},
        {'=', kCtrl, inHost, Command::None, 0}, // Ctrl+= alone does not zoom
        {'=', kCtrl | kShift, inHost, Command::ZoomIn, 0},
        {'+', kCtrl | kShift, inHost, Command::ZoomIn, 0}, // Ctrl+Shift+= as X reports it
        {'+', kCtrl | kShift | kAlt, inHost, Command::None, 0},
        {'-', kCtrl, inHost, Command::ZoomOut, 0},
        {0xAD, kCtrl, inHost, Command::ZoomOut, 0}, // the keypad's minus, as JUCE's X11 layer names it
        {'a', 0, standalone, Command::None, 0},     // left to the computer keyboard
    };
    for (const auto& c : cases)
    {
        const EditorKey key = ClassifyEditorKey(KeyPress(c.code, ModifierKeys(c.mods), 0), c.context);
        EXPECT_EQ(key.command, c.command) << "key " << c.code << " mods " << c.mods;
        EXPECT_EQ(key.digit, c.digit) << "key " << c.code;
    }
}

TEST(EditorKeyCommandsTest, UndoTextsQuoteTheStepAndCutLongNames)
{
    EXPECT_EQ(UndoRedoMessage("Cutoff", true), "\"Cutoff\" Undone !");
    EXPECT_EQ(UndoRedoMessage("Cutoff", false), "\"Cutoff\" Redone !");
    const std::string name(200, 'n');
    EXPECT_EQ(UndoRedoMessage(name, true), "\"" + std::string(146, 'n') + "...\" Undone !");
    // 149 characters and the quote make 150: kept whole.
    EXPECT_EQ(UndoRedoMessage(std::string(149, 'n'), true), "\"" + std::string(149, 'n') + "\" Undone !");
}

class ComputerKeyboardTest : public ::testing::Test
{
protected:
    ComputerKeyboard& Make(bool enabled = true, bool active = true)
    {
        mKeyboard = std::make_unique<ComputerKeyboard>(
            [this](int note, bool on, bool force)
            { mNotes.push_back((on ? "on " : "off ") + std::to_string(note) + (force ? "!" : "")); },
            enabled, active);
        mKeyboard->SetQueries([this](int code) { return mDown.count(code) != 0; },
                              [this] { return mModifiers; });
        return *mKeyboard;
    }

    bool Press(int code, int mods = 0)
    {
        mDown.insert(code);
        return mKeyboard->KeyPressed(code, ComputerKeyboard::ScanCodeOfKeyCode(code), ModifierKeys(mods));
    }

    void Lift(int code)
    {
        mDown.erase(code);
        mKeyboard->ReleaseKeysNoLongerDown();
    }

    std::unique_ptr<ComputerKeyboard> mKeyboard;
    std::vector<std::string> mNotes;
    std::set<int> mDown;
    ModifierKeys mModifiers;
};

TEST_F(ComputerKeyboardTest, LetterKeysPlayTheirNotesByPositionAndReleaseThem)
{
    Make();
    const struct
    {
        int code;
        int note;
    } keys[] = {{'a', 48}, {'w', 49}, {'s', 50}, {'e', 51}, {'d', 52}, {'f', 53}, {'t', 54}, {'g', 55},
                {'y', 56}, {'h', 57}, {'u', 58}, {'j', 59}, {'k', 60}, {'o', 61}, {'L', 62}};
    for (const auto& k : keys)
    {
        mNotes.clear();
        EXPECT_TRUE(Press(k.code));
        EXPECT_TRUE(Press(k.code)); // auto-repeat: consumed, nothing more sent
        Lift(k.code);
        EXPECT_EQ(mNotes, (std::vector<std::string>{"on " + std::to_string(k.note),
                                                    "off " + std::to_string(k.note) + "!"}))
            << static_cast<char>(k.code);
    }
    EXPECT_FALSE(Press('q'));
    EXPECT_FALSE(Press('1'));
    EXPECT_FALSE(Press('a', kCtrl));
}

TEST_F(ComputerKeyboardTest, OctaveKeysShiftWithinTheirRangeAndReleaseHeldNotes)
{
    Make();
    EXPECT_TRUE(Press('a'));
    EXPECT_TRUE(Press('z'));
    EXPECT_EQ(mNotes, (std::vector<std::string>{"on 48", "off 48!"}));
    for (int i = 0; i < 5; ++i)
        Press('z');
    EXPECT_EQ(mKeyboard->GetOctaveShift(), -3);
    mNotes.clear();
    // At the lowest shift Z is no octave key and no note either: not consumed.
    EXPECT_FALSE(Press('z'));
    EXPECT_TRUE(Press('a'));
    EXPECT_EQ(mNotes, (std::vector<std::string>{"on 12"}));
    Lift('a');
    for (int i = 0; i < 8; ++i)
        Press('x');
    EXPECT_EQ(mKeyboard->GetOctaveShift(), 2);
    mNotes.clear();
    EXPECT_TRUE(Press('L'));
    EXPECT_EQ(mNotes, (std::vector<std::string>{"on 86"}));
}

TEST_F(ComputerKeyboardTest, HeldNotesSurviveModifiersAndAreReleasedOnFocusLossOrMenus)
{
    Make();
    Press('a');
    Press('s');
    // Shift held: the released A is not let go until no modifier is down.
    mModifiers = ModifierKeys(kShift);
    Lift('a');
    EXPECT_EQ(mNotes, (std::vector<std::string>{"on 48", "on 50"}));
    mModifiers = ModifierKeys();
    mKeyboard->ReleaseKeysNoLongerDown();
    EXPECT_EQ(mNotes.back(), "off 48!");
    // A pop-up menu window taking the focus releases everything.
    juce::Component menu("menu");
    EXPECT_TRUE(ComputerKeyboard::IsPopupMenu(&menu));
    juce::Component item("item");
    menu.addChildComponent(item);
    EXPECT_TRUE(ComputerKeyboard::IsPopupMenu(&item));
    juce::Component other("editor");
    EXPECT_FALSE(ComputerKeyboard::IsPopupMenu(&other));
    mKeyboard->ReleaseAll();
    EXPECT_EQ(mNotes.back(), "off 50!");
}

TEST_F(ComputerKeyboardTest, OutsideTheStandaloneApplicationOrInAnEffectNothingPlays)
{
    for (const auto& [enabled, active] : {std::pair{false, true}, std::pair{true, false}})
    {
        Make(enabled, active);
        EXPECT_FALSE(Press('a'));
        EXPECT_FALSE(Press('x'));
        EXPECT_TRUE(mNotes.empty());
    }
}

TEST(LoggingSwitchTest, NeverWritesAFileTheConfigurationNames)
{
    const Quenmar::Testing::TempFolder folder;
    const std::filesystem::path& desktop = folder.Path();
    // A configuration that names a file of the user's to write the log into.
    const std::filesystem::path victim = desktop / "precious.txt";
    std::ofstream(victim) << "keep me";
    std::ofstream(desktop / "sdk.log.conf") << "OutputFile=" << victim.string() << "\n";

    EXPECT_FALSE(SwitchLoggingOn(desktop.string(), "../escape"));
    EXPECT_TRUE(SwitchLoggingOn(desktop.string(), "Tarvex3 1.0"));
    std::ifstream in(victim);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
    const std::string output = CLog::GetInstance().GetOutputFilePath();
    EXPECT_TRUE(output.empty() || output.find("Tarvex3 1.0_Log") != std::string::npos) << output;
}

} // namespace
} // namespace Quenmar::WrapperLib
