// The NKS pages alone, on fakes of the units' pages, the parameters, the
// descriptions and the VST3 base's container: the metadata document's
// performance page, groups and display attributes, its write to the host's
// stream, and the sound designers' text export.
#include "tests/VST3Midi/MidiPortFakes.h"

#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/VST3/ControllerNks.h"

#include "math/mapping/PotardMappingUtils.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using namespace Steinberg;
namespace meta = nks::metadata::v1;

namespace
{
/// The host-visible parameters: ids from here on are never looked at.
constexpr int32 kHostParamCount = 8;
constexpr ParamId kBeyondTheHost = 8;

class FakePages : public INksPages
{
public:
    ParameterSections BuildParameterSections() const override { return mSections; }
    std::vector<KnobAssignment> GetSmallKeyboardKnobAssignments() const override { return mKnobs; }

    ParameterSections mSections;
    std::vector<KnobAssignment> mKnobs;
};

/// Only the container is read; the rest of the host side is never reached.
class FakeNksHost : public IUnitsHost
{
public:
    FakeNksHost()
    {
        for (int32 i = 0; i < kHostParamCount; ++i)
            mParameters.addParameter(STR16("p"), nullptr, 0, 0.0, Vst::ParameterInfo::kCanAutomate, i);
    }
    void AddHostUnit(Vst::Unit*) override { ADD_FAILURE(); }
    void AddHostProgramList(Vst::ProgramList*) override { ADD_FAILURE(); }
    void ClearHostUnits() override { ADD_FAILURE(); }
    Vst::ParameterContainer& GetHostParameters() override { return mParameters; }
    void SendKeyColour(int, int) override { ADD_FAILURE(); }
    int32_t GetAssignedParamForController(const std::string&, int) const override
    {
        ADD_FAILURE();
        return -1;
    }

private:
    Vst::ParameterContainer mParameters;
};

/// A host stream that takes only so many bytes.
class ShortStream : public MemoryStream
{
public:
    tresult PLUGIN_API write(void* buffer, int32 count, int32* written) override
    {
        return MemoryStream::write(buffer, count > 10 ? 10 : count, written);
    }
};

class NksOnFakes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Describe(0, "Pan", -1.0f, 1.0f);
        Describe(1, "Chorus On/Off");
        Describe(
            2, "LFO Wave", 0.0f, 1.0f,
            {"Sine", "Saw Up", "Saw Down", "Saw", "Square", "Triangle", "Noise", "S&H", "Random", "Pulse"});
        Describe(3, "Osc Shape", 0.0f, 1.0f, {"Off", "Sine", "Square"});
        Describe(4, "Wave Two", 0.0f, 1.0f, {"Sine", "Square"});
        Describe(5, "Pan CC", -1.0f, 1.0f).mVstFlags = VstFlags::kMidiCCHelper;
        Describe(6, "Pan Unsaved", -1.0f, 1.0f).mFlags = ParamFlags::kMidiAssignable;
        Describe(7, "Cutoff");
        Describe(kBeyondTheHost, "Pan Beyond", -1.0f, 1.0f);

        mPages.mKnobs = {{12, "Cutoff"}, {3, "Res"}};
        mPages.mSections.mSections = {
            {"Master", {{"Main", {{0, "Pan"}, {1, "Chorus On/Off"}}}}},
            {"Filter", {{"Env", {{7, "On/Off"}, {6, "Drive on/off  Amount"}}}, {"Mod", {{2, "LFO Wave"}}}}},
        };
    }

    ParamDescriptor& Describe(ParamId id, const std::string& name, float minimum = 0.0f, float maximum = 1.0f,
                              const std::vector<std::string>& texts = {})
    {
        ParamDescriptor& descriptor = mParams.mDescriptors[id];
        descriptor.mName = name;
        descriptor.mMapping =
            ParamDescriptor::Mapping(minimum, maximum, Quenmar::MappingTools::kMappingLinear, 1.0f);
        if (!texts.empty())
        {
            mLists[id].mItems = texts;
            descriptor.mItemList = &mLists[id];
        }
        return descriptor;
    }

    std::map<ParamId, ItemList> mLists;
    FakePages mPages;
    FakeMidiParams mParams;
    FakeMidiDescriptions mDescriptions;
    FakeNksHost mHost;
    ControllerNks mNks{{mPages, mParams, mDescriptions, mHost}};
};

std::vector<std::pair<uint32_t, std::string>> Entries(const meta::Section& section)
{
    std::vector<std::pair<uint32_t, std::string>> entries;
    for (const meta::Parameter& parameter : section.parameters)
        entries.emplace_back(parameter.id, parameter.name);
    return entries;
}
} // namespace

TEST_F(NksOnFakes, PagesFollowTheKnobsAndSectionsWithoutTheirOnOffWords)
{
    const meta::Metadata metadata = mNks.BuildNksMetadata();
    const auto& navigation = metadata.parameter_navigation;
    ASSERT_EQ(navigation.performance_mode.size(), 1u);
    EXPECT_EQ(navigation.performance_mode[0].name, "Main");
    EXPECT_EQ(Entries(navigation.performance_mode[0]),
              (std::vector<std::pair<uint32_t, std::string>>{{12, "Cutoff"}, {3, "Res"}}));

    ASSERT_EQ(navigation.groups.size(), 2u);
    EXPECT_EQ(navigation.groups[0].name, "Master");
    ASSERT_EQ(navigation.groups[0].sections.size(), 1u);
    EXPECT_EQ(Entries(navigation.groups[0].sections[0]),
              (std::vector<std::pair<uint32_t, std::string>>{{0, "Pan"}, {1, "Chorus"}}));
    EXPECT_EQ(navigation.groups[1].name, "Filter");
    ASSERT_EQ(navigation.groups[1].sections.size(), 2u);
    EXPECT_EQ(navigation.groups[1].sections[0].name, "Env");
    // Nothing before the words: the name stays whole; what follows them goes with them.
    EXPECT_EQ(Entries(navigation.groups[1].sections[0]),
              (std::vector<std::pair<uint32_t, std::string>>{{7, "On/Off"}, {6, "Drive"}}));
    EXPECT_EQ(navigation.groups[1].sections[1].name, "Mod");
    EXPECT_EQ(Entries(navigation.groups[1].sections[1]),
              (std::vector<std::pair<uint32_t, std::string>>{{2, "LFO Wave"}}));
}

TEST_F(NksOnFakes, DisplayAttributesByKindOfParameter)
{
    const meta::Metadata metadata = mNks.BuildNksMetadata();
    const auto& info = metadata.parameter_descriptive_info;
    struct Case
    {
        ParamId id;
        bool described;
        uint8_t type;
        uint8_t style;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {0, true, 1, 0, {}},
        {1, true, 2, 0, {"Off", "On"}},
        {2,
         true,
         3,
         6,
         {"sine", "saw", "saw2", "saw3", "square", "triangle", "noise", "S&H", "Rand", "default"}},
        {3, false, 0, 0, {}}, // a waveform list with an "Off" value
        {4, false, 0, 0, {}}, // too few waveforms
        {5, false, 0, 0, {}}, // a MIDI controller helper
        {6, false, 0, 0, {}}, // saved neither in the state nor in presets
        {7, false, 0, 0, {}}, // a plain continuous parameter
        {kBeyondTheHost, false, 0, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        const auto found = info.find(static_cast<uint32_t>(c.id));
        ASSERT_EQ(found != info.end(), c.described);
        if (!c.described)
            continue;
        EXPECT_EQ(found->second.type, c.type);
        EXPECT_EQ(found->second.style, c.style);
        EXPECT_EQ(found->second.value_count,
                  c.type == 1 ? 0u : static_cast<uint32_t>(c.type == 2 ? 2 : c.shown.size()));
        EXPECT_EQ(found->second.display_values, c.shown);
    }
    EXPECT_EQ(info.size(), 3u);
}

TEST_F(NksOnFakes, TheHostsStreamGetsTheWholeDocumentOrAFailure)
{
    std::vector<uint8_t> expected;
    ASSERT_EQ(meta::Write(mNks.BuildNksMetadata(), expected).code, meta::Result::kOk);
    ASSERT_FALSE(expected.empty());

    auto stream = owned(new MemoryStream());
    EXPECT_EQ(mNks.WriteMetadata(stream), 0);
    ASSERT_EQ(stream->getSize(), static_cast<TSize>(expected.size()));
    const auto* data = reinterpret_cast<const uint8_t*>(stream->getData());
    EXPECT_EQ(std::vector<uint8_t>(data, data + expected.size()), expected);

    EXPECT_EQ(mNks.WriteMetadata(nullptr), 1);
    auto shortStream = owned(new ShortStream());
    EXPECT_EQ(mNks.WriteMetadata(shortStream), 1) << "a short write is a failure";
}

TEST_F(NksOnFakes, TheTextExportListsThePagesAsTheyStand)
{
    const std::string expected = "# PERFORMANCE\n"
                                 "--- 12 Cutoff\n"
                                 "--- 3 Res\n"
                                 "# GROUPS\n"
                                 "# Master\n"
                                 "=== Main\n"
                                 "----- 0 Pan\n"
                                 "----- 1 Chorus On/Off\n"
                                 "# Filter\n"
                                 "=== Env\n"
                                 "----- 7 On/Off\n"
                                 "----- 6 Drive on/off  Amount\n"
                                 "=== Mod\n"
                                 "----- 2 LFO Wave\n";
    EXPECT_EQ(mNks.BuildNks2Text(), expected);

    const std::string path = ::testing::TempDir() + "nks_pages_NKS2.txt";
    ASSERT_TRUE(mNks.WriteNks2Text(path));
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), expected);
    std::remove(path.c_str());

    EXPECT_FALSE(mNks.WriteNks2Text("/nonexistent-folder/x_NKS2.txt"));
}
