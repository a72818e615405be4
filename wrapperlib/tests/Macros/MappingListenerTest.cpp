// The mapping manager as a listener of the control parameters: the current
// slot, mapping mode against MIDI learn, the macro being edited, the
// controller model, the hardware part buttons, mapping parameters moved from
// outside, and the mapped names a selector offers beyond the configuration.

#include "LookupFixture.h"

#include "wrapperlib/src/Macros/IMappingSelector.h"

#include "basictools/tests/SingletonLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

constexpr int kHost = OriginCode(ChangeOrigin::kHost);

/// Stores a value as the front end would, then tells the manager.
void Change(Rig& rig, const std::string& name, float value, int origin = kHost)
{
    const ParamId id = Rig::Id(name);
    rig.mParameters.mValues[id] = value;
    rig.mManager.ParamChangedNotification(id, ParamValue(value), origin);
}

float Value(const Rig& rig, const std::string& name)
{
    return rig.mParameters.GetParamFloatValue(Rig::Id(name));
}

size_t WritesOf(const Rig& rig, const std::string& name)
{
    const ParamId id = Rig::Id(name);
    return static_cast<size_t>(std::count_if(rig.mParameters.mWrites.begin(), rig.mParameters.mWrites.end(),
                                             [id](const auto& write) { return write.second == id; }));
}

TEST(MappingListener, TheControllerTabSelectsTheCurrentSlot)
{
    struct Case
    {
        float mValue;
        uint32_t mSlot;
    };
    Rig rig;
    int shown = 0;
    for (const Case& c :
         {Case{0.33333334f, 1}, Case{0.0f, 0}, Case{0.5f, 1}, Case{0.6666667f, 2}, Case{1.0f, 2}})
    {
        Change(rig, "MapControllerTab", c.mValue);
        EXPECT_EQ(rig.mManager.GetCurrentSlot(), c.mSlot) << c.mValue;
        EXPECT_EQ(rig.mManager.GetLoadingSlot(), c.mSlot) << c.mValue;
        // The hardware controller shows each new part; the same part again is not news.
        shown += c.mValue == 1.0f ? 0 : 1;
        EXPECT_EQ(rig.mParameters.mPartsShownOnHardware, shown) << c.mValue;
    }

    // A change of slot ends mapping mode; the current slot written again changes nothing.
    Change(rig, "MapControllerTab", 0.0f);
    rig.mParameters.mValues[Rig::Id("MapAssignModeOn")] = 1.0f;
    Change(rig, "MapControllerTab", 0.1f);
    EXPECT_FLOAT_EQ(Value(rig, "MapAssignModeOn"), 1.0f) << "still slot 0";
    Change(rig, "MapControllerTab", 0.4f);
    EXPECT_FLOAT_EQ(Value(rig, "MapAssignModeOn"), 0.0f);

    // Preset loads and a suspended manager leave the slot; the hardware path drives the split point.
    Change(rig, "MapControllerTab", 1.0f, OriginCode(ChangeOrigin::kPreset));
    EXPECT_EQ(rig.mManager.GetCurrentSlot(), 1u);
    rig.mManager.SetSuspended(true);
    Change(rig, "MapControllerTab", 1.0f);
    EXPECT_EQ(rig.mManager.GetCurrentSlot(), 1u);
    rig.mManager.SetSuspended(false);
    Change(rig, "MapControllerTab", 1.0f, OriginCode(ChangeOrigin::kMidiLearn));
    EXPECT_EQ(rig.mManager.GetCurrentSlot(), 1u);
    EXPECT_FLOAT_EQ(Value(rig, "SplitPointMode"), 1.0f);
    EXPECT_TRUE(rig.mManager.IsPartButtonHeld(0));
}

TEST(MappingListener, MappingModeAndMidiLearnExcludeEachOther)
{
    Rig rig;
    rig.mParameters.mValues[Rig::Id("MIDI Assign")] = 1.0f;
    rig.mParameters.mValues[Rig::Id("CurrentParamIdSelectedForMidiCCAssignment")] = 12.0f;
    rig.mManager.SelectControlForAssignment(static_cast<int32_t>(Rig::Id("HW_Knob1")));
    Change(rig, "MapAssignModeOn", 1.0f);
    EXPECT_TRUE(rig.mManager.IsMappingInProgress());
    EXPECT_FLOAT_EQ(Value(rig, "MIDI Assign"), 0.0f);
    EXPECT_FLOAT_EQ(Value(rig, "CurrentParamIdSelectedForMidiCCAssignment"), -1.0f);
    EXPECT_EQ(rig.mManager.GetSelectedSource(), -1);

    Change(rig, "MIDI Assign", 1.0f);
    EXPECT_FLOAT_EQ(Value(rig, "MapAssignModeOn"), 0.0f);
    Change(rig, "MapAssignModeOn", 0.0f);
    EXPECT_FALSE(rig.mManager.IsMappingInProgress());

    // Learn switched off leaves mapping mode as it is.
    Change(rig, "MapAssignModeOn", 1.0f);
    Change(rig, "MIDI Assign", 0.0f);
    EXPECT_FLOAT_EQ(Value(rig, "MapAssignModeOn"), 1.0f);
}

/// A selector that records what the GUI is told of its defined state.
class SelectorDouble : public IMappingSelector
{
public:
    int GetMappingIndex() const override { return -1; }
    bool ShowsSlotPrefix() const override { return false; }
    void ShowMappedLabel(const std::string&) override {}
    void SetDefinedState(bool defined) override
    {
        mDefined = defined;
        mSignals.push_back(defined);
    }
    bool IsDefined() const override { return mDefined; }
    void SignalDefinedState(bool defined) override { mSignals.push_back(defined); }
    void SetAssociatedMacroState(bool) override {}
    void ResetMappingIndicators() override {}
    void SetBipolarIndicator(bool) override {}
    void SetDiscretizationIndicator(int) override {}

    bool mDefined = true;
    std::vector<bool> mSignals;
};

// While mapping mode lasts every selector of the current part shows as
// defined, whatever it holds; when it ends each shows its own state again.
TEST(MappingListener, MappingModeShowsEverySelectorAsDefinedWhileItLasts)
{
    Rig rig;
    SelectorDouble mapped;
    SelectorDouble empty;
    rig.mManager.RecordParamSelector("Macro1", &mapped);
    rig.mManager.RecordParamSelector("HW_Knob1", &empty);
    empty.SetDefinedState(false);
    empty.mSignals.clear();

    Change(rig, "MapAssignModeOn", 1.0f);
    EXPECT_EQ(mapped.mSignals, std::vector<bool>{true});
    EXPECT_EQ(empty.mSignals, std::vector<bool>{true});
    EXPECT_FALSE(empty.IsDefined()) << "its own state is kept for the end of mapping mode";

    Change(rig, "MapAssignModeOn", 0.0f);
    EXPECT_EQ(mapped.mSignals, (std::vector<bool>{true, true}));
    EXPECT_EQ(empty.mSignals, (std::vector<bool>{true, false}));
    rig.mManager.UnrecordParamSelector("Macro1", &mapped);
    rig.mManager.UnrecordParamSelector("HW_Knob1", &empty);
}

TEST(MappingListener, TheManagersOwnWritesAndOtherOriginsOfTheEditedMacro)
{
    struct Case
    {
        const char* mWhat;
        int mOrigin;
        float mTargetAfter;
    };
    const std::vector<Case> cases = {
        {"a GUI selection clears the target", OriginCode(ChangeOrigin::kMappingAssign), -1.0f},
        {"a registered widget's selection too", OriginCode(ChangeOrigin::kFirstRegistered), -1.0f},
        {"a program write keeps it", OriginCode(ChangeOrigin::kProgram), 7.0f},
        {"the host keeps it", kHost, 7.0f},
        {"the mapping's own write is ignored", OriginCode(ChangeOrigin::kMapping), 7.0f},
        {"a notice is ignored", OriginCode(ChangeOrigin::kNotifyOnly), 7.0f},
    };
    for (const Case& c : cases)
    {
        Rig rig;
        rig.mParameters.mValues[Rig::Id("CurrentMapAssignTargetParamId")] = 7.0f;
        Change(rig, "Macro Edited", 2.0f / 7.0f, c.mOrigin);
        EXPECT_FLOAT_EQ(Value(rig, "CurrentMapAssignTargetParamId"), c.mTargetAfter) << c.mWhat;
    }
    // Mapping mode written by the mapping itself is not followed.
    Rig rig;
    Change(rig, "MapAssignModeOn", 1.0f, OriginCode(ChangeOrigin::kMapping));
    EXPECT_FALSE(rig.mManager.IsMappingInProgress());
}

TEST(MappingListener, TheHardwarePartButtonsHoldTheSplitPointAndSelectNothingWhileMapping)
{
    Rig rig;
    Quenmar::Testing::SingletonLogCapture log;
    size_t tabWrites = WritesOf(rig, "MapControllerTab");
    Change(rig, "ControllerTabSelect2", 1.0f);
    EXPECT_TRUE(rig.mManager.IsPartButtonHeld(1));
    EXPECT_FLOAT_EQ(Value(rig, "SplitPointMode"), 1.0f);
    EXPECT_EQ(WritesOf(rig, "MapControllerTab"), ++tabWrites) << "the tab is written again";
    Change(rig, "ControllerTabSelect2", 0.0f);
    EXPECT_FALSE(rig.mManager.IsPartButtonHeld(1));
    EXPECT_FLOAT_EQ(Value(rig, "SplitPointMode"), 0.0f);
    EXPECT_EQ(WritesOf(rig, "MapControllerTab"), ++tabWrites);
    EXPECT_EQ(rig.mManager.GetCurrentSlot(), 0u) << "the preset browser refuses hardware part selections";

    // A release of a button that is not held does nothing at all.
    Change(rig, "ControllerTabSelect3", 0.0f);
    EXPECT_EQ(WritesOf(rig, "MapControllerTab"), tabWrites);

    // Parts 1 and 2 held together and released: nothing selected, and the next press counts again.
    Change(rig, "ControllerTabSelect2", 1.0f);
    Change(rig, "ControllerTabSelect3", 1.0f);
    Change(rig, "ControllerTabSelect2", 0.0f);
    Change(rig, "ControllerTabSelect3", 0.0f);
    EXPECT_FALSE(rig.mManager.IsPartButtonHeld(1));
    EXPECT_FALSE(rig.mManager.IsPartButtonHeld(2));
    tabWrites = WritesOf(rig, "MapControllerTab");

    // While mapping, a press is refused with a warning, and the tab is still written again.
    Change(rig, "MapAssignModeOn", 1.0f);
    Change(rig, "ControllerTabSelect2", 1.0f);
    EXPECT_FALSE(rig.mManager.IsPartButtonHeld(1));
    EXPECT_EQ(WritesOf(rig, "MapControllerTab"), tabWrites + 1);
    EXPECT_EQ(log.LinesWith("Cannot process hw event to select slot : mapping in progress"), 1);
}

TEST(MappingListener, ANewControllerModelReloadsTheMappingsUnlessAPresetWroteIt)
{
    Rig rig;
    auto resolved = [&rig]
    { return rig.mManager.GetActiveTable(0).mFamilies.at("Macro1_Mapped").mTargets.at(0); };
    rig.mParameters.SetData(Rig::Id("Macro1_Mapped1"), static_cast<int32_t>(Rig::Id("Drive")));
    rig.mManager.ParamChangedNotification(Rig::Id("MidiControllerName"), ParamValue(0.0f),
                                          OriginCode(ChangeOrigin::kPreset));
    EXPECT_EQ(resolved(), kInvalidParamId);
    rig.mManager.ParamChangedNotification(Rig::Id("MidiControllerName"), ParamValue(0.0f), kHost);
    EXPECT_EQ(resolved(), Rig::Id("Drive"));
    EXPECT_FALSE(rig.mManager.IsControllerReloadRunning());
}

TEST(MappingListener, AMappingParameterMovedFromOutsideRepointsItsEntryAndOffersItsName)
{
    auto offered = [](const Rig& rig, const std::string& name)
    {
        const auto items = rig.mManager.GetSelectableTargets("Macro1", false);
        return std::any_of(items.begin(), items.end(),
                           [&name](const auto& item) { return item.mName == name; });
    };
    Rig rig;
    EXPECT_FALSE(offered(rig, "Mode")) << "not among the configured destinations";
    // An undo step or the host puts "Mode" into the second entry.
    rig.mParameters.SetData(Rig::Id("Macro1_Mapped2"), static_cast<int32_t>(Rig::Id("Mode")));
    auto resolved = [&rig]
    { return rig.mManager.GetActiveTable(0).mFamilies.at("Macro1_Mapped").mTargets.at(1); };
    rig.mManager.OnMappingParamEdited(Rig::Id("Macro1_Mapped2"));
    EXPECT_EQ(resolved(), Rig::Id("Mode"));
    EXPECT_TRUE(offered(rig, "Mode"));
    EXPECT_FALSE(offered(rig, "Reso")) << "configured and not selectable: never offered";

    // Unmapped from outside: the entry follows; the name stays on offer.
    rig.mParameters.SetData(Rig::Id("Macro1_Mapped2"), -1);
    rig.mManager.OnMappingParamEdited(Rig::Id("Macro1_Mapped2"));
    EXPECT_EQ(resolved(), kInvalidParamId);
    EXPECT_TRUE(offered(rig, "Mode"));

    // A configured destination is never added twice.
    rig.mManager.AssignMapping(Rig::Id("Macro1"), static_cast<int32_t>(Rig::Id("Drive")), 0);
    const auto items = rig.mManager.GetSelectableTargets("Macro1", false);
    EXPECT_EQ(
        std::count_if(items.begin(), items.end(), [](const auto& item) { return item.mName == "Drive"; }), 1);
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
