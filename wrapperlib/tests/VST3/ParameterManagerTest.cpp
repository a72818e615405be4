// The parameter manager: look-ups by id and by reserved name, parameter
// creation per slot, the actions file, and value changes on their way to the
// host and the engine.
#include "tests/VST3/ControllerFixture.h"
#include "tests/VST3/LogLines.h"

#include "error/CException.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include "basictools/tests/ExceptionTestSupport.h"

#include <chrono>
#include <thread>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using namespace Steinberg;

namespace
{
class RecordingHandler : public Vst::IComponentHandler
{
public:
    tresult PLUGIN_API beginEdit(Vst::ParamID id) override
    {
        calls.push_back("begin " + std::to_string(id));
        return kResultOk;
    }
    tresult PLUGIN_API performEdit(Vst::ParamID id, Vst::ParamValue value) override
    {
        calls.push_back("perform " + std::to_string(id) + " " + std::to_string(value));
        return kResultOk;
    }
    tresult PLUGIN_API endEdit(Vst::ParamID id) override
    {
        calls.push_back("end " + std::to_string(id));
        return kResultOk;
    }
    tresult PLUGIN_API restartComponent(int32 flags) override
    {
        calls.push_back("restart " + std::to_string(flags));
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, Vst::IComponentHandler::iid) ||
            FUnknownPrivate::iidEqual(iid, FUnknown::iid))
        {
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::vector<std::string> calls;
};

std::optional<ParamId> Expected(const char* name, uint32_t slot)
{
    const auto index = GetParamIdFromName(5, name);
    if (!index)
        return std::nullopt;
    return MakeParamId(slot, *index);
}

/// The first host-visible parameter that is an ordinary continuous float.
ParamId AnyContinuousParam()
{
    const auto& vst = GetInstrumentParamDesc(5)->GetVstParamDescriptors();
    for (size_t i = 0; i < vst.size(); ++i)
        if (vst[i].mDefaultValue.IsFloat() && vst[i].mIsDiscrete == 0 &&
            vst[i].mDefaultValue.GetFloat() < 0.9f)
            return static_cast<ParamId>(i);
    return 0;
}

class ParameterManager : public InitialisedController
{
protected:
    void SetUp() override
    {
        InitialisedController::SetUp();
        mController->setComponentHandler(&mHandler);
    }
    void TearDown() override
    {
        mController->setComponentHandler(nullptr);
        InitialisedController::TearDown();
    }
    RecordingHandler mHandler;
};
} // namespace

TEST_F(ParameterManager, AnUnknownIdIsReportedAndThrows)
{
    LogLines log;
    ScopedMessageThreadAccess access;
    try
    {
        mController->GetParamInterface(kInvalidParamId);
        FAIL() << "no exception";
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ(e.what(), "ParamInterface 4294967295 not found");
    }
    EXPECT_TRUE(log.Contains("paraminterface is null \n[LOG] ## inParamId = 4294967295")) << log.Text();

    log.Clear();
    const ParamId pastSlot1 = MakeParamId(1, kInternalParamBit | 5);
    EXPECT_EQ(mController->FindParam(pastSlot1, mController->GetSlotParamContext(1)), nullptr);
    const std::string text = log.Text();
    for (const char* line :
         {"Param not found (wrong id) ", "\n[LOG] ## inParamId = 2148483653",
          "\n[LOG] ## InternalParamIds::GetParamIndex(inParamId) = 1000005",
          "\n[LOG] ## inSlotData.mSlot->mInternalParameters.size() = 0",
          "\n[LOG] ## inSlotData.mVstParameters->getParameterCount() = ",
          "\n[LOG] ## inSlotData.mSlot->mInstrumentUI = ", "\n[LOG] ## inSlotData.mSlotId = 1"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_THROW(mController->GetParamInterface(pastSlot1), std::out_of_range);
}

TEST_F(ParameterManager, ReservedNamesResolveToTheInstrumentsIds)
{
    ScopedMessageThreadAccess access;
    size_t found = 0;
    for (size_t i = 0; i < ReservedParams::kReservedCount; ++i)
    {
        EXPECT_EQ(mController->GetReservedParamId(i, 0), Expected(ReservedParams::kReservedNames[i], 0)) << i;
        found += mController->GetReservedParamId(i, 0).has_value();
    }
    for (size_t i = 0; i < ReservedParams::kReservedVstCount; ++i)
        EXPECT_EQ(mController->GetReservedVstParamId(i, 0), Expected(ReservedParams::kReservedVstNames[i], 0))
            << i;
    for (size_t i = 0; i < ReservedParams::kReservedInternalCount; ++i)
    {
        const auto id = mController->GetReservedInternalParamId(i, 0);
        EXPECT_EQ(id, Expected(ReservedParams::kReservedInternalNames[i], 0)) << i;
        if (id)
            EXPECT_TRUE(IsInternalParamId(*id)) << i;
    }
    EXPECT_FALSE(mController->GetReservedParamId(ReservedParams::kReservedCount, 0));
    EXPECT_FALSE(mController->GetReservedParamId(0, 3));
    EXPECT_FALSE(mController->GetReservedParamId(0, 1)) << "slot 1 holds no instrument";
    EXPECT_EQ(mController->GetReservedParamInterface(ReservedParams::kReservedCount, 0), nullptr);
    try
    {
        mController->GetReservedVstParamInterface(33, 1);
        FAIL();
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ(e.what(), "ParamInterface for reserved vst HardwareBackControl not found");
    }
    // The controller listens to the reserved parameters that exist.
    for (const ParamId id : mController->GetListenedReservedParams())
        EXPECT_NE(mController->FindParamInterface(id), nullptr);
}

TEST(ReservedIdTables, FillPerSlotAndExchangeBetweenBanks)
{
    IParametersModifier::ReservedIdTableSet set0;
    IParametersModifier::ReservedIdTableSet set1;
    IParametersModifier::ConstructReservedIdTables(set0, 0);
    IParametersModifier::ConstructReservedIdTables(set1, 1);
    for (const auto& row : set0.mReservedInternalIds)
        for (const int32_t id : row)
            ASSERT_EQ(id, -1);

    Resources::GetInstance().AddNewResourcesPath(SourceResources());
    Released<TestController> controller(TestController::Make());
    {
        Released<NamedHost> host(new NamedHost(u"Test Host"));
        ASSERT_EQ(controller->initialize(host.get()), kResultOk);
    }
    IParametersModifier::FillReservedIds(5, set0, 1);
    for (size_t i = 0; i < ReservedParams::kReservedInternalCount; ++i)
    {
        const auto index = GetParamIdFromName(5, ReservedParams::kReservedInternalNames[i]);
        const int32_t expected = index ? static_cast<int32_t>(1000000u + *index) : -1;
        EXPECT_EQ(set0.mReservedInternalIds[1][i], expected) << ReservedParams::kReservedInternalNames[i];
        if (index)
            EXPECT_NE(static_cast<uint32_t>(set0.mReservedInternalIds[1][i]) & kInternalParamBit, 0u);
    }
    // Controller-parameter rows belong to slot 0 only.
    for (const auto& entry : set0.mControllerIds[1])
        EXPECT_FALSE(entry.has_value());
    IParametersModifier::FillReservedIds(5, set0, 0);
    const auto modWheel = GetParamIdFromName(5, "VST3_CtrlModWheel");
    ASSERT_TRUE(modWheel);
    EXPECT_EQ(set0.mControllerIds[0][ReservedParams::kModWheel * 17], static_cast<int32_t>(*modWheel));

    // An empty instrument clears the rows, and for slot 0 the controller row too.
    IParametersModifier::FillReservedIds(0, set0, 0);
    EXPECT_FALSE(set0.mControllerIds[0][ReservedParams::kModWheel * 17].has_value());
    for (const int32_t id : set0.mReservedIds[0])
        ASSERT_EQ(id, -1);
    IParametersModifier::FillReservedIds(5, set0, 3); // no such slot: nothing

    auto& tables0 = controller->GetReservedIdTableSet(0);
    auto& tables1 = controller->GetReservedIdTableSet(1);
    const auto before0 = tables0.mReservedIds[0];
    const auto before1 = tables1.mReservedIds[0];
    controller->ExchangeBanks(0, false);
    EXPECT_EQ(tables0.mReservedIds[0], before0);
    controller->ExchangeBanks(0, true);
    EXPECT_EQ(tables0.mReservedIds[0], before1);
    EXPECT_EQ(tables1.mReservedIds[0], before0);
    controller->ExchangeBanks(0, true);
    controller->terminate();
}

TEST_F(ParameterManager, CreatingTheSameInstrumentAgainKeepsTheParameterObjects)
{
    ScopedMessageThreadAccess access;
    Slot& slot = mController->GetSlot(0);
    const InternalParam* internal = slot.mInternalParameters.front().get();
    const Vst::Parameter* vst = mController->getParameterObject(0);
    EXPECT_TRUE(mController->CreateParameters(mController->GetSlotParamContext(0),
                                              mController->GetReservedIdTableSet(0), 5));
    EXPECT_EQ(slot.mInternalParameters.front().get(), internal);
    EXPECT_EQ(mController->getParameterObject(0), vst);

    // Slot 1 keeps its host-visible parameters privately, with slot-qualified ids.
    const SlotData slot1 = mController->GetSlotParamContext(1);
    EXPECT_TRUE(mController->CreateParameters(slot1, mController->GetReservedIdTableSet(0), 5));
    const auto& desc = *GetInstrumentParamDesc(5);
    ASSERT_EQ(slot1.mSlot->mSlotVstParameters.size(), desc.GetVstParamDescriptors().size());
    EXPECT_EQ(slot1.mSlot->mSlotVstParameters[3]->GetId(), 1000003u);
    EXPECT_EQ(slot1.mSlot->mInternalParameters[2]->GetId(), 2147483648u + 1000002u);
    EXPECT_EQ(mController->getParameterCount(), static_cast<int32>(desc.GetVstParamDescriptors().size()));
    EXPECT_EQ(mController->GetReservedParamId(ReservedParams::kMidiEvent, 1), Expected("MidiEvent", 1));

    // An empty instrument empties the slot.
    EXPECT_TRUE(mController->CreateParameters(slot1, mController->GetReservedIdTableSet(0), 0));
    EXPECT_TRUE(slot1.mSlot->mSlotVstParameters.empty());
    EXPECT_TRUE(slot1.mSlot->mInternalParameters.empty());
}

TEST_F(ParameterManager, ActionsFilesAndTheirErrors)
{
    TempFolder folder;
    folder.Write("norootnode_actions.xml", "<root><constants/></root>");
    folder.Write("unknown_actions.xml", "<rootnode><constants/><foo_bar/></rootnode>");
    folder.Write("missinginclude_actions.xml",
                 "<rootnode syntax_version=\"2\"><xmlfile_actions filename=\"none.xml\"/></rootnode>");
    folder.Write("nofilename_actions.xml", "<rootnode><xmlfile_actions/></rootnode>");
    folder.Write("included_actions.xml",
                 "<rootnode><xmlfile_actions filename=\"sub/inner.xml\"/></rootnode>");
    folder.Write("sub/inner.xml", "<rootnode><bad_action/></rootnode>");
    struct Row
    {
        const char* stem;
        const char* error; // empty: no exception
        const char* logged;
    };
    const Row rows[] = {
        {"norootnode", "Node (rootnode) required not defined ", "[XML] Error on parse file "},
        {"unknown", "Unknown action: foo_bar", "[XML] Error on parse file "},
        {"missinginclude", "", "[XML] Could not get file: "},
        {"nofilename", "Attribute (filename) required not defined", "[XML] Error on parse file "},
        {"included", "Unknown action: bad_action", "[XML] Error on parse file "},
        {"notthere", "", ""},
    };
    ScopedMessageThreadAccess access;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.stem);
        LogLines log;
        const std::string stem = folder.String() + "/" + row.stem;
        std::string error;
        try
        {
            mController->LoadActions(mController->GetSlotParamContext(1), stem);
        }
        catch (const CException& e)
        {
            error = Quenmar::Testing::MessageOf(e);
        }
        EXPECT_EQ(error, row.error);
        if (*row.logged != '\0')
            EXPECT_TRUE(log.Contains(row.logged)) << log.Text();
    }
}

TEST_F(ParameterManager, ProgramChangesAreReportedToTheHostAndHostChangesAreNot)
{
    const ParamId id = AnyContinuousParam();
    {
        ScopedMessageThreadAccess access;
        EXPECT_TRUE(mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), id, ParamValue(0.75f)));
    }
    EXPECT_FLOAT_EQ(static_cast<float>(mController->getParamNormalized(id)), 0.75f);
    ASSERT_EQ(mHandler.calls.size(), 1u);
    EXPECT_EQ(mHandler.calls[0].rfind("perform " + std::to_string(id) + " 0.75", 0), 0u) << mHandler.calls[0];

    mHandler.calls.clear();
    EXPECT_EQ(mController->setParamNormalized(id, 0.25), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(mController->getParamNormalized(id)), 0.25f);
    EXPECT_TRUE(mHandler.calls.empty());

    // A one-shot edit opens and closes the host gesture around the change.
    {
        ScopedMessageThreadAccess access;
        mController->SetParamValue(OriginCode(ChangeOrigin::kOneShot), id, ParamValue(0.5f));
    }
    ASSERT_EQ(mHandler.calls.size(), 3u);
    EXPECT_EQ(mHandler.calls[0], "begin " + std::to_string(id));
    EXPECT_EQ(mHandler.calls[1].rfind("perform ", 0), 0u);
    EXPECT_EQ(mHandler.calls[2], "end " + std::to_string(id));

    // Unknown ids and a value of the wrong kind change nothing.
    ScopedMessageThreadAccess access;
    EXPECT_FALSE(mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), 999999, ParamValue(0.5f)));
    const uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_FALSE(mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), id, ParamValue(bytes, 4)));
    EXPECT_EQ(mController->getParamNormalized(kInvalidParamId), 0.0);
}

TEST_F(ParameterManager, AValueJustOutsideItsRangeReachesTheHostAtTheNearestEnd)
{
    struct Case
    {
        float value;
        const char* performed;
    };
    const Case cases[] = {{1.0004f, "1.000000"}, {-0.0003f, "0.000000"}, {0.5f, "0.500000"}};
    const ParamId id = AnyContinuousParam();
    for (const Case& row : cases)
    {
        mHandler.calls.clear();
        {
            ScopedMessageThreadAccess access;
            EXPECT_TRUE(
                mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), id, ParamValue(row.value)));
        }
        ASSERT_EQ(mHandler.calls.size(), 1u) << row.value;
        EXPECT_EQ(mHandler.calls[0], "perform " + std::to_string(id) + " " + row.performed) << row.value;
        EXPECT_GE(mController->getParamNormalized(id), 0.0);
        EXPECT_LE(mController->getParamNormalized(id), 1.0);
    }
}

TEST_F(ParameterManager, ChangesFromOtherThreadsArePostedToTheMessageThread)
{
    const ParamId id = AnyContinuousParam();
    const float before = static_cast<float>(mController->getParamNormalized(id));
    ASSERT_TRUE(PluginMessageThread::IsOffMessageThread());
    EXPECT_TRUE(mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), id, ParamValue(0.125f)));
    for (int i = 0; i < 500 && mController->getParamNormalized(id) != 0.125; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_NE(before, 0.125f);
    EXPECT_FLOAT_EQ(static_cast<float>(mController->getParamNormalized(id)), 0.125f);
}

TEST_F(ParameterManager, InternalChangesGoToTheEngine)
{
    ScopedMessageThreadAccess access;
    Slot& slot = mController->GetSlot(0);
    ASSERT_FALSE(slot.mInternalParameters.empty());
    ParamId internal = kInvalidParamId;
    for (const auto& parameter : slot.mInternalParameters)
        if (parameter->GetValue().IsFloat())
        {
            internal = parameter->GetId();
            break;
        }
    ASSERT_NE(internal, kInvalidParamId);
    mController->mEngine->mPushed.clear();
    EXPECT_TRUE(mController->SetParamValue(20, internal, ParamValue(0.5f)));
    ASSERT_EQ(mController->mEngine->mPushed.size(), 1u);
    EXPECT_EQ(mController->mEngine->mPushed[0].first, internal);
    EXPECT_FLOAT_EQ(mController->mEngine->mPushed[0].second, 0.5f);
    EXPECT_TRUE(mHandler.calls.empty()) << "internal parameters are not the host's";
}

TEST_F(ParameterManager, OneHostGestureAtATime)
{
    ScopedMessageThreadAccess access;
    LogLines log;
    mController->BeginEdit(20, 1);
    mController->BeginEdit(20, 1);
    mController->BeginEdit(20, 2);
    mController->EndEdit(20, 2);
    const std::vector<std::string> expected = {"begin 1", "end 1", "begin 2", "end 2"};
    EXPECT_EQ(mHandler.calls, expected);
    EXPECT_TRUE(log.Contains("[BeginEdit] Currently editing param 1 while receiving another param 2"))
        << log.Text();
}

TEST_F(ParameterManager, RegistrationsHandOutSourcesFrom13)
{
    ScopedMessageThreadAccess access;
    class Listener : public IParamListener
    {
    public:
        void ParamChangedNotification(ParamId, const ParamValue& value, int origin) override
        {
            heard.emplace_back(value.GetFloat(), origin);
        }
        std::vector<std::pair<float, int>> heard;
    } listener;
    const ParamId id = AnyContinuousParam();
    const int first = mController->RegisterController(kInvalidParamId, &listener);
    const int second = mController->RegisterController(id, &listener);
    // The actions of the instrument's file took their numbers first.
    EXPECT_GE(first, 13);
    EXPECT_EQ(second, first + 1) << "a registration without a parameter still takes a number";
    mController->SetParamValue(second, id, ParamValue(0.3f));
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].second, second);
    mController->UnregisterController(id, &listener);
    mController->SetParamValue(2, id, ParamValue(0.4f));
    EXPECT_EQ(listener.heard.size(), 1u);
}

TEST_F(ParameterManager, SlotContextsAndSmallServices)
{
    ScopedMessageThreadAccess access;
    // Ids of slot 3 and beyond have no slot: the default descriptor answers.
    const ParamDescriptor& beyond = mController->GetDescriptor(MakeParamId(3, 2));
    EXPECT_EQ(beyond.mName, "");
    EXPECT_EQ(&mController->GetDescriptor(MakeParamId(4, 0)), &beyond);
    EXPECT_EQ(mController->GetDescriptor(AnyContinuousParam()).mName,
              GetInstrumentParamDesc(5)->GetVstParamDescriptors()[AnyContinuousParam()].mName);

    const SlotData context =
        mController->GetProcessing().GetParamContext(MakeParamId(2, kInternalParamBit | 4));
    EXPECT_EQ(context.mSlotId, 2u);
    EXPECT_EQ(context.mBank, 0u);
    EXPECT_EQ(context.mSlot, &mController->GetSlot(2));

    // A parameter without a part-transfer twin is left alone.
    const auto before = mHandler.calls.size();
    EXPECT_FALSE(mController->GetProcessing().TogglePartTransferParameter(1, "NoSuchParameter"));
    EXPECT_EQ(mHandler.calls.size(), before);

    // Locking and unlocking every slot through slot 0.
    mController->GetProcessing().LockSlotProcessing(true, 0);
    EXPECT_FALSE(mController->mEngine->TryLockSlotForAudio(0));
    mController->GetProcessing().LockSlotProcessing(false, 0);
    EXPECT_TRUE(mController->mEngine->TryLockSlotForAudio(0));
    mController->mEngine->UnlockSlotForAudio(0);
}

TEST_F(ParameterManager, MessagesRenotifySlotsAndRefuseUnknownDefaultPresetValues)
{
    ScopedMessageThreadAccess access;
    class Listener : public IParamListener
    {
    public:
        void ParamChangedNotification(ParamId, const ParamValue&, int origin) override
        {
            origins.push_back(origin);
        }
        std::vector<int> origins;
    } listener;
    const ParamId id = AnyContinuousParam();
    mController->RegisterController(id, &listener);

    // Kind 3 marks every slot and re-notifies the slots that hold an instrument.
    mController->PostToMessageThread(BaseControllerMessageListener::kRenotifySlots, 1, 0.0f);
    EXPECT_EQ(listener.origins, std::vector<int>{1});
    for (uint32_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(mController->GetSlot(slot).mRenotifyPending, slot == 0 ? 0 : 1) << slot;

    // Slot 2 alone, only while it is marked (it holds no instrument: nothing is told).
    listener.origins.clear();
    mController->RenotifySlots(2, 1, nullptr);
    EXPECT_EQ(mController->GetSlot(2).mRenotifyPending, 0);
    EXPECT_TRUE(listener.origins.empty());
    int completions = 0;
    mController->RequestSlotRenotify(0, 1, [&completions] { return ++completions; });
    EXPECT_EQ(listener.origins, std::vector<int>{1});
    EXPECT_EQ(completions, 1) << "only slot 0 holds an instrument";
    mController->UnregisterController(id, &listener);

    LogLines log;
    mController->PostToMessageThread(BaseControllerMessageListener::eLoadMonoStereoDefaultPreset, 0, 0.3f);
    EXPECT_TRUE(
        log.Contains("Unknown value sent to message eLoadMonoStereoDefaultPreset in BaseController, will "
                     "not load a default preset."))
        << log.Text();
}

TEST_F(ParameterManager, DisplayChangesStayWithTheirInstance)
{
    ScopedMessageThreadAccess access;
    Released<TestController> other(TestController::Make());
    ASSERT_EQ(other->initialize(mHost), kResultOk);
    const ParamId id = AnyContinuousParam();
    const std::string sharedUnit = GetInstrumentParamDesc(5)->GetVstParamDescriptors()[id].mUnit;
    mController->SetParamUnit(id, "Hz");
    EXPECT_EQ(mController->GetDescriptor(id).mUnit, "Hz");
    EXPECT_EQ(other->GetDescriptor(id).mUnit, sharedUnit);
    EXPECT_EQ(GetInstrumentParamDesc(5)->GetVstParamDescriptors()[id].mUnit, sharedUnit);

    mController->SetParamTitle(id, "Renamed");
    EXPECT_EQ(mController->GetParamInterface(id).GetTitle(), "Renamed");
    EXPECT_NE(other->GetParamInterface(id).GetTitle(), "Renamed");
    other->terminate();
}
