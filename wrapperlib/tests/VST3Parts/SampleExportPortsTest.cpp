// The sample descriptions alone, on fakes of the instruments' names, slots of
// the test's own and a preset manager made after them: a playing slot's
// description comes before the actions file, an instrument no slot plays is
// described by its actions file, and the export reaches them only while
// attached.
#include "tests/VST3Midi/MidiPortFakes.h"

#include "wrapperlib/src/VST3/ControllerSampleExport.h"

#include "basictools/tests/TestFolders.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetManager.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{
constexpr std::uint32_t kDrums = 42;
constexpr std::uint32_t kBroken = 43;
constexpr std::uint32_t kNoFile = 44;
constexpr std::uint32_t kNameless = 45;

class NamedInstruments : public FakeMidiDescriptions
{
public:
    std::string GetInstrumentName(uint32_t instrumentId, bool) const override
    {
        mAsked.push_back(instrumentId);
        const auto found = mNames.find(instrumentId);
        return found != mNames.end() ? found->second : std::string();
    }

    std::map<uint32_t, std::string> mNames{
        {kDrums, "PortsDrums"}, {kBroken, "PortsBroken"}, {kNoFile, "PortsNoFile"}};
    mutable std::vector<uint32_t> mAsked;
};

class SampleExportOnFakes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder.Write("PortsDrums_actions.xml",
                      "<rootnode><samplesmanager extension='.wav'>"
                      "<sample param='Kit_Sample' processor_param='Kit_Path' export-subfolder='drums'/>"
                      "</samplesmanager></rootnode>");
        mFolder.Write("PortsBroken_actions.xml", "<rootnode><samplesmanager");
        Resources::GetInstance().AddNewResourcesPath(mFolder.String());
    }

    Quenmar::Testing::TempFolder mFolder;
    NamedInstruments mInstruments;
    EngineSwapControl::SlotBank mSlots;
    /// Empty until "initialize", as in the instance, which makes it after the export.
    std::unique_ptr<JuceQuenmarLib::PresetManager> mManager;
    ControllerSampleExport mExport{{mManager, mInstruments, mSlots}};
};

TEST_F(SampleExportOnFakes, AnInstrumentNoSlotPlaysIsDescribedByItsActionsFile)
{
    struct Case
    {
        std::uint32_t mInstrument;
        bool mFound;
    };
    for (const Case& c : {Case{kDrums, true}, Case{kBroken, false}, Case{kNoFile, false},
                          Case{kNameless, false}, Case{0, false}})
    {
        SCOPED_TRACE(c.mInstrument);
        JuceQuenmarLib::SampleExportInfo info;
        EXPECT_EQ(mExport.LoadActionsXml(c.mInstrument, info), c.mFound);
        if (c.mFound)
        {
            EXPECT_EQ(info.mSampleParams, std::vector<std::string>{"Kit_Sample"});
            EXPECT_EQ(info.mExportSubfolders, std::vector<std::string>{"drums"});
        }
    }
    // No instrument is never looked up by name.
    EXPECT_EQ(std::count(mInstruments.mAsked.begin(), mInstruments.mAsked.end(), 0u), 0);
}

TEST_F(SampleExportOnFakes, APlayingSlotComesBeforeTheActionsFile)
{
    // The slot plays the instrument but has no samples manager: no description,
    // although the instrument's actions file has one.
    mSlots[1].mInstrumentId = kDrums;
    JuceQuenmarLib::SampleExportInfo info;
    EXPECT_FALSE(mExport.LoadActionsXml(kDrums, info));
    // The main instrument is slot 0's, whatever instrument id that slot holds.
    EXPECT_FALSE(
        mExport.LoadActionsXml(static_cast<std::uint32_t>(JuceQuenmarLib::kProductInstrumentId), info));
    EXPECT_TRUE(mInstruments.mAsked.empty());
}

TEST_F(SampleExportOnFakes, TheExportReachesTheDescriptionsOnlyWhileAttached)
{
    mExport.Attach(); // no manager yet: nothing to attach to
    mManager = std::make_unique<JuceQuenmarLib::PresetManager>();
    JuceQuenmarLib::PresetData preset;
    preset.mId.mInstrumentId = static_cast<std::int32_t>(kDrums);
    std::vector<JuceQuenmarLib::FileToExport> files;
    const auto exported = [&]
    {
        mInstruments.mAsked.clear();
        mManager->CollectExportFiles(preset, files, 0);
        return !mInstruments.mAsked.empty();
    };
    EXPECT_FALSE(exported());
    mExport.Attach();
    EXPECT_TRUE(exported());
    mExport.Detach();
    EXPECT_FALSE(exported());
}

} // namespace
