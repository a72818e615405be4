// The free piano roll, its velocity lane and range strip built by the real
// node builder on a parameter model: creation errors, the stored "Data"
// block after mouse gestures and keys, the lane's velocity drags pushed into
// the roll, the transport and scale parameters, and pictures of all three.

#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../DeclarativeBuilder/BuilderTestSupport.h"
#include "../Editors/EditorWidgetsSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "DeclarativeCore/BuilderConstants.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/pianoroll/FreePianoRoll.h"
#include "widgets/pianoroll/FreePianoRollRangeDisplay.h"
#include "widgets/pianoroll/FreeVelocityRoll.h"
#include "../SmartComponent/ServerPointer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Roll = FreePianoRoll<1024>;
using Lane = FreeVelocityRoll<1024>;
using Strip = FreePianoRollRangeDisplay<1024>;
using NoteList = FreeNoteList<1024>;

constexpr int kRunning = 1;
constexpr int kPosition = 2;
constexpr int kTrackLength = 3;
constexpr int kScale = 4;
constexpr int kScaleMode = 5;
constexpr int kData = MixedModel::kFirstData;
// 16 steps of 20 pixels, 24 rows of 10 pixels from pitch 48.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kLaneHeight = 100;

std::string Param(const char* role, int id)
{
    return std::string("<multiple_params title=\"") + role + "\" param=\"" + std::to_string(id) + "\"/>";
}

std::string RollParams()
{
    return Param("IsRunning", kRunning) + Param("CurentPosition", kPosition) + Param("Data", kData) +
           Param("TrackLength", kTrackLength) + Param("Scale", kScale) + Param("ScaleMode", kScaleMode);
}

float YOfPitch(int pitch)
{
    return static_cast<float>((23 - (pitch - 48)) * 10 + 5);
}

class FreePianoRollWidgetTest : public EditorWidgetsFixture
{
protected:
    FreePianoRollWidgetTest()
    {
        mMixed.mData[kData].data.assign(12292, 0);
        mModel.Discrete(kTrackLength, 16, 1.0f); // 16 steps
        mModel.Discrete(kScale, 18);
        mModel.Discrete(kScaleMode, 4);
        mRoot->setSize(kWidth, kHeight + kLaneHeight + 40);
    }
    void TearDown() override { mRoot->DeleteAllSmartChildren(); }

    Roll& BuildRoll(const std::string& attributes = "")
    {
        Roll& roll = BuildNamed<Roll>("<freepianoroll title=\"roll\" x=\"0\" y=\"30\" w=\"320\" h=\"240\" "
                                      "rows-count=\"24\" min-midi-note=\"48\" track-max-length=\"16\" " +
                                          attributes + ">" + RollParams() + "</freepianoroll>",
                                      "roll");
        roll.UpdateViewFromModel(kTrackLength);
        return roll;
    }
    Lane& BuildLane()
    {
        Lane& lane = BuildNamed<Lane>(
            "<freevelocityroll title=\"lane\" x=\"0\" y=\"270\" w=\"320\" h=\"100\" track-max-length=\"16\" "
            "free-piano-roll=\"roll\" notes-color=\"ff40a0ff\">" +
                Param("IsRunning", kRunning) + Param("CurentPosition", kPosition) +
                Param("TrackLength", kTrackLength) + "</freevelocityroll>",
            "lane");
        lane.InitAfterAllGUILoaded();
        lane.UpdateViewFromModel(kTrackLength);
        return lane;
    }
    Strip& BuildStrip()
    {
        Strip& strip =
            BuildNamed<Strip>("<freepianoroll-rangedisplay title=\"strip\" x=\"0\" y=\"0\" w=\"320\" "
                              "h=\"30\" track-max-length=\"16\" "
                              "free-piano-roll=\"roll\" cursor-color=\"ffff0000\" range-color=\"ff00ff00\"/>",
                              "strip");
        strip.InitAfterAllGUILoaded();
        return strip;
    }
    static juce::MouseEvent With(juce::Component& target, float x, float y, float downX, float downY,
                                 juce::ModifierKeys::Flags extra)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = x;
        spec.mY = y;
        spec.mMouseDownX = downX;
        spec.mMouseDownY = downY;
        spec.mEventComponent = &target;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier | extra;
        return DeclarativeUI::MakeMouseEvent(spec);
    }
    /// The stored notes of the "Data" parameter.
    NoteList Stored()
    {
        NoteList list;
        const std::vector<std::uint8_t>& block = mMixed.mData[kData].data;
        FreeNoteBlock::Read(block.data(), block.size(), list);
        return list;
    }
    void DoubleClick(Roll& roll, float x, float y) { roll.mouseDoubleClick(At(roll, x, y, x, y)); }
    void Drag(juce::Component& target, float x0, float y0, float x1, float y1,
              juce::ModifierKeys::Flags extra = juce::ModifierKeys::noModifiers)
    {
        target.mouseDown(With(target, x0, y0, x0, y0, extra));
        target.mouseDrag(With(target, x1, y1, x0, y0, extra));
        target.mouseUp(With(target, x1, y1, x0, y0, extra));
    }
};

TEST_F(FreePianoRollWidgetTest, RefusesBadGridsAndDataSizes)
{
    const std::string params = RollParams();
    struct Case
    {
        std::string attributes;
        std::size_t dataBytes;
        std::string want;
    };
    const Case cases[] = {
        {R"(rows-count="0")", 12292, "Number of rows should be between 1 and 128 to be a valid piano roll"},
        {R"(rows-count="129")", 12292, "Number of rows should be between 1 and 128 to be a valid piano roll"},
        {R"(rows-count="128" min-midi-note="1")", 12292,
         "Minimum midi note should be smaller than 128 - 128"},
        {R"(rows-count="12" min-midi-note="-1")", 12292, "Minimum midi note should positive or null"},
        {R"(track-max-length="-4")", 12292, "Track length note should positive or null"},
        {"", 12288,
         "data param must be size of 12292 because you have specified 1024 notes, you can change it with the "
         "attribute 'nb-notes'."},
    };
    for (const Case& c : cases)
    {
        mMixed.mData[kData].data.assign(c.dataBytes, 0);
        const std::string error = BuildErrorOf("<freepianoroll title=\"bad\" w=\"100\" h=\"100\" " +
                                               c.attributes + ">" + params + "</freepianoroll>");
        EXPECT_NE(error.find(c.want), std::string::npos) << c.attributes << ": " << error;
    }
}

TEST_F(FreePianoRollWidgetTest, RefusesParametersWhoseTitlesAndIdsDoNotPair)
{
    // An untitled parameter after the titled ones leaves one id without a
    // role name; a parameter naming no role is refused by its name.
    struct Case
    {
        std::string params;
        std::string want;
    };
    const Case cases[] = {
        {RollParams() + "<multiple_params param=\"" + std::to_string(kScale) + "\"/>",
         "bad : param count and param name incompatible"},
        {RollParams() + Param("Tempo", kScale), "bad : unsupported parameter Tempo"},
    };
    for (const Case& c : cases)
    {
        const std::string error =
            BuildErrorOf("<freepianoroll title=\"bad\" w=\"100\" h=\"100\">" + c.params + "</freepianoroll>");
        EXPECT_NE(error.find(c.want), std::string::npos) << c.params << ": " << error;
    }
}

TEST_F(FreePianoRollWidgetTest, DoubleClicksAddAndRemoveAndDragsMoveAndStretch)
{
    Roll& roll = BuildRoll();
    DoubleClick(roll, 50.0f, YOfPitch(60)); // step 2.5, pitch 60
    NoteList stored = Stored();
    ASSERT_EQ(stored.count, 1u);
    EXPECT_EQ(stored[0].start, 2.0f);
    EXPECT_EQ(stored[0].pitch, 60);
    EXPECT_EQ(stored[0].velocity, 100);

    // The middle of the note moves it: two steps right and one row up.
    Drag(roll, 50.0f, YOfPitch(60), 90.0f, YOfPitch(61));
    stored = Stored();
    EXPECT_EQ(stored[0].start, 4.0f);
    EXPECT_EQ(stored[0].pitch, 61);
    EXPECT_EQ(roll.GetRange(), (FreeRange{4.0f, 5.0f}));

    // Its right part grabs the right edge; its left 30 % the left edge.
    Drag(roll, 98.0f, YOfPitch(61), 138.0f, YOfPitch(61));
    EXPECT_EQ(Stored()[0].length, 3.0f);
    Drag(roll, 82.0f, YOfPitch(61), 62.0f, YOfPitch(61));
    stored = Stored();
    EXPECT_EQ(stored[0].start, 3.0f);
    EXPECT_EQ(stored[0].length, 4.0f) << "the right edge stays";

    // Alt on the note drags its velocity; a double click on it removes it.
    Drag(roll, 100.0f, YOfPitch(61), 100.0f, YOfPitch(61) - 24.0f, juce::ModifierKeys::altModifier);
    EXPECT_EQ(Stored()[0].velocity, 127);
    DoubleClick(roll, 100.0f, YOfPitch(61));
    EXPECT_EQ(Stored().count, 0u);
}

TEST_F(FreePianoRollWidgetTest, RubberBandKeysAndSlots)
{
    Roll& roll = BuildRoll();
    EXPECT_TRUE(roll.keyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ(roll.GetRange(), (FreeRange{0.0f, 0.0f})) << "select all with no notes";
    DoubleClick(roll, 30.0f, YOfPitch(50));
    DoubleClick(roll, 130.0f, YOfPitch(55));
    DoubleClick(roll, 230.0f, YOfPitch(67));
    roll.SetCursor(0.0f);
    // A band from step 0.5 over the two lower notes selects them.
    Drag(roll, 10.0f, YOfPitch(48), 150.0f, YOfPitch(58));
    NoteList stored = Stored();
    EXPECT_EQ(stored[0].flags & FreeNoteFlags::kSelected, FreeNoteFlags::kSelected);
    EXPECT_EQ(stored[1].flags & FreeNoteFlags::kSelected, FreeNoteFlags::kSelected);
    EXPECT_EQ(stored[2].flags & FreeNoteFlags::kSelected, 0);
    EXPECT_EQ(roll.GetMode(), Roll::kModeNone);

    EXPECT_TRUE(roll.keyPressed(juce::KeyPress(juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ(Stored()[0].pitch, 62) << "a nudge writes the working copy";
    EXPECT_FALSE(roll.keyPressed(juce::KeyPress('a', 0, 0))) << "A without Ctrl is not handled";
    EXPECT_TRUE(roll.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey, 0, 0)));
    stored = Stored();
    ASSERT_EQ(stored.count, 1u) << "the nudged notes go from their committed places";
    EXPECT_EQ(stored[0].pitch, 67);

    CallSlot<int>(roll, "transpose", -12);
    EXPECT_EQ(Stored()[0].pitch, 55);
    CallSlot(roll, "clear");
    EXPECT_EQ(Stored().count, 0u);

    // Without a message popup a failed import shows nothing and leaves the notes and the block alone.
    DoubleClick(roll, 30.0f, YOfPitch(50));
    const std::vector<std::uint8_t> before = mMixed.mData[kData].data;
    CallSlot<const std::string&>(roll, "loadfile", std::string("/no/such/file.mid"));
    EXPECT_EQ(mMixed.mData[kData].data, before);
    EXPECT_EQ(roll.GetNotes().count, 1u);
}

// Ctrl+X cuts the selection, Ctrl+V pastes it at the cursor, Ctrl+D repeats
// it after itself and Ctrl+C copies it; the letters alone do nothing.
TEST_F(FreePianoRollWidgetTest, CtrlKeysCutPasteDuplicateAndCopy)
{
    Roll& roll = BuildRoll();
    const auto ctrl = [&roll](char letter)
    { return roll.keyPressed(juce::KeyPress(letter, juce::ModifierKeys::commandModifier, 0)); };
    const auto starts = [this]
    {
        std::vector<float> list;
        const NoteList stored = Stored();
        for (std::size_t i = 0; i < stored.count; ++i)
            list.push_back(stored[i].start);
        return list;
    };
    DoubleClick(roll, 50.0f, YOfPitch(60)); // a selected note at step 2
    for (char letter : {'x', 'c', 'd', 'v'})
        EXPECT_FALSE(roll.keyPressed(juce::KeyPress(letter, 0, 0))) << letter;
    EXPECT_EQ(starts(), (std::vector<float>{2.0f})) << "the letters alone change nothing";

    EXPECT_TRUE(ctrl('x'));
    EXPECT_TRUE(starts().empty()) << "cut";
    roll.SetCursor(5.0f);
    EXPECT_TRUE(ctrl('v'));
    EXPECT_EQ(starts(), (std::vector<float>{5.0f})) << "pasted at the cursor";
    EXPECT_TRUE(ctrl('d'));
    EXPECT_EQ(starts(), (std::vector<float>{5.0f, 6.0f})) << "repeated after itself";
    EXPECT_TRUE(ctrl('c'));
    roll.SetCursor(12.0f);
    EXPECT_TRUE(ctrl('v'));
    EXPECT_EQ(starts(), (std::vector<float>{5.0f, 6.0f, 12.0f})) << "the copy pasted again";
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Stored()[i].pitch, 60) << i;
}

TEST_F(FreePianoRollWidgetTest, AFailedImportIsShownInTheMessagePopup)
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
    popup->setVisible(false);
    ASSERT_NE(popup->GetMessagePart(), nullptr);
    // An earlier pop-up without a message left the message part hidden.
    popup->GetMessagePart()->setVisible(false);
    Roll& roll = BuildRoll();
    // As the GUI builder does: the root is registered under its name, and
    // every widget's pass after the whole GUI is built runs.
    mRegistry.GetComponents()[std::string(DeclarativeUI::kRootComponentName)] = mRoot.get();
    roll.InitAfterAllGUILoaded();
    DoubleClick(roll, 30.0f, YOfPitch(50));
    const std::vector<std::uint8_t> before = mMixed.mData[kData].data;
    const juce::File text = juce::File::getCurrentWorkingDirectory().getChildFile("not-midi.mid");
    text.replaceWithText("MThd but not really");
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile("a-folder.mid");
    folder.createDirectory();
    struct Case
    {
        std::string path;
        const char* ending;
    };
    const Case cases[] = {
        {text.getFullPathName().toStdString(), ". The file is not a valid MIDI file."},
        {"/no/such/file.mid", ". The file may be missing."},
        {folder.getFullPathName().toStdString(), ". The file may be missing."},
        {"", ". The file may be missing."},
    };
    for (const Case& c : cases)
    {
        popup->setVisible(false);
        CallSlot<const std::string&>(roll, "loadfile", c.path);
        EXPECT_TRUE(popup->GetMessagePart()->isVisible()) << c.path;
        EXPECT_EQ(popup->GetMessagePart()->GetText(),
                  "An error occured when trying to open the file " + c.path + c.ending);
        EXPECT_TRUE(popup->isVisible()) << c.path;
        EXPECT_EQ(mMixed.mData[kData].data, before) << "the notes stay after " << c.path;
        EXPECT_EQ(roll.GetNotes().count, 1u);
    }
    text.deleteFile();
    folder.deleteFile();
}

TEST_F(FreePianoRollWidgetTest, AGuiBuiltWholeShowsAFailedImportInItsOwnMessagePopup)
{
    // The GUI builder itself, its controllers made by the fixture's model.
    class RollBuilder : public TestBuilder
    {
    public:
        RollBuilder(DeclarativeUI::SmartComponent* root, MixedModel& model) : TestBuilder(root), mModel(model)
        {
        }
        std::unique_ptr<DeclarativeUI::IParameterController>
        CreateParamController(int id, DeclarativeUI::IViewOwner* owner,
                              DeclarativeUI::IViewControlled* view) override
        {
            return mModel.CreateParamController(id, owner, view);
        }

    private:
        MixedModel& mModel;
    };
    GuiFiles files;
    DeclarativeUI::SmartComponent root("gui root");
    root.setSize(kWidth, kHeight + 200);
    RollBuilder builder(&root, mMixed);
    const std::string gui =
        R"(<gui><components><smartcomponent title="panel" x="0" y="0" w="320" h="440">)"
        R"(<freepianoroll title="roll" x="0" y="0" w="320" h="240" rows-count="24" min-midi-note="48" )"
        R"(track-max-length="16">)" +
        RollParams() +
        R"(</freepianoroll></smartcomponent>)"
        R"(<message-popup title="MessagePopup" x="0" y="250" w="300" h="160">)"
        R"(<smartcomponent title="MessagePopup Title" x="10" y="5" w="280" h="24"/>)"
        R"(<smartcomponent title="MessagePopup Message" x="10" y="40" w="280" h="40"/>)"
        R"(<button title="MessagePopup Buttons 1" x="20" y="120" w="80" h="26"/>)"
        R"(</message-popup></components></gui>)";
    ASSERT_TRUE(builder.BuildUI(files.Write("main_gui.xml", gui), "", "", false, nullptr))
        << builder.GetLastError();
    auto* roll = dynamic_cast<Roll*>(builder.FindComponentByName("roll"));
    auto* popup = dynamic_cast<MessagePopup*>(root.FindChild("MessagePopup", true));
    ASSERT_NE(roll, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(builder.FindComponentByName("MessagePopup"), popup) << "one pop-up, under the root";
    popup->setVisible(false);
    const juce::File text = juce::File::getCurrentWorkingDirectory().getChildFile("not-midi-either.mid");
    text.replaceWithText("MThd but not really");
    CallSlot<const std::string&>(*roll, "loadfile", text.getFullPathName().toStdString());
    EXPECT_TRUE(popup->isVisible());
    ASSERT_NE(popup->GetMessagePart(), nullptr);
    EXPECT_EQ(popup->GetMessagePart()->GetText(), "An error occured when trying to open the file " +
                                                      text.getFullPathName().toStdString() +
                                                      ". The file is not a valid MIDI file.");
    text.deleteFile();
}

// C and C# struck together are both shown as C in the major scale. A click
// on the pair whose pointer strays less than the snap moves nothing, so it
// must not erase the other voice, with or without Ctrl.
TEST_F(FreePianoRollWidgetTest, AClickThatMovesNothingKeepsTheNotesItOverlaps)
{
    Roll& roll = BuildRoll();
    const juce::ModifierKeys::Flags modifiers[] = {juce::ModifierKeys::noModifiers,
                                                   juce::ModifierKeys::commandModifier};
    for (const juce::ModifierKeys::Flags extra : modifiers)
    {
        NoteList list;
        list.count = 2;
        list[0] = FreeNote{4.0f, 2.0f, 60, 100, 0, 0, 60};
        list[1] = FreeNote{4.0f, 2.0f, 61, 100, 0, 0, 61};
        FreeNoteBlock::Write(list, mMixed.mData[kData].data);
        roll.UpdateViewFromModel(kData);
        mModel.Change(kScale, 0.0f);
        mModel.Change(kScale, 1.0f / 17.0f);
        ASSERT_EQ(roll.GetNotes()[1].pitch, 60) << "a unison in the scale";

        Drag(roll, 100.0f, YOfPitch(60), 102.0f, YOfPitch(60), extra); // a tenth of a step
        const NoteList& notes = roll.GetNotes();
        ASSERT_EQ(notes.count, 2u) << "modifiers " << extra;
        EXPECT_EQ(notes[0].start + notes[1].start, 8.0f) << "modifiers " << extra;
        EXPECT_EQ(notes[0].rawPitch + notes[1].rawPitch, 121) << "modifiers " << extra;
        EXPECT_EQ(Stored().count, 2u) << "modifiers " << extra;

        Drag(roll, 100.0f, YOfPitch(60), 140.0f, YOfPitch(60)); // a real move still moves
        EXPECT_EQ(roll.GetRange(), (FreeRange{6.0f, 8.0f})) << "modifiers " << extra;
    }
}

TEST_F(FreePianoRollWidgetTest, ReadsTheStoredBlockTransportAndScale)
{
    Roll& roll = BuildRoll();
    NoteList list;
    list.count = 2;
    list[0] = FreeNote{1.0f, 2.0f, 61, 90, 0, FreeNoteFlags::kSelected, 61};
    list[1] = FreeNote{5.0f, 1.0f, 64, 30, 0, 0, 64};
    std::vector<std::uint8_t> block;
    FreeNoteBlock::Write(list, block);
    std::uint32_t tooMany = 5000; // a corrupt count is clamped
    std::memcpy(block.data(), &tooMany, 4);
    mMixed.mData[kData].data = block;
    mMixed.mData[kData].edits.clear();
    roll.UpdateViewFromModel(kData);
    EXPECT_EQ(roll.GetNotes().count, 1024u);
    EXPECT_TRUE(mMixed.mData[kData].edits.empty()) << "a notification writes nothing";
    EXPECT_EQ(roll.GetNotes()[0].flags, 0);

    mModel.Change(kScale, 1.0f / 17.0f); // major: 61 is shown as 60
    EXPECT_EQ(roll.GetNotes()[0].pitch, 60);
    EXPECT_EQ(roll.GetNotes()[0].rawPitch, 61);
    mModel.Change(kScaleMode, 1.0f); // round up
    EXPECT_EQ(roll.GetNotes()[0].pitch, 62);
    mModel.Change(kRunning, 1.0f);
    mModel.Change(kPosition, 0.5f);
    EXPECT_TRUE(roll.IsRunning());
    EXPECT_EQ(roll.GetPlayPosition(), 8.0f);
    mModel.Change(kTrackLength, 7.0f / 15.0f);
    EXPECT_EQ(roll.GetTrackLength(), 8u);
}

TEST_F(FreePianoRollWidgetTest, AStoredStartOrLengthThatIsNoNumberIsReadInsideTheTrack)
{
    // A preset's block with starts and lengths that are not numbers: each is
    // read inside the 16-step track (NaN: step 0, the shortest length), the
    // other fields and notes as stored, and the next write stores numbers.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Roll& roll = BuildRoll();
    NoteList list;
    list.count = 4;
    list[0] = FreeNote{nan, 2.0f, 60, 90, 0, 0, 60};
    list[1] = FreeNote{3.0f, inf, 62, 80, 2, 0, 62};
    list[2] = FreeNote{-inf, nan, 64, 70, 0, FreeNoteFlags::kHighlighted, 64};
    list[3] = FreeNote{5.5f, 1.25f, 65, 60, 0, 0, 65};
    std::vector<std::uint8_t> block;
    FreeNoteBlock::Write(list, block);
    mMixed.mData[kData].data = block;
    mMixed.mData[kData].edits.clear();
    roll.UpdateViewFromModel(kData);
    EXPECT_TRUE(mMixed.mData[kData].edits.empty()) << "reading writes nothing";
    const std::pair<float, float> want[] = {{0.0f, 2.0f}, {3.0f, 16.0f}, {0.0f, 0.1f}, {5.5f, 1.25f}};
    const auto expectWanted = [&](const NoteList& notes, const char* where)
    {
        ASSERT_EQ(notes.count, 4u) << where;
        for (std::size_t i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(notes[i].start, want[i].first) << where << " note " << i;
            EXPECT_FLOAT_EQ(notes[i].length, want[i].second) << where << " note " << i;
            EXPECT_EQ(notes[i].pitch, list[i].pitch) << where << " note " << i;
            EXPECT_EQ(notes[i].velocity, list[i].velocity) << where << " note " << i;
            EXPECT_EQ(notes[i].channel, list[i].channel) << where << " note " << i;
            EXPECT_EQ(notes[i].flags, list[i].flags) << where << " note " << i;
        }
    };
    expectWanted(roll.GetNotes(), "read");
    // A scale notification requantises and writes the notes back.
    roll.UpdateViewFromModel(kScale);
    ASSERT_FALSE(mMixed.mData[kData].edits.empty());
    expectWanted(Stored(), "written");
}

TEST_F(FreePianoRollWidgetTest, TheLaneEditsVelocitiesAndTheStripFollows)
{
    Roll& roll = BuildRoll();
    Lane& lane = BuildLane();
    Strip& strip = BuildStrip();
    ASSERT_EQ(lane.GetRoll(), &roll);
    ASSERT_EQ(strip.GetRoll(), &roll);
    std::vector<std::pair<int, int>> ranges;
    SignalOf<int, int>(lane, "SelectedVelocityRangeChanged")
        .connect([&](int low, int high) { ranges.emplace_back(low, high); });
    DoubleClick(roll, 50.0f, YOfPitch(60));
    roll.SetCursor(2.0f);
    roll.WriteData(roll.GetNotes());
    EXPECT_EQ(ranges.back(), (std::pair<int, int>{128, -1})) << "nothing selected";
    EXPECT_EQ(strip.GetRange(), (FreeRange{2.0f, 2.0f}));

    // Velocity 100: the stick's top at 0.95 - 99 × 0.95 / 127 of the height.
    const float top = (0.95f - 99.0f * 0.95f / 127.0f) * kLaneHeight + 1.0f;
    EXPECT_EQ(lane.HitTestStick(45.0f, top), 0);
    lane.mouseDown(At(lane, 45.0f, top, 45.0f, top));
    EXPECT_EQ(strip.GetRange(), (FreeRange{2.0f, 3.0f})) << "the lane's range reaches the strip";
    lane.mouseDrag(At(lane, 45.0f, top - 95.0f, 45.0f, top));
    EXPECT_EQ(lane.GetShownNotes()[0].velocity, 127);
    EXPECT_EQ(roll.GetWorkingNotes()[0].velocity, 127) << "pushed into the roll's working copy";
    EXPECT_EQ(Stored()[0].velocity, 100) << "stored only at the release";
    lane.mouseExit(At(lane, 45.0f, top - 95.0f, 45.0f, top)); // leaving commits like a release
    EXPECT_EQ(Stored()[0].velocity, 127);
    EXPECT_EQ(ranges.back(), (std::pair<int, int>{127, 127}));
    lane.mouseDown(At(lane, 45.0f, 5.0f, 45.0f, 5.0f));
    lane.mouseDrag(At(lane, 45.0f, 200.0f, 45.0f, 5.0f));
    lane.mouseUp(At(lane, 45.0f, 200.0f, 45.0f, 5.0f));
    EXPECT_EQ(Stored()[0].velocity, 1) << "never below 1";

    // Two sticks at the pointer: the selected one wins, then the nearer left edge.
    NoteList two;
    two.count = 3;
    two[0] = FreeNote{1.0f, 4.0f, 50, 64, 0, 0, 50};
    two[1] = FreeNote{2.0f, 4.0f, 52, 64, 0, 0, 52};
    two[2] = FreeNote{2.5f, 4.0f, 53, 64, 0, FreeNoteFlags::kSelected, 53};
    lane.NotesChanged(two);
    const float sticks = (0.95f - 63.0f * 0.95f / 127.0f) * kLaneHeight + 1.0f;
    EXPECT_EQ(lane.HitTestStick(60.0f, sticks), 2);
    two[2].flags = 0;
    lane.NotesChanged(two);
    EXPECT_EQ(lane.HitTestStick(60.0f, sticks), 2) << "the nearest start";
    EXPECT_EQ(lane.HitTestStick(45.0f, sticks), 1);
    two[1].length = 0.0f;
    lane.NotesChanged(two);
    EXPECT_EQ(lane.HitTestStick(45.0f, sticks), 0) << "a note of length 0 cannot be hit";
}

TEST_F(FreePianoRollWidgetTest, LeavingTheLaneFromAStickLeavesNoNoteHighlighted)
{
    Roll& roll = BuildRoll();
    Lane& lane = BuildLane();
    DoubleClick(roll, 50.0f, YOfPitch(60));
    roll.WriteData(roll.GetNotes());
    const std::uint8_t hover = FreeNoteFlags::kHighlighted | FreeNoteFlags::kHovered;
    // Velocity 100: the stick's band starts at 0.95 - 99 × 0.95 / 127 of the height.
    const float top = (0.95f - 99.0f * 0.95f / 127.0f) * kLaneHeight + 1.0f;
    lane.mouseMove(At(lane, 45.0f, top, 45.0f, top));
    ASSERT_EQ(roll.GetWorkingNotes()[0].flags & hover, hover) << "the roll shows the hovered stick's note";
    // The pointer leaves straight from the stick: no move away from it comes first.
    lane.mouseExit(At(lane, 45.0f, top, 45.0f, top));
    EXPECT_EQ(roll.GetNotes()[0].flags & hover, 0);
    EXPECT_EQ(Stored()[0].flags & hover, 0) << "the stored notes carry no hover";
    EXPECT_EQ(lane.GetShownNotes()[0].flags & hover, 0);
}

/// Writes notes to the "Data" block and lets the roll read them (nothing selected).
void Store(Roll& roll, std::vector<std::uint8_t>& data, std::initializer_list<FreeNote> notes)
{
    NoteList list;
    for (const FreeNote& note : notes)
        list[list.count++] = note;
    FreeNoteBlock::Write(list, data);
    roll.UpdateViewFromModel(kData);
}

TEST_F(FreePianoRollWidgetTest, ArrowKeysMoveTheSelectionWhateverNoteThePointerRestsOn)
{
    // The pointer rests on an unselected note that cannot go further that
    // way: the selection still moves by the key.
    const struct
    {
        const char* what;
        FreeNote rested;
        int key;
        float start;
        int pitch;
    } cases[] = {
        {"right, beside a note ending at the track's end", FreeNote{15.0f, 1.0f, 64, 100, 0, 0, 64},
         juce::KeyPress::rightKey, 3.0f, 60},
        {"left, beside a note at step 0", FreeNote{0.0f, 1.0f, 64, 100, 0, 0, 64}, juce::KeyPress::leftKey,
         1.0f, 60},
        {"up, beside a note on the top row", FreeNote{10.0f, 1.0f, 71, 100, 0, 0, 71}, juce::KeyPress::upKey,
         2.0f, 61},
    };
    Roll& roll = BuildRoll();
    for (const auto& c : cases)
    {
        Store(roll, mMixed.mData[kData].data, {FreeNote{2.0f, 1.0f, 60, 100, 0, 0, 60}, c.rested});
        roll.mouseDown(At(roll, 50.0f, YOfPitch(60), 50.0f, YOfPitch(60))); // selects the note at step 2
        roll.mouseUp(At(roll, 50.0f, YOfPitch(60), 50.0f, YOfPitch(60)));
        const float restX = (c.rested.start + 0.5f) * 20.0f;
        roll.mouseMove(At(roll, restX, YOfPitch(c.rested.pitch), restX, YOfPitch(c.rested.pitch)));
        EXPECT_TRUE(roll.keyPressed(juce::KeyPress(c.key, 0, 0))) << c.what;
        const NoteList stored = Stored();
        ASSERT_EQ(stored.count, 2u) << c.what;
        const FreeNote& moved = stored[0].pitch == c.rested.pitch ? stored[1] : stored[0];
        EXPECT_EQ(moved.start, c.start) << c.what;
        EXPECT_EQ(moved.pitch, c.pitch) << c.what;
    }
}

TEST_F(FreePianoRollWidgetTest, KeysAfterALaneClickUseTheRangeTheLaneSet)
{
    // A note picked in the lane sets the range; with the pointer still over
    // the lane, Ctrl+D repeats that note right after it.
    Roll& roll = BuildRoll();
    Lane& lane = BuildLane();
    Store(roll, mMixed.mData[kData].data,
          {FreeNote{2.0f, 1.0f, 60, 100, 0, 0, 60}, FreeNote{8.0f, 1.0f, 64, 100, 0, 0, 64}});
    roll.mouseDown(At(roll, 50.0f, YOfPitch(60), 50.0f, YOfPitch(60)));
    roll.mouseUp(At(roll, 50.0f, YOfPitch(60), 50.0f, YOfPitch(60)));
    ASSERT_EQ(roll.GetRange(), (FreeRange{2.0f, 3.0f}));

    const float top = (0.95f - 99.0f * 0.95f / 127.0f) * kLaneHeight + 1.0f; // velocity 100
    lane.mouseMove(At(lane, 170.0f, top, 170.0f, top));
    lane.mouseDown(At(lane, 170.0f, top, 170.0f, top));
    lane.mouseUp(At(lane, 170.0f, top, 170.0f, top));
    lane.mouseMove(At(lane, 171.0f, top, 171.0f, top));
    ASSERT_EQ(roll.GetRange(), (FreeRange{8.0f, 9.0f}));

    EXPECT_TRUE(roll.keyPressed(juce::KeyPress('d', juce::ModifierKeys::commandModifier, 0)));
    const NoteList stored = Stored();
    ASSERT_EQ(stored.count, 3u);
    EXPECT_EQ(stored[2].start, 9.0f);
    EXPECT_EQ(stored[2].pitch, 64);
}

TEST_F(FreePianoRollWidgetTest, NudgedNotesCommittedByTheLaneKeepTheirRange)
{
    // A note nudged one step right, then the pointer passes over the lane:
    // the range moved with the note, so Ctrl+D repeats it right after it.
    Roll& roll = BuildRoll();
    Lane& lane = BuildLane();
    Store(roll, mMixed.mData[kData].data, {FreeNote{2.0f, 1.0f, 60, 100, 0, 0, 60}});
    roll.mouseDown(At(roll, 50.0f, YOfPitch(60), 50.0f, YOfPitch(60)));
    roll.mouseUp(At(roll, 50.0f, YOfPitch(60), 50.0f, YOfPitch(60)));
    EXPECT_TRUE(roll.keyPressed(juce::KeyPress(juce::KeyPress::rightKey, 0, 0)));
    lane.mouseMove(At(lane, 300.0f, 5.0f, 300.0f, 5.0f));
    lane.mouseExit(At(lane, 300.0f, 5.0f, 300.0f, 5.0f));
    ASSERT_EQ(roll.GetNotes()[0].start, 3.0f);
    EXPECT_EQ(roll.GetRange(), (FreeRange{3.0f, 4.0f}));

    EXPECT_TRUE(roll.keyPressed(juce::KeyPress('d', juce::ModifierKeys::commandModifier, 0)));
    const NoteList stored = Stored();
    ASSERT_EQ(stored.count, 2u);
    EXPECT_EQ(stored[1].start, 4.0f);
}

TEST_F(FreePianoRollWidgetTest, AReleaseThatCommitsNothingLeavesTheLaneWithTheStoredNotes)
{
    // A Ctrl-drag by a tenth of a step copies nothing; the lane, told of the
    // copy while dragging, must not keep it and store it when left.
    Roll& roll = BuildRoll();
    Lane& lane = BuildLane();
    Store(roll, mMixed.mData[kData].data, {FreeNote{4.0f, 2.0f, 60, 100, 0, 0, 60}});
    Drag(roll, 100.0f, YOfPitch(60), 102.0f, YOfPitch(60), juce::ModifierKeys::commandModifier);
    ASSERT_EQ(roll.GetNotes().count, 1u);
    EXPECT_EQ(lane.GetShownNotes().count, 1u) << "the lane shows the stored notes";

    lane.mouseMove(At(lane, 300.0f, 5.0f, 300.0f, 5.0f));
    lane.mouseExit(At(lane, 300.0f, 5.0f, 300.0f, 5.0f));
    const NoteList stored = Stored();
    ASSERT_EQ(stored.count, 1u);
    EXPECT_EQ(stored[0].start, 4.0f);
    EXPECT_EQ(stored[0].length, 2.0f);
}

/// The areas a component asks to have painted again.
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        mAreas.push_back({});
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        mAreas.push_back(area);
        return true;
    }
    void releaseResources() override {}
    std::vector<juce::Rectangle<int>> Take() { return std::exchange(mAreas, {}); }

private:
    std::vector<juce::Rectangle<int>> mAreas;
};

TEST_F(FreePianoRollWidgetTest, TheLaneFollowsTheTransportWithTheRollsStrips)
{
    Roll& roll = BuildRoll();
    Lane& lane = BuildLane();
    auto* rollAreas = new RepaintRecorder;
    auto* laneAreas = new RepaintRecorder;
    roll.setCachedComponentImage(rollAreas);
    lane.setCachedComponentImage(laneAreas);
    rollAreas->Take(); // installing an image repaints it whole
    laneAreas->Take();
    // 20 pixels a step at scale 1: a line's strip starts 2 pixels before it and is 10
    // wide, cut at the component's edges.
    using Areas = std::vector<juce::Rectangle<int>>;
    const struct
    {
        const char* what;
        int param;
        float value;
        Areas roll;
        Areas lane;
    } cases[] = {
        {"running", kRunning, 1.0f, {{0, 0, 8, kHeight}}, {{0, 0, 8, kLaneHeight}}},
        {"still running", kRunning, 1.0f, {}, {}},
        {"position 4",
         kPosition,
         0.25f,
         {{0, 0, 8, kHeight}, {78, 0, 10, kHeight}},
         {{0, 0, 8, kLaneHeight}, {78, 0, 10, kLaneHeight}}},
        {"same position", kPosition, 0.25f, {}, {}},
        {"track length 16 to 8",
         kTrackLength,
         7.0f / 15.0f,
         {{158, 0, 162, kHeight}},
         {{158, 0, 162, kLaneHeight}}},
    };
    for (const auto& c : cases)
    {
        mModel.Change(c.param, c.value); // the model tells the last view bound: the lane
        roll.UpdateViewFromModel(c.param);
        EXPECT_EQ(rollAreas->Take(), c.roll) << c.what;
        EXPECT_EQ(laneAreas->Take(), c.lane) << c.what;
    }
    EXPECT_TRUE(lane.IsRunning());
    EXPECT_EQ(lane.GetPlayPosition(), 4.0f);
    EXPECT_EQ(lane.GetTrackLength(), 8u);
    EXPECT_EQ(roll.GetTrackLength(), 8u);
    roll.setCachedComponentImage(nullptr);
    lane.setCachedComponentImage(nullptr);
}

TEST_F(FreePianoRollWidgetTest, PicturesOfTheRollLaneAndStrip)
{
    Roll& roll = BuildRoll(R"(notes-color="ff3080ff" lines-color="ff303030")");
    Lane& lane = BuildLane();
    BuildStrip(); // in the picture beside the roll and lane
    // The last view bound to a parameter of the model is the one it tells: the lane.
    const auto change = [&](int id, float value)
    {
        mModel.Change(id, value);
        roll.UpdateViewFromModel(id);
    };
    change(kScale, 1.0f / 17.0f);
    change(kTrackLength, 11.0f / 15.0f);
    change(kRunning, 1.0f);
    change(kPosition, 0.5f);
    const auto add = [&](float x, int pitch)
    {
        DoubleClick(roll, x, YOfPitch(pitch));
        roll.SetCursor(0.0f);
    };
    add(10.0f, 60);
    add(70.0f, 64);
    add(130.0f, 67);
    Drag(roll, 138.0f, YOfPitch(67), 178.0f, YOfPitch(67)); // stretched to three steps
    Drag(roll, 70.0f, YOfPitch(64), 70.0f, YOfPitch(64) - 9.0f, juce::ModifierKeys::altModifier);
    Drag(roll, 130.0f, YOfPitch(67), 130.0f, YOfPitch(67) + 6.0f, juce::ModifierKeys::altModifier);
    roll.SetCursor(4.0f);
    juce::Component desktop;
    desktop.setBounds(40, 40, mRoot->getWidth(), mRoot->getHeight());
    desktop.addAndMakeVisible(*mRoot);
    desktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    desktop.setVisible(true);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.isShowing(); }));
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = desktop.createComponentSnapshot(desktop.getLocalBounds());
    SavePng(shot, "free_piano_roll.png");
    desktop.removeChildComponent(mRoot.get());

    // The note at step 0 of pitch 60, the black-key row of pitch 61 darker than 62's, the
    // inactive area past step 12, the playback line at step 4 and the red cursor in the strip.
    const int rollTop = 30;
    const juce::Colour loud = shot.getPixelAt(75, rollTop + static_cast<int>(YOfPitch(64)));
    const juce::Colour soft = shot.getPixelAt(135, rollTop + static_cast<int>(YOfPitch(67)));
    EXPECT_GT(loud.getBlue(), loud.getRed() + 100) << "a loud note in the blue notes colour";
    EXPECT_GT(loud.getSaturation(), soft.getSaturation() + 0.3f) << "a soft note duller";
    const juce::Colour row61 = shot.getPixelAt(230, rollTop + static_cast<int>(YOfPitch(61)));
    const juce::Colour row62 = shot.getPixelAt(230, rollTop + static_cast<int>(YOfPitch(62)));
    EXPECT_LT(row61.getBrightness(), row62.getBrightness());
    EXPECT_EQ(shot.getPixelAt(290, rollTop + 5), juce::Colour(0xFF404040u)) << "past the track length";
    EXPECT_EQ(shot.getPixelAt(240, rollTop + 5), juce::Colour(0xFFFFFFFFu)) << "the track length line";
    EXPECT_EQ(shot.getPixelAt(160, rollTop + 200), juce::Colour(0xFFFF4040u)) << "playback line";
    EXPECT_EQ(Stored()[0].length, 1.0f);
    EXPECT_EQ(Stored()[2].length, 3.0f);
    EXPECT_EQ(shot.getPixelAt(80, 25), juce::Colour(0xFFFF0000u)) << "cursor marker";
    EXPECT_GT(shot.getPixelAt(135, 270 + 50).getBrightness(), 0.0f);
    (void)lane;
}

// The rows of the scale's pitches are mixed a quarter toward the notes colour,
// only in a scale; black-key rows are five sixths as bright in every scale.
TEST_F(FreePianoRollWidgetTest, InScaleRowsAreTintedAndBlackKeyRowsDarkened)
{
    const juce::Colour notes(0xFF3080FFu);
    const juce::Colour dark(0xFF4C4C4Cu); // the first group of four steps
    Roll& roll = BuildRoll(R"(notes-color="ff3080ff")");
    const juce::Colour tinted = dark.interpolatedWith(notes, 0.25f);
    const auto shaded = [](juce::Colour c)
    {
        const auto sixths = [](juce::uint8 v) { return static_cast<juce::uint8>(v * 5 / 6); };
        return juce::Colour(sixths(c.getRed()), sixths(c.getGreen()), sixths(c.getBlue()), c.getAlpha());
    };
    struct Case
    {
        int scale;
        int pitch;
        juce::Colour colour;
    };
    // Scale 2, natural minor: C D Eb F G Ab Bb.
    const Case cases[] = {{0, 62, dark},         {0, 64, dark}, {0, 63, shaded(dark)},
                          {2, 62, tinted},       {2, 64, dark}, {2, 63, shaded(tinted)},
                          {2, 61, shaded(dark)}, {2, 69, dark}, {2, 68, shaded(tinted)}};
    for (const Case& c : cases)
    {
        mModel.Change(kScale, static_cast<float>(c.scale) / 17.0f);
        roll.UpdateViewFromModel(kScale);
        const juce::Image shot = roll.createComponentSnapshot(roll.getLocalBounds());
        // Step 1.5 of the first band, in the middle of the pitch's row.
        EXPECT_EQ(shot.getPixelAt(30, static_cast<int>(YOfPitch(c.pitch))), c.colour)
            << "scale " << c.scale << ", pitch " << c.pitch;
    }
}

TEST_F(FreePianoRollWidgetTest, TheStripBandsTheRangeWidenedByTheSelectedNotes)
{
    Roll& roll = BuildRoll();
    Strip& strip = BuildStrip();
    // Two selected notes, at steps 2 and 8 (20 pixels a step).
    DoubleClick(roll, 50.0f, YOfPitch(60));
    DoubleClick(roll, 170.0f, YOfPitch(62));
    ASSERT_EQ(strip.GetRange(), (FreeRange{8.0f, 9.0f}));
    juce::Component desktop;
    desktop.setBounds(40, 40, mRoot->getWidth(), mRoot->getHeight());
    desktop.addAndMakeVisible(*mRoot);
    desktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    desktop.setVisible(true);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.isShowing(); }));
    const auto shoot = [&](FreeRange range, const char* picture)
    {
        strip.RangeChanged(range);
        DeclarativeUI::Testing::PumpMessages(50);
        const juce::Image shot = desktop.createComponentSnapshot(desktop.getLocalBounds());
        SavePng(shot, picture);
        return shot;
    };
    const juce::Colour band(0xFF00FF00u);
    const juce::Colour bar(0xFFFFFFFFu);
    // The range (12, 14) widened to the notes: a band from step 2 to 14, a bar over each note.
    const juce::Image widened = shoot({12.0f, 14.0f}, "free_roll_strip_band.png");
    EXPECT_EQ(widened.getPixelAt(100, 10), band);
    EXPECT_EQ(widened.getPixelAt(270, 10), band);
    EXPECT_NE(widened.getPixelAt(290, 10), band) << "past the range";
    EXPECT_EQ(widened.getPixelAt(50, 2), bar);
    EXPECT_EQ(widened.getPixelAt(170, 2), bar);
    EXPECT_EQ(widened.getPixelAt(100, 2), band) << "no note there";
    EXPECT_NE(widened.getPixelAt(100, 25), band) << "below the band's height";
    // A range ending before it starts: only the selected notes' extent, steps 2 to 9.
    const juce::Image reversed = shoot({14.0f, 12.0f}, "free_roll_strip_reversed.png");
    EXPECT_EQ(reversed.getPixelAt(100, 10), band);
    EXPECT_NE(reversed.getPixelAt(270, 10), band);
    EXPECT_EQ(reversed.getPixelAt(170, 2), bar);
    desktop.removeChildComponent(mRoot.get());
}

TEST_F(FreePianoRollWidgetTest, AStripSizeBeyondTheLargestFloatFailsTheBuild)
{
    for (const char* size : {"range-height", "selected-notes-height", "cursor-height", "cursor-width"})
    {
        // 1e39, above the largest float (about 3.4e38); each strip named after its size.
        const std::string error = BuildErrorOf(std::string("<freepianoroll-rangedisplay title=\"") + size +
                                               "\" x=\"0\" y=\"0\" w=\"100\" h=\"30\" " + size +
                                               "=\"1000000000000000000000 * 1000000000000000000\"/>");
        EXPECT_NE(error.find(std::string("attribute ") + size + " too big: "), std::string::npos)
            << size << ": " << error;
    }
}

TEST_F(FreePianoRollWidgetTest, GridsAndSizesMayNameTheGuiConstants)
{
    mRegistry.AddDoubleConstant("ROLL_ROWS", 24.0, false);
    mRegistry.AddDoubleConstant("ROLL_LOW", 48.0, false);
    mRegistry.AddDoubleConstant("ROLL_STEPS", 16.0, false);
    mRegistry.AddDoubleConstant("HANDLE", 12.0, false);
    Roll& roll = BuildNamed<Roll>(
        "<freepianoroll title=\"roll\" x=\"0\" y=\"30\" w=\"320\" h=\"240\" rows-count=\"ROLL_ROWS\" "
        "min-midi-note=\"ROLL_LOW\" track-max-length=\"ROLL_STEPS\">" +
            RollParams() + "</freepianoroll>",
        "roll");
    EXPECT_EQ(roll.GetRows(), 24u);
    EXPECT_EQ(roll.GetMinNote(), 48u);
    EXPECT_EQ(roll.GetMaxSteps(), 16u);
    // A refused grid still names its limit when it comes from a constant.
    EXPECT_NE(BuildErrorOf("<freepianoroll title=\"bad\" w=\"100\" h=\"100\" rows-count=\"ROLL_ROWS * 6\">" +
                           RollParams() + "</freepianoroll>")
                  .find("Number of rows should be between 1 and 128 to be a valid piano roll"),
              std::string::npos);

    Lane& lane = BuildNamed<Lane>("<freevelocityroll title=\"lane\" x=\"0\" y=\"270\" w=\"320\" h=\"100\" "
                                  "track-max-length=\"ROLL_STEPS\" "
                                  "notes-height=\"HANDLE\" pretty-alpha-amount=\"HANDLE / 24\">" +
                                      Param("IsRunning", kRunning) + Param("CurentPosition", kPosition) +
                                      Param("TrackLength", kTrackLength) + "</freevelocityroll>",
                                  "lane");
    EXPECT_EQ(lane.GetLook().notesHeight, 12.0f);
    EXPECT_EQ(lane.GetLook().prettyAlphaAmount, 0.5f);
    // 16 steps of 20 pixels: a loud note at step 4 is hit from x 80 to 100.
    NoteList notes;
    notes.count = 1;
    notes[0] = FreeNote{4.0f, 1.0f, 60, 127, 0, 0, 60};
    lane.NotesChanged(notes);
    EXPECT_EQ(lane.HitTestStick(90.0f, 2.0f), 0);
    EXPECT_EQ(lane.HitTestStick(110.0f, 2.0f), -1);

    Strip& strip = BuildNamed<Strip>("<freepianoroll-rangedisplay title=\"strip\" x=\"0\" y=\"0\" w=\"320\" "
                                     "h=\"30\" track-max-length=\"ROLL_STEPS\" free-piano-roll=\"roll\" "
                                     "range-height=\"HANDLE\"/>",
                                     "strip");
    EXPECT_EQ(strip.GetLook().rangeHeight, 12.0f);
}

TEST_F(FreePianoRollWidgetTest, AWindowsPointerAddsMovesAndNamesNotes)
{
    Roll& roll = BuildRoll(R"(notes-color="ff30c060")");
    std::vector<int> hovered;
    SignalOf<int>(roll, "HoveredNote").connect([&](int pitch) { hovered.push_back(pitch); });
    juce::Component desktop;
    desktop.setBounds(60, 60, mRoot->getWidth(), mRoot->getHeight());
    desktop.addAndMakeVisible(*mRoot);
    desktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    desktop.setVisible(true);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.isShowing(); }));
    std::int64_t time = 1000;
    const auto send = [&](float x, float y, bool down) {
        SendPeerMouse(desktop, {x, 30.0f + y}, LeftButtonIf(down), time += 40);
    };
    send(150.0f, YOfPitch(64), false);
    EXPECT_EQ(hovered.back(), 64) << "the pitch under the pointer";
    for (int click = 0; click < 2; ++click)
    {
        send(150.0f, YOfPitch(64), true);
        send(150.0f, YOfPitch(64), false);
    }
    NoteList stored = Stored();
    ASSERT_EQ(stored.count, 1u) << "a double click adds a note";
    EXPECT_EQ(stored[0].start, 7.0f);
    time += 1000; // not a third click
    send(150.0f, YOfPitch(64), false);
    send(150.0f, YOfPitch(64), true);
    send(180.0f, YOfPitch(66), true);
    send(210.0f, YOfPitch(67), true);
    send(210.0f, YOfPitch(67), false);
    stored = Stored();
    EXPECT_EQ(stored[0].start, 10.0f);
    EXPECT_EQ(stored[0].pitch, 67);
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = desktop.createComponentSnapshot(desktop.getLocalBounds());
    SavePng(shot, "free_piano_roll_window.png");
    const juce::Colour note = shot.getPixelAt(210, 30 + static_cast<int>(YOfPitch(67)));
    EXPECT_GT(note.getGreen(), note.getRed() + 40) << "the moved note in its green";
    send(400.0f, 400.0f, false);
    desktop.removeChildComponent(mRoot.get());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
