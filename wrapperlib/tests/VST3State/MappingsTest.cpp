// Macro and hardware mappings through the front end, the part-transfer marks,
// the poly-limiter overrides, the mono/stereo default presets, key colours
// from reserved-parameter changes, the part flags at initialize, the samples
// that other instruments' actions files name in a preset sent to hardware and
// the MIDI controllers of a hosted instrument: over a small instrument of the
// test's own (a process of its own: the descriptions are process-wide).

#include "tests/VST3/FakeEngineHost.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/tests/VST3State/OwnInstrumentFixture.h"

#include "resources/Resources.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"
#include "wrapperlib/tests/VST3/UserFolders.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetArchive.h"
#include "Samples/AudioSample.h"
#include "Samples/SampleExport.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/GuiParams/JucedGuiParamController.h"
#include "Midi/MidiAssignable.h"
#include "Midi/MidiAssignmentNotice.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/SlotSamplesManager.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "DeclarativeUI/SmartComponent.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "FixtureDescription.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstring>
#include <unordered_map>
#include <filesystem>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

constexpr int kEditor = OriginCode(ChangeOrigin::kFirstRegistered);
constexpr int64_t kSecond = 1'000'000'000LL;

/// Instruments of the maker's catalogue that no slot of the test loads.
constexpr int32_t kSampler = 25;
constexpr int32_t kBrokenSampler = 24;
constexpr int32_t kWithoutActionsFile = 26;

/// The folder of the application data root (machine-wide maker folder below it).
Quenmar::Testing::TempFolder& UserFolder()
{
    static Quenmar::Testing::TempFolder user;
    return user;
}

/// The test's instruments: the plug-in's own ("Fixture") with a macro, a
/// hardware control and their mapping parameters, and a hosted one
/// ("Lumeris") without controller parameters of its own.
const std::string& Resources()
{
    static Quenmar::Testing::TempFolder folder;
    static const std::string path = []
    {
        Quenmar::Testing::TempFolder& user = UserFolder();
        UseUserFolders(user);
        folder.Write(
            "Fixture.xml",
            Description(
                "Fixture",
                "<param name=\"VST3_CtrlAllSoundsOff\"/><param name=\"VST3_CtrlAllNotesOff\"/>"
                "<param name=\"VST3_CtrlModWheel\"/>"
                "<param name=\"Cutoff\" defaultvalnorm=\"0.2\"/><param name=\"Reso\" defaultvalnorm=\"0.4\"/>"
                "<param name=\"Macro1\" mappable=\"1\" mapping_param=\"Macro1_Mapped1\" nb_mapping=\"2\" "
                "defaultvalnorm=\"0\"/>"
                "<param name=\"HW_Knob1\" mappable=\"1\" mapping_param=\"__HW_Mapped__0\" "
                "defaultvalnorm=\"0.4\"/>"
                "<param name=\"SlotTransfer1_Cutoff\" defaultvalnorm=\"0\"/>"
                "<param name=\"SlotTransfer2_Cutoff\" defaultvalnorm=\"0\"/>"
                "<param name=\"SlotActive1\"/><param name=\"SlotActive2\"/><param name=\"SlotActive3\"/>"
                "<param name=\"Split Mode\" defaultvalnorm=\"0\"/><param name=\"Split Point\"/>",
                "<param name=\"Macro1_Mapped1\" is_mapping_param=\"1\" mappable_param=\"Macro1_Mapped1\" "
                "datasize=\"4\"/>"
                "<param name=\"Macro1_Mapped2\" is_mapping_param=\"1\" mappable_param=\"Macro1_Mapped2\" "
                "datasize=\"4\"/>"
                "<param name=\"Macro1_Amount1\" is_mapping_amount_param=\"1\" "
                "mappable_param=\"Macro1_Mapped\" "
                "mapping_index=\"0\" defaultvalnorm=\"1\"/>"
                "<param name=\"Macro1_Amount2\" is_mapping_amount_param=\"1\" "
                "mappable_param=\"Macro1_Mapped\" "
                "mapping_index=\"1\" defaultvalnorm=\"1\"/>"
                "<param name=\"Macro1_Min1\" is_mapping_minvalue_param=\"1\" "
                "mappable_param=\"Macro1_Mapped\" "
                "mapping_index=\"0\" defaultvalnorm=\"0\"/>"
                "<param name=\"Macro1_Max1\" is_mapping_maxvalue_param=\"1\" "
                "mappable_param=\"Macro1_Mapped\" "
                "mapping_index=\"0\" defaultvalnorm=\"1\"/>"
                "<param name=\"Variations\" defaultvalnorm=\"0\"/>"
                "<param name=\"Engine Value\"/>"
                "<param name=\"MapAssignModeOn\" defaultvalnorm=\"0\"/>"
                "<param name=\"CurrentMapAssignTargetParamId\" defaultvalnorm=\"0\"/>"
                "<param name=\"CurrentParamIdSelectedForMidiCCAssignment\" defaultvalnorm=\"0\"/>"
                "<param name=\"ParamTransferAssignModeOn\" defaultvalnorm=\"0\"/>"
                "<param name=\"Transfer Level\" param-transfer-target=\"1\"/>"
                "<param name=\"MacroAssignedParamIdChanged\" datasize=\"8\"/>"
                "<param name=\"MapControllerTab\" defaultvalnorm=\"0\"/>"
                "<param name=\"ControllerTabSelect1\"/><param name=\"ControllerTabSelect2\"/>"
                "<param name=\"ControllerTabSelect3\"/>"));
        folder.Write(
            "Lumeris.xml",
            Description("Lumeris", "<param name=\"ArpSeq_Pitch1\"/><param name=\"ArpSeq_Pitch2\"/>", ""));
        folder.Write("Lumeris_actions.xml",
                     "<?xml version=\"1.0\"?>\n<rootnode><samplesmanager/></rootnode>\n");
        // Two instruments no slot plays: a sampler whose file describes its samples, and one
        // whose file is broken.
        folder.Write(JuceQuenmarLib::GetInstrumentName(kSampler, true) + "_actions.xml",
                     "<?xml version=\"1.0\"?>\n<rootnode><constants><string name=\"PAD\" value=\"Kit\"/>"
                     "</constants><samplesmanager><sample param=\"PAD_Sample\" processor_param=\"PAD_Path\"/>"
                     "</samplesmanager></rootnode>\n");
        folder.Write(
            JuceQuenmarLib::GetInstrumentName(kBrokenSampler, true) + "_actions.xml",
            "<?xml version=\"1.0\"?>\n<rootnode><samplesmanager><pad/></samplesmanager></rootnode>\n");

        // Default presets of two packs, listed as featured presets.
        const std::string presets = "data/Quenmar/Presets/Tarvex3";
        user.MakeFolder(presets + "/Mono");
        user.MakeFolder(presets + "/Stereo");
        for (const char* pack : {"Mono", "Stereo"})
        {
            JuceQuenmarLib::PresetData preset;
            preset.mId.mName = std::string(pack) + " Init";
            preset.mId.mPack = pack;
            preset.mParams["Cutoff"] = std::string(pack) == "Mono" ? 0.11f : 0.22f;
            user.Write(presets + "/" + pack + "/" + pack + " Init.tvxp",
                       JuceQuenmarLib::WritePresetArchiveText(preset));
        }
        user.Write(presets + "/presets.featured.xml",
                   "<?xml version=\"1.0\"?>\n<featured><item path=\"Tarvex3/Mono/Mono Init.tvxp\"/>"
                   "<item path=\"Tarvex3/Stereo/Stereo Init.tvxp\"/></featured>\n");
        return folder.String();
    }();
    return path;
}

class FixtureController : public BaseController
{
public:
    FixtureController() : BaseController("Fixture") {}

    uint32_t GetLoadTargetBank() const override { return mLoadBank; }
    void SendKeyColour(int key, int colour) override { mColours.emplace_back(key, colour); }
    void SendHardwareText(const std::string& text) override { mTexts.push_back(text); }

    FakeEngineHost* mEngine = nullptr;
    uint32_t mLoadBank = 0;
    std::vector<std::pair<int, int>> mColours;
    std::vector<std::string> mTexts;

protected:
    std::unique_ptr<IEngineHost> CreateEngineHost() override
    {
        auto engine = std::make_unique<FakeEngineHost>(3);
        mEngine = engine.get();
        return engine;
    }
};

/// What the instance tells the host.
class Handler final : public Steinberg::Vst::IComponentHandler
{
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override
    {
        mCalls.push_back("begin " + std::to_string(id));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue) override
    {
        mCalls.push_back("perform " + std::to_string(id));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override
    {
        mCalls.push_back("end " + std::to_string(id));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++mReferences; }
    Steinberg::uint32 PLUGIN_API release() override
    {
        const Steinberg::uint32 left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }
    std::vector<std::string> mCalls;

private:
    std::atomic<Steinberg::uint32> mReferences{1};
};

/// An action that tells when it is destroyed.
class MarkerAction : public IParamAction
{
public:
    explicit MarkerAction(std::vector<std::string>& log, std::string name) : mLog(log), mName(std::move(name))
    {
    }
    ~MarkerAction() override { mLog.push_back(mName); }
    void ParamChangedNotification(ParamId, const ParamValue&, int) override {}

private:
    std::vector<std::string>& mLog;
    std::string mName;
};

class Mappings : public OwnInstrumentFixture<FixtureController, Resources>
{
protected:
    void SetUp() override
    {
        OwnInstrumentFixture::SetUp();
        if (HasFatalFailure())
            return;
        mHandler = new Handler();
        mController->setComponentHandler(mHandler);
    }
    void TearDown() override
    {
        OwnInstrumentFixture::TearDown();
        mHandler->release();
    }

    /// Writes a mapping parameter as a preset or a state would, then reads the mappings again.
    void MapTo(const std::string& mappingParam, int32_t target)
    {
        ScopedMessageThreadAccess access;
        mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), Id(mappingParam),
                                   ParamValue(&target, sizeof(target)));
        mController->GetMappingManager().LoadSlotMappings(0);
    }
    ParamMappingMgr& Manager() { return mController->GetMappingManager(); }

    Handler* mHandler = nullptr;
};

TEST_F(Mappings, SlotZeroTableIsBuiltFromTheDescription)
{
    const SlotMappingTable& table = Manager().GetActiveTable(0);
    EXPECT_EQ(table.mInstrument, 5u);
    EXPECT_EQ(table.mMacroParams, std::vector<ParamId>{Id("Macro1")});
    ASSERT_EQ(table.mFamilies.count("Macro1_Mapped"), 1u);
    const FamilyMappings& macro = table.mFamilies.at("Macro1_Mapped");
    EXPECT_EQ(macro.mMappingParams, (std::vector<ParamId>{Id("Macro1_Mapped1"), Id("Macro1_Mapped2")}));
    // Both entries take their value from the macro (its mapping names 1 and 2).
    EXPECT_EQ(macro.mSources, (std::vector<ParamId>{Id("Macro1"), Id("Macro1")}));
    EXPECT_EQ(macro.mAmounts, (std::vector<ParamId>{Id("Macro1_Amount1"), Id("Macro1_Amount2")}));
    EXPECT_EQ(macro.mMinParams, (std::vector<ParamId>{Id("Macro1_Min1"), kInvalidParamId}));
    ASSERT_EQ(table.mFamilies.count("__HW_Mapped__"), 1u);
    const FamilyMappings& hardware = table.mFamilies.at("__HW_Mapped__");
    EXPECT_EQ(hardware.mType, MappingType::BuiltIn);
    // The built-in hardware entries: the first one has a control here.
    ASSERT_EQ(hardware.mSources.size(), 20u);
    EXPECT_EQ(hardware.mSources[0], Id("HW_Knob1"));
    EXPECT_EQ(hardware.mSources[1], kInvalidParamId);
    // Nothing is mapped before a preset says so.
    EXPECT_EQ(macro.mTargets, (std::vector<ParamId>{kInvalidParamId, kInvalidParamId}));
    EXPECT_TRUE(Manager().IsEnabled());
}

TEST_F(Mappings, AMacroMovesItsTargetByItsAmount)
{
    const ParamId cutoff = Id("Cutoff");
    Set(cutoff, 0.2f);
    MapTo("Macro1_Mapped1", static_cast<int32_t>(cutoff));
    int32_t target = -1;
    ASSERT_TRUE(Manager().FindParamMapping(Id("Macro1"), target, 0));
    EXPECT_EQ(static_cast<ParamId>(target), cutoff);
    EXPECT_FALSE(Manager().FindParamMapping(Id("Macro1"), target, 1));
    EXPECT_TRUE(Manager().IsOnMappingPage(cutoff));

    struct Case
    {
        float amount;
        float macro;
        float cutoff;
    };
    // The base is Cutoff's value with the macro at rest (0.2).
    const Case cases[] = {
        {1.0f, 0.5f, 0.7f}, {1.0f, 1.0f, 1.0f}, {0.5f, 0.9f, 0.2f},
        {0.0f, 0.1f, 0.1f}, {0.0f, 0.5f, 0.0f}, {0.75f, 0.4f, 0.4f},
    };
    for (const Case& c : cases)
    {
        Set(Id("Macro1"), 0.0f);
        Set(Id("Macro1_Amount1"), c.amount);
        Set(Id("Macro1"), c.macro);
        EXPECT_NEAR(Get(cutoff), c.cutoff, 1e-5f) << c.amount << " " << c.macro;
    }

    // A user edit of the target moves its base: the macro then adds to the new value.
    Set(Id("Macro1"), 0.0f);
    Set(Id("Macro1_Amount1"), 1.0f);
    Set(cutoff, 0.3f);
    EXPECT_NEAR(*Manager().FindBaseValue(cutoff), 0.3f, 1e-5f);
    Set(Id("Macro1"), 0.25f);
    EXPECT_NEAR(Get(cutoff), 0.55f, 1e-5f);
    // The entry's displays follow: its minimum is the base, its maximum base + amount.
    EXPECT_NEAR(Get(Id("Macro1_Min1")), 0.3f, 1e-5f);
    EXPECT_NEAR(Get(Id("Macro1_Max1")), 1.3f, 1e-5f);

    // Unmapped again: the macro no longer reaches Cutoff.
    MapTo("Macro1_Mapped1", -1);
    Set(Id("Macro1"), 0.9f);
    EXPECT_NEAR(Get(cutoff), 0.55f, 1e-5f);
    EXPECT_FALSE(Manager().IsOnMappingPage(cutoff) && Manager().FindParamMapping(Id("Macro1"), target, 0));
}

TEST_F(Mappings, TargetsOutsideTheSlotsAreRefused)
{
    Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\ncommon error\nparameters error\n");
    MapTo("Macro1_Mapped1", 3'000'001);
    EXPECT_EQ(log.LinesWith("Incorrect mapped id 3000001 on slot 0 mapping_family Macro1_Mapped idx 0"), 1);
    int32_t target = -1;
    EXPECT_FALSE(Manager().FindParamMapping(Id("Macro1"), target, 0));
    EXPECT_EQ(Manager().GetMappedParamId(Id("Macro1_Mapped1"), 0), -1);
    // A part target given to slot 2 is refused and the mapping parameter kept.
    {
        ScopedMessageThreadAccess access;
        Manager().SetMapping(Id("Macro1_Mapped2"), 2, 1'000'005, "Macro1_Mapped", 1);
    }
    EXPECT_EQ(log.LinesWith("Can't set mapping: paramid 1000005 doesn't belong to slot 2"), 1);
    EXPECT_EQ(Manager().GetMappedParamId(Id("Macro1_Mapped2"), -2), -1);
}

TEST_F(Mappings, AHardwareControlDrivesItsTargetAndTheHostGesture)
{
    const ParamId knob = Id("HW_Knob1");
    const ParamId reso = Id("Reso");
    MapTo("__HW_Mapped__0", static_cast<int32_t>(reso));
    EXPECT_TRUE(Manager().IsParamMappedToHardware(knob));
    EXPECT_FALSE(Manager().IsParamMappedToHardware(reso));

    // Where the host gesture of each parameter goes.
    MapTo("Macro1_Mapped1", static_cast<int32_t>(Id("Cutoff")));
    const std::pair<const char*, ParamId> gestures[] = {
        {"HW_Knob1", reso},            // a control with one target: the target
        {"Macro1_Min1", Id("Cutoff")}, // an entry's minimum: the entry's target
        {"Macro1", Id("Macro1")},      // a macro: itself
        {"Cutoff", Id("Cutoff")},      // a plain parameter: itself
    };
    for (const auto& [name, expected] : gestures)
    {
        ScopedMessageThreadAccess access;
        EXPECT_EQ(mController->GetHostParamId(Id(name)), static_cast<int32_t>(expected)) << name;
    }

    // The editor moves the knob: the host hears the target only, in one gesture.
    mHandler->mCalls.clear();
    {
        ScopedMessageThreadAccess access;
        mController->BeginEdit(kEditor, knob);
        mController->SetParamValue(kEditor, knob, ParamValue(0.7f));
        mController->EndEdit(kEditor, knob);
    }
    const std::string r = std::to_string(reso);
    EXPECT_EQ(mHandler->mCalls, (std::vector<std::string>{"begin " + r, "perform " + r, "end " + r}));
    EXPECT_NEAR(Get(reso), 0.7f, 1e-5f);

    // Host automation of the knob: the target's next change is the knob's doing, not an edit to undo.
    const int before = mController->GetUndoHistory().GetNumTransactions();
    {
        ScopedMessageThreadAccess access;
        mController->setParamNormalized(knob, 0.2);
    }
    EXPECT_NEAR(Get(reso), 0.2f, 1e-5f);
    mNow += kSecond;
    Set(reso, 0.5f, OriginCode(ChangeOrigin::kMappingFollow));
    EXPECT_EQ(mController->GetUndoHistory().GetNumTransactions(), before);
    mNow += kSecond;
    Set(reso, 0.6f, OriginCode(ChangeOrigin::kMappingFollow));
    EXPECT_EQ(mController->GetUndoHistory().GetNumTransactions(), before + 1);
}

TEST_F(Mappings, MappingsAreReadOnceTheRestoredStateIsIn)
{
    const ParamId reso = Id("Reso");
    const int32_t stored = static_cast<int32_t>(reso);
    ParamMappingMgr& manager = Manager();
    {
        // While a state is restored, reading the mappings waits.
        ScopedMessageThreadAccess access;
        mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), Id("Macro1_Mapped2"),
                                   ParamValue(&stored, sizeof(stored)));
        manager.SetRestoringState(true);
        manager.LoadSlotMappings(0);
        manager.SetRestoringState(false);
    }
    int32_t target = -1;
    EXPECT_FALSE(manager.FindParamMapping(Id("Macro1"), target, 0) && target == stored);
    EXPECT_EQ(manager.GetActiveTable(0).mFamilies.at("Macro1_Mapped").mTargets[1], kInvalidParamId);

    // A state whose mapping parameter names Reso: read after the state was applied.
    Steinberg::MemoryStream saved;
    ASSERT_EQ(mController->getState(&saved), Steinberg::kResultOk);
    saved.seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    FixtureController* other = new FixtureController();
    ASSERT_EQ(other->initialize(mHost), Steinberg::kResultOk);
    ASSERT_EQ(other->setState(&saved), Steinberg::kResultOk);
    EXPECT_FALSE(other->GetMappingManager().IsRestoringState());
    EXPECT_EQ(other->GetMappingManager().GetActiveTable(0).mFamilies.at("Macro1_Mapped").mTargets[1], reso);
    EXPECT_TRUE(other->GetMappingManager().FindParamMapping(Id("Macro1"), target, 1));
    EXPECT_EQ(static_cast<ParamId>(target), reso);
    other->terminate();
    other->release();
}

TEST_F(Mappings, APresetLoadReadsItsMappings)
{
    const ParamId cutoff = Id("Cutoff");
    JuceQuenmarLib::PresetData preset;
    preset.mId.mName = "Mapped";
    preset.mId.mPack = "Bank";
    preset.mParams["Cutoff"] = 0.3f;
    preset.mParams["Macro1"] = 0.0f;
    const int32_t stored = static_cast<int32_t>(cutoff);
    preset.mData["Macro1_Mapped1"] = std::string(reinterpret_cast<const char*>(&stored), sizeof(stored));
    {
        ScopedMessageThreadAccess access;
        ASSERT_TRUE(
            mController->GetPresetManager()->LoadPresetData(preset, JuceQuenmarLib::PresetLoadRequest()));
    }
    int32_t target = -1;
    ASSERT_TRUE(Manager().FindParamMapping(Id("Macro1"), target, 0));
    EXPECT_EQ(static_cast<ParamId>(target), cutoff);
    Set(Id("Macro1"), 0.5f);
    EXPECT_NEAR(Get(cutoff), 0.8f, 1e-5f);
}

TEST_F(Mappings, PartTransferMarksFollowTheAssignModes)
{
    struct Case
    {
        bool slot0;
        bool part1;
        bool part2;
        float value;
        float transfer1;
        float transfer2;
        const char* text;
    };
    const Case cases[] = {
        {false, true, false, 1.0f, 1.0f, 0.0f, "Cutoff:\nPart 1 On"},
        {false, false, true, 0.5f, 0.0f, 1.0f, "Cutoff:\nPart 2 Off"},
        {false, true, true, 1.0f, 1.0f, 1.0f, "Cutoff:\nPart 1 & 2 : On"},
        {true, true, true, 1.0f, 0.0f, 0.0f, nullptr},
        {false, false, false, 1.0f, 0.0f, 0.0f, nullptr},
    };
    for (const Case& c : cases)
    {
        Set(Id("SlotTransfer1_Cutoff"), 0.0f, OriginCode(ChangeOrigin::kProgram));
        Set(Id("SlotTransfer2_Cutoff"), 0.0f, OriginCode(ChangeOrigin::kProgram));
        Manager().SetAssignMode(0, c.slot0);
        Manager().SetAssignMode(1, c.part1);
        Manager().SetAssignMode(2, c.part2);
        mController->mTexts.clear();
        Set(Id("Cutoff"), c.value);
        EXPECT_FLOAT_EQ(Get(Id("SlotTransfer1_Cutoff")), c.transfer1);
        EXPECT_FLOAT_EQ(Get(Id("SlotTransfer2_Cutoff")), c.transfer2);
        if (c.text != nullptr)
            EXPECT_EQ(mController->mTexts, std::vector<std::string>{c.text});
        else
            EXPECT_TRUE(mController->mTexts.empty());
    }
    // A parameter without transfer twins marks nothing and says nothing.
    Manager().SetAssignMode(0, false);
    Manager().SetAssignMode(1, true);
    mController->mTexts.clear();
    Set(Id("Reso"), 1.0f);
    EXPECT_TRUE(mController->mTexts.empty());
}

TEST_F(Mappings, PolyLimiterOverridesTheValueTheEngineGets)
{
    const ParamId engineValue = Id("Engine Value");
    {
        ScopedMessageThreadAccess access;
        mController->GetSlot(0).mActionSet.mPolyLimiter = std::make_unique<PolyLimiter>(
            0, mController, std::unordered_map<uint32_t, PolyLimiter::InstrumentLimits>(), std::string());
    }
    PolyLimiter& limiter = *mController->GetSlot(0).mActionSet.mPolyLimiter;
    struct Case
    {
        std::array<PolyLimiter::Override, 3> overrides;
        float sent;
    };
    const Case cases[] = {
        {{{{false, engineValue, 0.9f}, {false, kInvalidParamId, 0.0f}, {false, kInvalidParamId, 0.0f}}},
         0.3f},
        {{{{true, engineValue, 0.9f}, {false, kInvalidParamId, 0.0f}, {false, kInvalidParamId, 0.0f}}}, 0.9f},
        {{{{true, Id("Cutoff"), 0.1f}, {true, engineValue, 0.8f}, {true, engineValue, 0.7f}}}, 0.8f},
    };
    float value = 0.3f;
    for (const Case& c : cases)
    {
        for (size_t i = 0; i < c.overrides.size(); ++i)
            limiter.SetOverride(i, c.overrides[i].mEnabled, c.overrides[i].mId, c.overrides[i].mValue);
        mController->mEngine->mPushed.clear();
        value = value == 0.3f ? 0.31f : 0.3f;
        Set(engineValue, value);
        ASSERT_EQ(mController->mEngine->mPushed.size(), 1u);
        EXPECT_EQ(mController->mEngine->mPushed[0].first, engineValue);
        EXPECT_FLOAT_EQ(mController->mEngine->mPushed[0].second,
                        c.overrides[0].mEnabled || c.overrides[1].mEnabled ? c.sent : value);
    }
    // The parameter itself keeps the value given.
    EXPECT_FLOAT_EQ(Get(engineValue), value);
}

TEST_F(Mappings, MonoAndStereoDefaultsFollowTheBusLayout)
{
    struct Case
    {
        float value;
        const char* name;
        float cutoff;
    };
    // 1.0 mono; 0.5 mono to stereo, else stereo (no mono-to-stereo pack here).
    const Case cases[] = {{1.0f, "Mono Init", 0.11f}, {0.5f, "Stereo Init", 0.22f}};
    for (const Case& c : cases)
    {
        Set(Id("Cutoff"), 0.5f);
        {
            ScopedMessageThreadAccess access;
            mController->PostToMessageThread(BaseControllerMessageListener::eLoadMonoStereoDefaultPreset, 0,
                                             c.value);
        }
        EXPECT_EQ(mController->GetPresetManager()->GetCurrentPreset().mId.mName, c.name);
        EXPECT_NEAR(Get(Id("Cutoff")), c.cutoff, 1e-5f);
    }
    {
        // The layout's variation is set on the instrument's "Variations" parameter.
        ScopedMessageThreadAccess access;
        mController->GetFrontEndServices().ApplyMonoStereoVariation(0.5f);
    }
    EXPECT_FLOAT_EQ(Get(Id("Variations")), 0.5f);
    {
        // 0.0 is a stereo layout only under one host family; here it is refused.
        Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\npreset warning\n");
        ScopedMessageThreadAccess access;
        mController->PostToMessageThread(BaseControllerMessageListener::eLoadMonoStereoDefaultPreset, 0,
                                         0.0f);
        EXPECT_EQ(log.LinesWith(
                      "Unknown value sent to message eLoadMonoStereoDefaultPreset in BaseController, will "
                      "not load a default preset."),
                  1);
    }
    // Once the host delivered a state, no default replaces it.
    JuceQuenmarLib::PresetData state;
    state.mId.mName = "From Host";
    state.mId.mPack = "Bank";
    state.mParams["Cutoff"] = 0.66f;
    const std::string archive = JuceQuenmarLib::WritePresetArchiveText(state);
    Steinberg::MemoryStream stream;
    Steinberg::int32 written = 0;
    stream.write(const_cast<char*>(archive.data()), static_cast<Steinberg::int32>(archive.size()), &written);
    stream.seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(mController->setState(&stream), Steinberg::kResultOk);
    {
        ScopedMessageThreadAccess access;
        mController->PostToMessageThread(BaseControllerMessageListener::eLoadMonoStereoDefaultPreset, 0,
                                         1.0f);
    }
    EXPECT_EQ(mController->GetPresetManager()->GetCurrentPreset().mId.mName, "From Host");
    EXPECT_NEAR(Get(Id("Cutoff")), 0.66f, 1e-5f);
}

TEST_F(Mappings, KeyColoursFollowReservedParameterChanges)
{
    mController->mColours.clear();
    Set(Id("Split Mode"), 1.0f);
    Set(Id("Split Point"), 0.5f);
    // The last change coloured every key: below the split 1, from it 6.
    ASSERT_GE(mController->mColours.size(), 128u);
    const std::vector<std::pair<int, int>> last(mController->mColours.end() - 128,
                                                mController->mColours.end());
    EXPECT_EQ(last.front(), std::make_pair(0, 1));
    EXPECT_EQ(last[63], std::make_pair(63, 1));
    EXPECT_EQ(last[64], std::make_pair(64, 6));
    EXPECT_EQ(last.back(), std::make_pair(127, 6));
    // Other parameters colour nothing.
    mController->mColours.clear();
    Set(Id("Cutoff"), 0.9f);
    EXPECT_TRUE(mController->mColours.empty());
}

TEST_F(Mappings, PartFlagsAreSetAtInitializeAndHostedControllersFound)
{
    // Both parts are empty after initialize; the third parameter is no part's flag.
    EXPECT_FLOAT_EQ(Get(Id("SlotActive1")), 0.0f);
    EXPECT_FLOAT_EQ(Get(Id("SlotActive2")), 0.0f);
    EXPECT_FLOAT_EQ(Get(Id("SlotActive3")), 0.5f);
    {
        ScopedMessageThreadAccess access;
        mController->GetSlotLoader().SetSlotActive(3, true);
    }
    EXPECT_FLOAT_EQ(Get(Id("SlotActive3")), 0.5f);

    // A hosted instrument without a modulation wheel receives it where its
    // MIDI file assigns the base instrument's wheel controller.
    {
        ScopedMessageThreadAccess access;
        ASSERT_TRUE(mController->GetSlotLoader().ParseParamXml(22).first);
    }
    ASSERT_TRUE(GetParamIdFromName(22, "ArpSeq_Pitch2").has_value());
    const uint32_t pitch2 = *GetParamIdFromName(22, "ArpSeq_Pitch2");
    UserFolder().Write(
        "data/Quenmar/Lumeris/resources/plugin.prefmidi.xml",
        "<?xml version=\"1.0\"?>\n<rootnode version=\"2\"><midiconfig name=\"Generic\" factory=\"1\">"
        "<assignment controller=\"1\" paramid=\"" +
            std::to_string(pitch2) + "\" channel=\"0\"/></midiconfig></rootnode>\n");
    IParametersModifier::ReservedIdTableSet& tables = mController->GetReservedIdTableSet(0);
    {
        ScopedMessageThreadAccess access;
        mController->GetFrontEndServices().LoadHostedMidiControllerIds(5, 22, tables, 1, "Lumeris");
    }
    size_t wheel = 0;
    while (wheel < ReservedParams::kControllerKindCount &&
           std::string(ReservedParams::kControllerKindNames[wheel]) != "VST3_CtrlModWheel")
        ++wheel;
    ASSERT_LT(wheel, ReservedParams::kControllerKindCount);
    const auto& row = tables.mControllerIds[1];
    ASSERT_TRUE(row[wheel * ReservedParams::kControllerVariantCount].has_value());
    EXPECT_EQ(*row[wheel * ReservedParams::kControllerVariantCount],
              static_cast<int32_t>(1'000'000 + pitch2));
    // The base instrument has no pitch bend: none for the part either.
    EXPECT_FALSE(row[0].has_value());
}

// A preset sent to a hardware instrument lists the samples its instrument's description names:
// the description of slot 0's samples manager for the own instrument (none here), the actions
// file's for an instrument no slot plays. A broken file is logged and lists nothing.
TEST_F(Mappings, PresetsSentToHardwareListTheSamplesTheirInstrumentsActionsFilesName)
{
    struct Case
    {
        int32_t instrument;
        size_t files;
        int errors;
    };
    const Case cases[] = {{JuceQuenmarLib::kProductInstrumentId, 0, 0},
                          {kSampler, 1, 0},
                          {kBrokenSampler, 0, 1},
                          {kWithoutActionsFile, 0, 0}};
    ScopedMessageThreadAccess access;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.instrument);
        Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\ndescription error\n");
        JuceQuenmarLib::PresetData preset;
        preset.mId.mName = "Outgoing";
        preset.mId.mInstrumentId = c.instrument;
        preset.mData["Kit_Sample"] =
            JuceQuenmarLib::AudioSample::Serialize(JuceQuenmarLib::AudioSample("kicks/kick.wav", 0));
        std::vector<JuceQuenmarLib::SampleFileEntry> files;
        EXPECT_NO_THROW(mController->PrepareToSendToHardware(preset, files, false));
        ASSERT_EQ(files.size(), c.files);
        if (!files.empty())
            EXPECT_EQ(files[0].mDestination.generic_string(), "kicks/kick.wav");
        EXPECT_EQ(log.LinesWith("[SAMPLES MANAGER] unknown tag name pad"), c.errors);
    }
}

TEST_F(Mappings, EditsDuringTheMappingManagersLoadMarkNothingAndMoveNoTarget)
{
    const ParamId cutoff = Id("Cutoff");
    Set(cutoff, 0.2f);
    MapTo("Macro1_Mapped1", static_cast<int32_t>(cutoff));
    JuceQuenmarLib::PresetManager& presets = *mController->GetPresetManager();
    presets.ClearPresetModified();
    Manager().SetLoading(true);
    Set(Id("Macro1"), 0.5f);
    EXPECT_FALSE(presets.IsPresetModified());
    EXPECT_NEAR(Get(cutoff), 0.2f, 1e-5f);
    Manager().SetLoading(false);
    Set(Id("Macro1"), 0.6f);
    EXPECT_TRUE(presets.IsPresetModified());
    EXPECT_NEAR(Get(cutoff), 0.8f, 1e-5f);
}

TEST_F(Mappings, PartTablesAndActionsFollowInstrumentLoadsAndExchanges)
{
    auto exchange = [this](uint32_t slot, bool swap)
    {
        ScopedMessageThreadAccess access;
        mController->ExchangeBanks(slot, swap);
    };
    auto load = [this](uint32_t slot, uint32_t instrument, uint32_t bank)
    {
        ScopedMessageThreadAccess access;
        mController->mLoadBank = bank;
        mController->GetSlotLoader().LoadInstrumentInSlot(slot, instrument);
        mController->mLoadBank = 0;
    };

    // Into the live bank: the part's table waits for the hand-over that ends the load.
    load(1, 22, 0);
    EXPECT_EQ(Manager().GetLoadingTable(1).mInstrument, 22u);
    EXPECT_EQ(Manager().GetActiveTable(1).mInstrument, 0u);
    EXPECT_EQ(mController->GetSlot(1).mMappingsPending, 1u);
    exchange(1, false);
    EXPECT_EQ(Manager().GetActiveTable(1).mInstrument, 22u);
    EXPECT_EQ(mController->GetSlot(1).mMappingsPending, 0u);

    // A slot-0 macro drives a parameter of the part.
    const ParamId partParam = Id("ArpSeq_Pitch1", 1, 22);
    MapTo("Macro1_Mapped2", static_cast<int32_t>(partParam));
    int32_t target = -1;
    ASSERT_TRUE(Manager().FindParamMapping(Id("Macro1"), target, 1));
    EXPECT_EQ(static_cast<ParamId>(target), partParam);

    // Another instrument (none) prepared in the loading bank, with actions on both sides.
    std::vector<std::string> destroyed;
    load(1, 0, 1);
    mController->GetSlot(1, 0).mActionSet.mActions.push_back(
        std::make_unique<MarkerAction>(destroyed, "live"));
    mController->GetSlot(1, 1).mActionSet.mActions.push_back(
        std::make_unique<MarkerAction>(destroyed, "loading"));
    mController->GetSlot(0, 0).mActionSet.mActions.push_back(
        std::make_unique<MarkerAction>(destroyed, "slot 0"));
    exchange(1, true);
    // The live part's actions went, the loading bank's took their place.
    EXPECT_EQ(destroyed, std::vector<std::string>{"live"});
    ASSERT_EQ(mController->GetSlot(1, 0).mActionSet.mActions.size(), 1u);
    EXPECT_TRUE(mController->GetSlot(1, 1).mActionSet.mActions.empty());
    // The macro no longer reaches the part, and the part's table is the new (empty) one.
    EXPECT_EQ(Manager().GetMappedParamId(Id("Macro1_Mapped2"), -2), -1);
    EXPECT_FALSE(Manager().FindParamMapping(Id("Macro1"), target, 1));
    EXPECT_EQ(Manager().GetActiveTable(1).mInstrument, 0u);
    EXPECT_EQ(mController->GetSlot(1).mMappingsPending, 0u);

    // A part emptied in the live bank loses the actions of its former instrument.
    load(1, 22, 0);
    exchange(1, false);
    mController->GetSlot(1, 0).mActionSet.mActions.push_back(
        std::make_unique<MarkerAction>(destroyed, "emptied"));
    load(1, 0, 0);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"live", "loading", "emptied"}));
    EXPECT_TRUE(mController->GetSlot(1, 0).mActionSet.mActions.empty());

    // Slot 0 keeps its actions through an exchange.
    {
        ScopedMessageThreadAccess access;
        mController->EnsureSlotParameters(0, 1, 5);
    }
    exchange(0, true);
    EXPECT_EQ(destroyed.back(), "emptied");
    EXPECT_EQ(mController->GetSlot(0, 0).mActionSet.mActions.size(), 1u);
    mController->GetSlot(0, 0).mActionSet.mActions.pop_back();
    mController->GetSlot(1, 0).mActionSet.mActions.clear();
}

TEST_F(Mappings, TheManagerHearsMappingModeAndMappingParametersMovedByTheHost)
{
    const ParamId mode = Id("MapAssignModeOn");
    const ParamId learn = Id("MIDI Assign");
    ASSERT_TRUE(Set(learn, 1.0f, OriginCode(ChangeOrigin::kHost)));
    ASSERT_TRUE(Set(mode, 1.0f, OriginCode(ChangeOrigin::kHost)));
    EXPECT_FLOAT_EQ(Get(learn), 0.0f) << "mapping mode switches MIDI learn off";
    EXPECT_TRUE(Manager().IsMappingInProgress());
    ASSERT_TRUE(Set(learn, 1.0f, OriginCode(ChangeOrigin::kHost)));
    EXPECT_FLOAT_EQ(Get(mode), 0.0f) << "and MIDI learn switches mapping mode off";
    EXPECT_FALSE(Manager().IsMappingInProgress());

    // The host moves a mapping parameter: its entry follows at once.
    const ParamId reso = Id("Reso");
    const int32_t stored = static_cast<int32_t>(reso);
    {
        ScopedMessageThreadAccess access;
        mController->SetParamValue(OriginCode(ChangeOrigin::kHost), Id("Macro1_Mapped2"),
                                   ParamValue(&stored, sizeof(stored)));
    }
    EXPECT_EQ(Manager().GetActiveTable(0).mFamilies.at("Macro1_Mapped").mTargets[1], reso);
}

/// A bound widget as its mapping highlights see it: its parameter controller and assignment handle.
struct MappedWidget
{
    struct Parent : JuceQuenmarLib::MidiAssignable::IParent
    {
        void RepaintForAssignment() override { ++mRepaints; }
        int mRepaints = 0;
    };
    MappedWidget(BaseController& controller, ParamId id)
        : mController(controller, static_cast<int>(id), nullptr, nullptr)
    {
        mHandle.SetManager(&controller);
        mHandle.SetParent(&mParent);
        mHandle.Init(mController);
    }
    Parent mParent;
    JuceQuenmarLib::MidiAssignable mHandle;
    JucedGuiParamController mController;
};

TEST_F(Mappings, AMappableWidgetFollowsMappingModeTheAssignedTargetAndTheMacroPanelsNotice)
{
    // The widgets live on the message thread, where the model's changes reach them at once.
    RunOnMessageThread(
        [&]
        {
            using Mode = JuceQuenmarLib::MidiAssignable::Mode;
            const ParamId knob = Id("HW_Knob1");
            const ParamId mode = Id("MapAssignModeOn");
            MappedWidget widget(*mController, knob);
            MappedWidget plain(*mController, Id("Cutoff"));
            ASSERT_TRUE(widget.mHandle.IsMacroMappable());

            ASSERT_TRUE(Set(mode, 1.0f, OriginCode(ChangeOrigin::kHost)));
            EXPECT_TRUE(widget.mHandle.IsModeActive(Mode::C));
            EXPECT_TRUE(widget.mHandle.IsInAssignmentState());
            EXPECT_FALSE(plain.mHandle.IsModeActive(Mode::C)) << "not mappable: not watched";
            EXPECT_GT(widget.mParent.mRepaints, 0);

            // The target being assigned is outlined; another one is not.
            ASSERT_TRUE(Set(Id("CurrentMapAssignTargetParamId"), static_cast<float>(knob),
                            OriginCode(ChangeOrigin::kHost)));
            EXPECT_TRUE(widget.mHandle.IsCSelected());
            ASSERT_TRUE(Set(Id("CurrentMapAssignTargetParamId"), -1.0f, OriginCode(ChangeOrigin::kHost)));
            EXPECT_FALSE(widget.mHandle.IsCSelected());

            // The macro panel's notice marks the widget and clears it again.
            {
                ScopedMessageThreadAccess access;
                Manager().NotifyMacroAssignedParamIdChanged(static_cast<int32_t>(knob), true);
            }
            EXPECT_TRUE(widget.mHandle.IsCMarked());
            {
                ScopedMessageThreadAccess access;
                Manager().NotifyMacroAssignedParamIdChanged(static_cast<int32_t>(Id("Macro1")), true);
            }
            EXPECT_TRUE(widget.mHandle.IsCMarked()) << "another parameter's notice leaves the mark";
            {
                ScopedMessageThreadAccess access;
                Manager().NotifyMacroAssignedParamIdChanged(-1, false);
            }
            EXPECT_FALSE(widget.mHandle.IsCMarked());

            // A notice of the wrong size is logged and read as far as it goes.
            {
                Quenmar::Testing::SingletonLogCapture log;
                const int32_t shortNotice = static_cast<int32_t>(knob);
                ScopedMessageThreadAccess access;
                mController->SetParamValue(OriginCode(ChangeOrigin::kProgram),
                                           Id("MacroAssignedParamIdChanged"),
                                           ParamValue(&shortNotice, sizeof(shortNotice)));
                EXPECT_EQ(log.LinesWith("MacroAssignedParamIdChanged data value size is wrong for param :" +
                                        std::to_string(static_cast<int32_t>(knob)) + ", is 4 should be :8"),
                          1);
            }
            EXPECT_FALSE(widget.mHandle.IsCMarked()) << "no flag word: not marked";

            // A knob that drives the macro is its source, never a target of mapping mode.
            MapTo("__HW_Mapped__0", static_cast<int32_t>(Id("Macro1")));
            ASSERT_TRUE(Set(mode, 0.0f, OriginCode(ChangeOrigin::kHost)));
            ASSERT_TRUE(Set(mode, 1.0f, OriginCode(ChangeOrigin::kHost)));
            EXPECT_FALSE(widget.mHandle.IsModeActive(Mode::C));
            ASSERT_TRUE(Set(mode, 0.0f, OriginCode(ChangeOrigin::kHost)));
            EXPECT_FALSE(widget.mHandle.IsInAssignmentState());
        });
}

// In macro mapping the learn notices name a macro by its number: a control
// mapped to that macro takes the assignment as its own.
TEST_F(Mappings, AnAssignmentNoticeForAMacroNumberReachesTheControlThatDrivesIt)
{
    RunOnMessageThread(
        [&]
        {
            const ParamId knob = Id("HW_Knob1");
            MapTo("__HW_Mapped__0", static_cast<int32_t>(Id("Macro1")));
            MappedWidget widget(*mController, knob);
            ASSERT_TRUE(widget.mHandle.IsAssignable());
            // The reserved internal parameter "ParamIdMidiAssignmentChanged".
            const auto notice = mController->GetReservedInternalParamId(4, 0);
            ASSERT_TRUE(notice.has_value());
            const auto send = [&](int32_t named, int32_t cc)
            {
                JuceQuenmarLib::MidiAssignmentNotice record;
                record.mParamId = named;
                record.mController = cc;
                record.mChannel = 2;
                const JuceQuenmarLib::MidiAssignmentNotice::Bytes bytes = record.Encode();
                ScopedMessageThreadAccess access;
                mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), *notice,
                                           ParamValue(bytes.data(), bytes.size()));
            };
            send(2, 9);
            EXPECT_NE(widget.mHandle.GetAssignedController(), 9) << "another macro's notice";
            send(1, 7);
            EXPECT_EQ(widget.mHandle.GetAssignedController(), 7) << "the macro the knob drives";
        });
}

TEST_F(Mappings, AWidgetShowsTheParametersCurrentTitle)
{
    RunOnMessageThread(
        [&]
        {
            const ParamId cutoff = Id("Cutoff");
            MappedWidget widget(*mController, cutoff);
            const std::string original = widget.mController.GetTitle();
            EXPECT_FALSE(original.empty());
            mController->SetParamTitle(cutoff, "Brightness");
            EXPECT_EQ(widget.mController.GetTitle(), "Brightness");
            mController->SetParamTitle(cutoff, "");
            EXPECT_EQ(widget.mController.GetTitle(), original) << "an empty title restores the described one";
        });
}

// The keyboard's part button steps the part its controls edit: none, part 1, part 2 in turn; a
// press held for the part-button timer steps at once and its release steps no more.
TEST_F(Mappings, ThePartButtonStepsTheControlledPart)
{
    const ParamId button = Id("MapControllerTab");
    const int keyboard = OriginCode(ChangeOrigin::kMidiLearn);
    ASSERT_EQ(Manager().GetCurrentSlot(), 0u);
    ASSERT_TRUE(Set(button, 1.0f, keyboard));
    EXPECT_EQ(Manager().GetCurrentSlot(), 0u) << "the press only starts the timer";
    ASSERT_TRUE(Set(button, 0.0f, keyboard));
    EXPECT_EQ(Manager().GetCurrentSlot(), 1u);

    ASSERT_TRUE(Set(button, 1.0f, keyboard));
    {
        ScopedMessageThreadAccess access;
        mController->HandleTimer(BaseControllerMessageListener::kPartButtonTimer);
    }
    EXPECT_EQ(Manager().GetCurrentSlot(), 2u) << "held: stepped at once";
    ASSERT_TRUE(Set(button, 0.0f, keyboard));
    EXPECT_EQ(Manager().GetCurrentSlot(), 2u) << "the release of a long press steps no more";

    ASSERT_TRUE(Set(button, 1.0f, keyboard));
    ASSERT_TRUE(Set(button, 0.0f, keyboard));
    EXPECT_EQ(Manager().GetCurrentSlot(), 0u) << "after part 2, none again";
}

// The keyboard's part tabs ("Live", "Part 1", "Part 2"): a press is counted with the tab's name and
// the browser holds the tab until it is let go; the host moving them is no press.
TEST_F(Mappings, ThePartTabsAreCountedByNameAndHeldWhilePressed)
{
    using JuceQuenmarLib::HardwareButton;
    const int keyboard = OriginCode(ChangeOrigin::kMidiLearn);
    const auto lastEvent = [this]
    {
        ScopedMessageThreadAccess access;
        const nlohmann::json events =
            mController->GetPresetManager()->GetUsageStatistics().GetDocument().value(
                "Events", nlohmann::json::array());
        return events.empty() ? nlohmann::json() : events.back();
    };
    const auto held = [this](HardwareButton button)
    {
        ScopedMessageThreadAccess access;
        return mController->GetPresetManager()->RequirePresetBrowserController().IsHardwareButtonHeld(button);
    };
    const struct
    {
        const char* param;
        const char* label;
        HardwareButton button;
    } tabs[] = {{"ControllerTabSelect1", "Live", HardwareButton::kLive},
                {"ControllerTabSelect2", "Part 1", HardwareButton::kPart1},
                {"ControllerTabSelect3", "Part 2", HardwareButton::kPart2}};
    for (const auto& tab : tabs)
    {
        SCOPED_TRACE(tab.label);
        ASSERT_TRUE(Set(Id(tab.param), 1.0f, keyboard));
        const nlohmann::json event = lastEvent();
        EXPECT_EQ(event.value("Category", ""), "HW");
        EXPECT_EQ(event.value("Event", ""), "Pressed");
        EXPECT_EQ(event.value("content", ""), tab.label);
        EXPECT_TRUE(held(tab.button));
        ASSERT_TRUE(Set(Id(tab.param), 0.0f, keyboard));
        EXPECT_FALSE(held(tab.button));
        EXPECT_EQ(lastEvent(), event) << "letting go is not counted";
    }
    const nlohmann::json before = lastEvent();
    ASSERT_TRUE(Set(Id("ControllerTabSelect2"), 1.0f, OriginCode(ChangeOrigin::kHost)));
    EXPECT_FALSE(held(HardwareButton::kPart1));
    EXPECT_EQ(lastEvent(), before);
}

// In mapping mode the learn selection names a macro: the controls that drive it
// light up, a hardware control only while it is the target being assigned.
// Out of mapping mode it names a parameter, as in MIDI learn.
TEST_F(Mappings, TheLearnSelectionNamesAMacroInMappingMode)
{
    // The widgets live on the message thread, where the model's changes reach them at once.
    RunOnMessageThread(
        [&]
        {
            const ParamId knob = Id("HW_Knob1");
            const ParamId selection = Id("CurrentParamIdSelectedForMidiCCAssignment");
            const int host = OriginCode(ChangeOrigin::kHost);
            MappedWidget widget(*mController, knob);
            MapTo("__HW_Mapped__0", static_cast<int32_t>(Id("Macro1")));
            ASSERT_TRUE(Set(Id("MapAssignModeOn"), 1.0f, host));

            struct Case
            {
                const char* what;
                float selected;
                float assignTarget;
                bool lit;
            };
            const Case cases[] = {
                {"its macro, not the target being assigned", 1.0f, -1.0f, false},
                {"its macro, the target being assigned", 1.0f, static_cast<float>(knob), true},
                {"another macro", 2.0f, static_cast<float>(knob), false},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.what);
                ASSERT_TRUE(Set(Id("CurrentMapAssignTargetParamId"), c.assignTarget, host));
                ASSERT_TRUE(Set(selection, c.selected, host));
                EXPECT_EQ(widget.mHandle.IsLearnSelected(), c.lit);
            }

            ASSERT_TRUE(Set(Id("MapAssignModeOn"), 0.0f, host));
            ASSERT_TRUE(Set(selection, static_cast<float>(knob), host));
            EXPECT_TRUE(widget.mHandle.IsLearnSelected())
                << "out of mapping mode the selection is a parameter";
            ASSERT_TRUE(Set(selection, 1.0f, host));
            EXPECT_FALSE(widget.mHandle.IsLearnSelected());
        });
}

// Parameter transfer mode marks every transfer target; the one the mapping
// manager is setting up is outlined.
TEST_F(Mappings, TransferModeOutlinesTheManagersTransferTarget)
{
    // The widgets live on the message thread, where the model's changes reach them at once.
    RunOnMessageThread(
        [&]
        {
            using Mode = JuceQuenmarLib::MidiAssignable::Mode;
            const ParamId level = Id("Transfer Level");
            const int host = OriginCode(ChangeOrigin::kHost);
            MappedWidget widget(*mController, level);
            ASSERT_TRUE(widget.mHandle.IsParamTransferTarget());

            ASSERT_TRUE(Set(Id("ParamTransferAssignModeOn"), 1.0f, host));
            EXPECT_TRUE(widget.mHandle.IsModeActive(Mode::B));
            EXPECT_FALSE(widget.mHandle.ShowsOutline()) << "no transfer target yet";

            Manager().SetCurrentTransferTarget(static_cast<int32_t>(level));
            ASSERT_TRUE(Set(Id("ParamTransferAssignModeOn"), 0.0f, host));
            ASSERT_TRUE(Set(Id("ParamTransferAssignModeOn"), 1.0f, host));
            EXPECT_TRUE(widget.mHandle.ShowsOutline());
            EXPECT_TRUE(widget.mHandle.IsModeActive(Mode::B));

            Manager().SetCurrentTransferTarget(-1);
            ASSERT_TRUE(Set(Id("ParamTransferAssignModeOn"), 0.0f, host));
            EXPECT_FALSE(widget.mHandle.IsModeActive(Mode::B));
            EXPECT_FALSE(widget.mHandle.ShowsOutline());
        });
}

// The sample memories of a slot's GUI load through the samples manager the
// slot's actions file made; a slot without one hands the GUI none.
TEST_F(Mappings, ASlotsGuiBuilderSharesTheSlotsSamplesManager)
{
    ScopedMessageThreadAccess access;
    mController->GetSlotLoader().LoadInstrumentInSlot(1, 22);
    const auto* samples =
        dynamic_cast<const SlotSamplesManager*>(mController->GetSlot(1).mActionSet.mSamplesManager.get());
    ASSERT_NE(samples, nullptr);
    ASSERT_NE(samples->GetManager(), nullptr);
    JuceQuenmarLib::DeclarativeUI::SmartComponent root("Root");
    const std::unique_ptr<JucedUIBuilder> hosted = mController->MakeUIBuilder(1, "", &root);
    EXPECT_EQ(hosted->GetShared().GetSamplesManager(), samples->GetManager());
    const std::unique_ptr<JucedUIBuilder> own = mController->MakeUIBuilder(0, "", &root);
    EXPECT_EQ(own->GetShared().GetSamplesManager(), nullptr);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
