// MIDI learn in the shipped editor on a 1280x800 screen: the toolbar's MIDI
// button opens the assignment list, LEARN and a click on a panel knob pick
// the parameter, the controller the host then sends is learnt and listed
// (every text of the list legible), and the Delete key on its selected row
// removes it. The list opens on the assignments the instrument starts with,
// each under its name on the panel, every row's texts at one size.

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DeclarativeCore/IViewControlled.h"
#include "Midi/IMidiAssignmentManager.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/combobox/Combobox.h"
#include "widgets/sliders/ISlider.h"
#include "widgets/midi/MidiAssignmentResultList.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using JuceQuenmarLib::MidiAssignmentResultList;

constexpr const char* kPanel = "MIDI Learn Panel";
constexpr const char* kOpen = "Toolbar MIDI Button";
constexpr const char* kClose = "MIDI Learn Panel Close";
constexpr const char* kLearn = "MIDI Learn Switch";
constexpr const char* kList = "MIDI Assignments";
constexpr const char* kHeader = "MIDI Assignments Header";
constexpr const char* kTarget = "Env1_Attack";
/// A controller the factory configuration leaves free, on the first channel.
constexpr int kController = 20;
constexpr int kChannel = 0;
constexpr int kHelpersPerChannel = 130;
constexpr double kMovedValue = 100.0 / 127.0;
constexpr int kNbChannels = 16;
/// The cutoff's factory controller, and its name on the panel.
constexpr int kCutoffController = 74;
constexpr const char* kCutoff = "Filter_Cutoff";
constexpr const char* kCutoffOnPanel = "Filter Cutoff";
/// A drawn text height may differ from the asked one by its rounding.
constexpr float kTextSizeTolerance = 1.0f;

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class ShippedMidiLearnTest : public ShippedEditorTest
{
protected:
    ParamId Id(const std::string& name)
    {
        const std::optional<uint32_t> id = GetParamIdFromName(mController->GetSlotInstrument(0), name);
        EXPECT_TRUE(id.has_value()) << name;
        return MakeParamId(0, id.value_or(0));
    }

    /// The host passes a moved controller on as its helper parameter.
    void SendController(int controller, double value)
    {
        const int32_t first = mController->GetMidiFrontEnd().mFirstHelper;
        RunOnMessageThread(
            [&]
            {
                mController->setParamNormalized(
                    static_cast<Steinberg::Vst::ParamID>(first + kChannel * kHelpersPerChannel + controller),
                    value);
            });
        Settle();
    }

    /// The (parameter, controller) pairs the instrument's configuration assigns on every channel.
    std::set<std::pair<int32_t, int>> ConfiguredAssignments()
    {
        std::set<std::pair<int32_t, int>> assigned;
        for (int channel = 0; channel < kNbChannels; ++channel)
            for (int controller = 0; controller < kHelpersPerChannel; ++controller)
            {
                const int32_t id = mController->GetMidiConfigValue(controller, channel, false);
                if (id != -1)
                    assigned.insert({id, controller});
            }
        return assigned;
    }

    std::set<std::pair<int32_t, int>> ListedAssignments()
    {
        std::set<std::pair<int32_t, int>> listed;
        RunOnMessageThread(
            [&]
            {
                auto* list = dynamic_cast<MidiAssignmentResultList*>(mBuilder->FindComponentByName(kList));
                ASSERT_NE(list, nullptr);
                for (const auto& row : list->GetRowRecords())
                    if (row.mCC != -1)
                        listed.insert({static_cast<int32_t>(row.mParamId), row.mCC});
            });
        return listed;
    }

    /// Every row's controller number and range ends drawn at the list's sizes: the
    /// controller number at the list's text size, the ends at half a row, each end whole
    /// across its cell.
    void ExpectOneTextSize(const std::string& when)
    {
        SCOPED_TRACE(when);
        RunOnMessageThread(
            [&]
            {
                auto* list = dynamic_cast<MidiAssignmentResultList*>(mBuilder->FindComponentByName(kList));
                ASSERT_NE(list, nullptr);
                const float endSize = static_cast<float>(list->GetRowHeight() / 2);
                const float numberSize = list->GetTextSize();
                const auto& rows = list->GetRowRecords();
                for (std::size_t i = 0; i < rows.size(); ++i)
                {
                    const std::pair<juce::Component*, float> cells[] = {{rows[i].mCCCell.get(), numberSize},
                                                                        {rows[i].mMinSlider.get(), endSize},
                                                                        {rows[i].mMaxSlider.get(), endSize}};
                    for (const auto* slider : {rows[i].mMinSlider.get(), rows[i].mMaxSlider.get()})
                        if (slider != nullptr)
                        {
                            const std::string text = slider->GetMainDrawable().GetText();
                            EXPECT_LE(slider->GetTextPart().GetScaledFont().getStringWidthFloat(text),
                                      static_cast<float>(slider->getWidth()))
                                << "row " << i << ": " << text << " is cut by its cell";
                        }
                    for (const auto& [cell, size] : cells)
                    {
                        if (cell == nullptr)
                            continue;
                        std::vector<ComponentReading> readings;
                        ReadTexts(*cell, readings);
                        for (const ComponentReading& reading : readings)
                            for (const GlyphReading& glyph : reading.mGlyphs)
                                EXPECT_NEAR(glyph.mPixels, size, kTextSizeTolerance)
                                    << "row " << i << ": " << reading.mName;
                    }
                }
            });
    }

    /// Every text the list draws in the rows it shows whole: the list scrolls, and a row it
    /// shows in part at its edge is cut there.
    std::vector<ComponentReading> WholeRowTexts()
    {
        std::vector<ComponentReading> readings;
        RunOnMessageThread(
            [&]
            {
                auto* list = dynamic_cast<MidiAssignmentResultList*>(mBuilder->FindComponentByName(kList));
                ASSERT_NE(list, nullptr);
                const int h = list->GetRowHeight();
                juce::Rectangle<int> whole;
                std::vector<juce::Component*> cells;
                const auto& rows = list->GetRowRecords();
                for (std::size_t row = 0; row < rows.size(); ++row)
                {
                    const int top = list->GetRowTop(static_cast<int>(row));
                    if (top < 0 || top + h > list->getHeight())
                        continue;
                    const juce::Rectangle<int> area(0, top, list->getWidth(), h);
                    whole = whole.isEmpty() ? area : whole.getUnion(area);
                    for (juce::Component* cell : {static_cast<juce::Component*>(rows[row].mCCCell.get()),
                                                  static_cast<juce::Component*>(rows[row].mMinSlider.get()),
                                                  static_cast<juce::Component*>(rows[row].mMaxSlider.get())})
                        if (cell != nullptr)
                            cells.push_back(cell);
                }
                ASSERT_FALSE(whole.isEmpty()) << "the list shows a row whole";
                juce::Image image(juce::Image::ARGB, list->getWidth(), list->getHeight(), true);
                GlyphRecorder recorder(image);
                {
                    juce::Graphics g(recorder);
                    g.reduceClipRegion(whole);
                    list->paint(g);
                }
                if (!recorder.mGlyphs.empty())
                    readings.push_back({list->getName().toStdString(), recorder.mGlyphs});
                for (juce::Component* cell : cells)
                    ReadTexts(*cell, readings);
            });
        return readings;
    }

    /// The list's row of the parameter assigned to the controller, if it lists one.
    std::optional<int> ListedRow(ParamId id, int controller)
    {
        std::optional<int> found;
        RunOnMessageThread(
            [&]
            {
                auto* list = dynamic_cast<MidiAssignmentResultList*>(mBuilder->FindComponentByName(kList));
                ASSERT_NE(list, nullptr);
                const auto& rows = list->GetRowRecords();
                for (size_t row = 0; row < rows.size() && !found; ++row)
                    if (rows[row].mParamId == id && rows[row].mCC == controller)
                        found = static_cast<int>(row);
            });
        return found;
    }
};

TEST_F(ShippedMidiLearnTest, AControllerIsLearntListedAndRemoved)
{
    const ParamId target = Id(kTarget);
    ASSERT_EQ(mController->GetMidiConfigValue(kController, kChannel, false), -1) << "a free controller";
    Click(kOpen);
    ASSERT_TRUE(WaitFor([&] { return Showing(kPanel); })) << "MIDI opens the MIDI learn panel";
    ExpectInsideEditor(ScreenBounds(kPanel), "the MIDI learn panel");

    Click(kLearn);
    ASSERT_TRUE(mController->IsMidiLearnActive()) << "LEARN turns MIDI learn on";
    Click(kTarget);
    EXPECT_EQ(mController->GetMidiLearnParamId(), static_cast<int32_t>(target)) << "the clicked knob waits";
    const float before = mController->GetParamFloatValue(target);
    SendController(kController, kMovedValue);
    EXPECT_EQ(mController->GetMidiConfigValue(kController, kChannel, false), static_cast<int32_t>(target))
        << "the moved controller drives the knob";
    EXPECT_FLOAT_EQ(mController->GetParamFloatValue(target), before) << "learning moves nothing";
    ASSERT_TRUE(WaitFor([&] { return ListedRow(target, kController).has_value(); })) << "the list shows it";
    // The range reads in the parameter's own unit, seconds or milliseconds, as its knob does.
    std::vector<std::string> ends;
    const size_t listedRow = static_cast<size_t>(ListedRow(target, kController).value_or(0));
    RunOnMessageThread(
        [&]
        {
            auto* list = dynamic_cast<MidiAssignmentResultList*>(mBuilder->FindComponentByName(kList));
            ASSERT_NE(list, nullptr);
            const auto& listed = list->GetRowRecords().at(listedRow);
            for (const auto* slider : {listed.mMinSlider.get(), listed.mMaxSlider.get()})
                if (slider != nullptr)
                    ends.push_back(slider->GetMainDrawable().GetText());
        });
    ASSERT_EQ(ends.size(), 2u) << "a row has both ends of its range";
    for (const std::string& text : ends)
        EXPECT_TRUE(EndsWith(text, " ms") || EndsWith(text, " s")) << text;
    // Every text of the list reads whole at the zoom the editor opens at,
    // the controller number's box among them.
    ASSERT_EQ(mScreenW, 1280) << "the test reads the list on the usual 1280x800 screen";
    std::vector<ComponentReading> controllerBox;
    RunOnMessageThread(
        [&]
        {
            auto* list = dynamic_cast<MidiAssignmentResultList*>(mBuilder->FindComponentByName(kList));
            ASSERT_NE(list, nullptr);
            if (auto* cell = list->GetRowRecords().at(listedRow).mCCCell.get())
                ReadTexts(*cell, controllerBox);
        });
    EXPECT_FALSE(controllerBox.empty()) << "the controller number's box draws its number";
    ExpectLegible(controllerBox);
    const std::vector<ComponentReading> header = TextsOf(kHeader);
    EXPECT_FALSE(header.empty()) << "the header draws the column titles";
    ExpectLegible(header);
    ExpectLegible(WholeRowTexts());
    Picture("midi-learn-list.png");

    // Removed: its row selected with a click, then the Delete key.
    const int row = ListedRow(target, kController).value_or(0);
    RunOnMessageThread(
        [&]
        {
            auto* list = dynamic_cast<MidiAssignmentResultList*>(mBuilder->FindComponentByName(kList));
            ASSERT_NE(list, nullptr);
            list->ScrollToRow(row);
            // On the row's parameter name, clear of its channel and range cells.
            mPointer->ClickAt(*list,
                              {list->getWidth() * 2 / 5, list->GetRowTop(row) + list->GetRowHeight() / 2});
        });
    Settle();
    RunOnMessageThread(
        [&]
        {
            auto* list = mBuilder->FindComponentByName(kList);
            PressDeleteKey(*list);
        });
    EXPECT_TRUE(WaitFor([&] { return !ListedRow(target, kController).has_value(); })) << "the row goes";
    EXPECT_EQ(mController->GetMidiConfigValue(kController, kChannel, false), -1) << "and its assignment";

    Click(kClose);
    EXPECT_TRUE(WaitFor([&] { return !Showing(kPanel); })) << "CLOSE closes it";
    EXPECT_FALSE(mController->IsMidiLearnActive()) << "learn ends with the panel";
}

TEST_F(ShippedMidiLearnTest, TheListOpensOnTheFactoryAssignmentsUnderThePanelsNamesAtOneTextSize)
{
    const ParamId cutoff = Id(kCutoff);
    const std::set<std::pair<int32_t, int>> configured = ConfiguredAssignments();
    ASSERT_TRUE(configured.count({static_cast<int32_t>(cutoff), kCutoffController}) == 1)
        << "the factory configuration moves the cutoff with controller " << kCutoffController;
    Click(kOpen);
    ASSERT_TRUE(WaitFor([&] { return Showing(kPanel); }));
    EXPECT_TRUE(WaitFor([&] { return ListedAssignments() == configured; }))
        << "the list shows every assignment the instrument starts with: " << configured.size()
        << " assigned, " << ListedAssignments().size() << " listed";
    RunOnMessageThread(
        [&]
        {
            auto* list = dynamic_cast<MidiAssignmentResultList*>(mBuilder->FindComponentByName(kList));
            ASSERT_NE(list, nullptr);
            for (const auto& row : list->GetRowRecords())
            {
                const std::string name = JuceQuenmarLib::MidiAssignmentCellText(
                    row, JuceQuenmarLib::MidiAssignmentColumns::kControl);
                EXPECT_FALSE(name.empty());
                EXPECT_EQ(name.find('_'), std::string::npos) << name << " is an internal name";
                if (row.mCC == kCutoffController)
                    EXPECT_EQ(name, kCutoffOnPanel);
            }
        });
    ExpectOneTextSize("as the list opens");
    Picture("midi-learn-factory.png");

    // One more row, learnt: the rows already there keep their sizes.
    Click(kLearn);
    Click(kTarget);
    SendController(kController, kMovedValue);
    ASSERT_TRUE(WaitFor([&] { return ListedRow(Id(kTarget), kController).has_value(); }));
    Settle();
    ExpectOneTextSize("with a learnt row");
    ExpectLegible(WholeRowTexts());
    Picture("midi-learn-factory-and-learnt.png");
    Click(kLearn);
    RunOnMessageThread(
        [&]
        { mController->SetMIDICCAssigned(static_cast<int32_t>(Id(kTarget)), -1, kChannel, false, true); });
    Click(kClose);
    EXPECT_TRUE(WaitFor([&] { return !Showing(kPanel); }));
}

// Every control a musician moves on the panel (knobs, buttons, combo boxes)
// learns through the instance it edits: a handle without the instance's
// assignment manager shows no learn state and no assignment.
TEST_F(ShippedMidiLearnTest, EveryControlOfThePanelLearnsThroughTheInstance)
{
    const JuceQuenmarLib::IMidiAssignmentManager* instance = mController;
    std::vector<std::string> without;
    int knobs = 0;
    int buttons = 0;
    int boxes = 0;
    RunOnMessageThread(
        [&]
        {
            std::vector<juce::Component*> open{mController->GetEditor().GetRootView()};
            while (!open.empty())
            {
                juce::Component* component = open.back();
                open.pop_back();
                for (juce::Component* child : component->getChildren())
                    open.push_back(child);
                int* count = dynamic_cast<JuceQuenmarLib::ISlider*>(component) != nullptr ? &knobs
                             : dynamic_cast<JuceQuenmarLib::ButtonControlled*>(component) != nullptr
                                 ? &buttons
                             : dynamic_cast<JuceQuenmarLib::Combobox*>(component) != nullptr ? &boxes
                                                                                             : nullptr;
                auto* view = dynamic_cast<JuceQuenmarLib::DeclarativeUI::IViewControlled*>(component);
                if (count == nullptr || view == nullptr || !view->HasControllers())
                    continue;
                ++*count;
                const int first = view->GetParamIdFromIdx(std::size_t{0});
                if (view->GetMidiAssignable(first).GetManager() != instance)
                    without.push_back(component->getName().toStdString());
            }
        });
    EXPECT_GT(knobs, 100);
    EXPECT_GT(buttons, 20);
    EXPECT_GT(boxes, 10);
    EXPECT_TRUE(without.empty()) << ::testing::PrintToString(without);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
