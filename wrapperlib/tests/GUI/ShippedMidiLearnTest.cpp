// MIDI learn in the shipped editor on a 1280x800 screen: the toolbar's MIDI
// button opens the assignment list, LEARN and a click on a panel knob pick
// the parameter, the controller the host then sends is learnt and listed
// (every text of the list legible), and the Delete key on its selected row
// removes it.

#include <optional>
#include <string>
#include <vector>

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
    ExpectLegible(TextsOf(kList));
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

} // namespace
} // namespace Quenmar::WrapperLib::Testing
