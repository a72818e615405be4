// The descriptions alone, on fakes of the instance's host side and banks of
// the test's own: the description files found in the resource folders (and
// the MIDI controllers file's fallback), the bank a thread's look-ups read,
// the host kind and the first slot's settings.
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/VST3/ControllerDescriptions.h"
#include "wrapperlib/tests/VST3/UserFolders.h"

#include "basictools/tests/TestFolders.h"
#include "Preset/PresetManager.h"
#include "resources/Resources.h"

#include "public.sdk/source/vst/vstparameters.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;

namespace
{
class FakeDescriptionsHost : public IDescriptionsHost
{
public:
    bool IsOtherFormatHost() const override { return mOtherFormat; }
    int GetPendingSetState() const override { return mPendingSetState; }

    bool mOtherFormat = false;
    int mPendingSetState = 0;
};

class DescriptionsOnFakes : public ::testing::Test
{
protected:
    FakeDescriptionsHost mHost;
    EngineSwapControl::SlotBank mSlots;
    EngineSwapControl::SlotBank mAltSlots;
    Steinberg::Vst::ParameterContainer mLive;
    Steinberg::Vst::ParameterContainer mAlt;
    std::unique_ptr<ParameterNotifier> mNotifier = std::make_unique<ParameterNotifier>();
    std::array<std::atomic<bool>, IParametersModifier::kSlotCount> mGuiVisible{};
    uint32_t mMainInstrument = 5;
    std::unique_ptr<JuceQuenmarLib::PresetManager> mPresetManager;
    ControllerDescriptions mDescriptions{
        {mHost, mSlots, mAltSlots, mLive, mAlt, mNotifier, mGuiVisible, mMainInstrument, mPresetManager}};
};

TEST_F(DescriptionsOnFakes, ResourceFilesAreFoundBesideTheParameterFile)
{
    Quenmar::Testing::TempFolder user;
    WrapperLib::Testing::UseUserFolders(user);
    Quenmar::Testing::TempFolder folder;
    const std::string params = folder.Write("PortsFixture.xml", "<rootnode/>");
    const std::string actions = folder.Write("PortsFixture_actions.xml", "<rootnode/>");
    const std::string gui = folder.Write("PortsFixture_gui.xml", "<rootnode/>");
    // Only the common controllers file: it stands in for the product's own.
    const std::string common = folder.Write("controllers/controllers-common.prefmidi.xml", "<rootnode/>");
    Resources::GetInstance().AddNewResourcesPath(folder.String());

    mDescriptions.SetResourceFiles("PortsFixture.so");
    EXPECT_EQ(std::filesystem::path(mDescriptions.GetParamXML()), std::filesystem::path(params));
    EXPECT_EQ(std::filesystem::path(mDescriptions.GetActionsXML()), std::filesystem::path(actions));
    EXPECT_EQ(std::filesystem::path(mDescriptions.GetControllersPrefMidiXML()),
              std::filesystem::path(common));
    // The GUI file is kept where the instance's other readers find it.
    EXPECT_EQ(std::filesystem::path(mDescriptions.GetGUIXML()), std::filesystem::path(gui));

    // The product's own controllers file comes first.
    const std::string own = folder.Write("controllers/controllers.prefmidi.xml", "<rootnode/>");
    mDescriptions.SetResourceFiles("PortsFixture.so");
    EXPECT_EQ(std::filesystem::path(mDescriptions.GetControllersPrefMidiXML()), std::filesystem::path(own));

    // A product without an actions file or controllers has none.
    Quenmar::Testing::TempFolder bare;
    bare.Write("BareFixture.xml", "<rootnode/>");
    Resources::GetInstance().AddNewResourcesPath(bare.String());
    ControllerDescriptions other{
        {mHost, mSlots, mAltSlots, mLive, mAlt, mNotifier, mGuiVisible, mMainInstrument, mPresetManager}};
    other.SetResourceFiles("BareFixture.so");
    EXPECT_FALSE(other.GetParamXML().empty());
    EXPECT_TRUE(other.GetActionsXML().empty());
    EXPECT_TRUE(other.GetControllersPrefMidiXML().empty());
}

TEST_F(DescriptionsOnFakes, LookUpsReadTheBankTheThreadLoads)
{
    mSlots[1].mInstrumentId = 11;
    mAltSlots[1].mInstrumentId = 22;

    const SlotData live = mDescriptions.GetSlotParamContext(1);
    EXPECT_EQ(live.mSlot, &mSlots[1]);
    EXPECT_EQ(live.mVstParameters, &mLive);
    EXPECT_EQ(live.mNotifier, mNotifier.get());
    EXPECT_EQ(live.mBank, 0u);
    EXPECT_EQ(mDescriptions.GetSlotInstrument(1), 11u);

    mHost.mPendingSetState = 1;
    const SlotData loading = mDescriptions.GetSlotParamContext(1);
    EXPECT_EQ(loading.mSlot, &mAltSlots[1]);
    EXPECT_EQ(loading.mVstParameters, &mAlt);
    EXPECT_EQ(loading.mBank, 1u);
    EXPECT_EQ(mDescriptions.GetSlotInstrument(1), 22u);
    // The notifier made again for a second initialize is the one handed out.
    mNotifier = std::make_unique<ParameterNotifier>();
    EXPECT_EQ(mDescriptions.GetSlotParamContext(1).mNotifier, mNotifier.get());

    // A slot past the last reads nothing; a slot data asked for it is the last slot's.
    EXPECT_EQ(mDescriptions.GetSlotInstrument(IParametersModifier::kSlotCount), 0u);
    EXPECT_EQ(mDescriptions.MakeSlotData(7, 0).mSlot, &mSlots[IParametersModifier::kSlotCount - 1]);

    EXPECT_FALSE(mDescriptions.IsSlotGuiVisible(2));
    mGuiVisible[2] = true;
    EXPECT_TRUE(mDescriptions.IsSlotGuiVisible(2));
    EXPECT_FALSE(mDescriptions.IsSlotGuiVisible(IParametersModifier::kSlotCount));
}

TEST_F(DescriptionsOnFakes, HostKindSettingsAndInstrumentsComeFromThePorts)
{
    EXPECT_TRUE(mDescriptions.IsPlainVst3Host());
    mHost.mOtherFormat = true;
    EXPECT_FALSE(mDescriptions.IsPlainVst3Host());

    mDescriptions.SetFirstSlotSetting("Mode", "Poly");
    std::string value;
    EXPECT_TRUE(mDescriptions.GetSlotSetting("Mode", value, 0));
    EXPECT_EQ(value, "Poly");
    EXPECT_FALSE(mDescriptions.GetSlotSetting("Mode", value, 1));
    EXPECT_FALSE(mDescriptions.GetSlotSetting("Mode", value, IParametersModifier::kSlotCount));

    mMainInstrument = 9;
    mSlots[0].mInstrumentId = 12;
    EXPECT_EQ(mDescriptions.GetMainInstrumentId(), 9u);
    EXPECT_EQ(mDescriptions.GetFirstSlotInstrumentId(), 12u);
}

} // namespace
