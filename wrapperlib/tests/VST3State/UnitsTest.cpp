// Units and program lists as hosts read them, and the parameter sections they
// are built from.

#include "tests/VST3State/StateTestSupport.h"

#include "wrapperlib/src/VST3/PluginMessageThread.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

std::string Text(const Steinberg::Vst::String128 text)
{
    std::string out;
    for (size_t i = 0; i < 128 && text[i] != 0; ++i)
        out.push_back(static_cast<char>(text[i]));
    return out;
}

TEST(Units, ProgramChangeUnitsAndListsComeFirstThenOneUnitPerGroup)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    ScopedMessageThreadAccess access;

    Steinberg::Vst::UnitInfo info{};
    ASSERT_EQ(controller.getUnitInfo(0, info), Steinberg::kResultTrue);
    EXPECT_EQ(info.id, 0);
    EXPECT_EQ(info.parentUnitId, -1);
    EXPECT_EQ(Text(info.name), "Root");
    for (int n = 1; n <= 16; ++n)
    {
        ASSERT_EQ(controller.getUnitInfo(n, info), Steinberg::kResultTrue);
        EXPECT_EQ(info.id, n);
        EXPECT_EQ(info.parentUnitId, 0);
        EXPECT_EQ(info.programListId, n - 1);
        EXPECT_EQ(Text(info.name), "Program Ch" + std::to_string(n));
    }
    ASSERT_EQ(controller.getProgramListCount(), 16);
    Steinberg::Vst::ProgramListInfo list{};
    ASSERT_EQ(controller.getProgramListInfo(9, list), Steinberg::kResultTrue);
    EXPECT_EQ(Text(list.name), "ProgramList Ch10");
    EXPECT_EQ(list.programCount, 128);
    Steinberg::Vst::String128 name{};
    ASSERT_EQ(controller.getProgramName(9, 99, name), Steinberg::kResultTrue);
    EXPECT_EQ(Text(name), "ProgramChange 100");

    // The program-change parameters sit in their channel's unit.
    const auto programChange = controller.GetReservedVstParamId(3, 0);
    ASSERT_TRUE(programChange.has_value());
    Steinberg::Vst::ParameterInfo parameter{};
    for (int n = 1; n <= 16; ++n)
    {
        controller.getParameterInfo(static_cast<Steinberg::int32>(*programChange) + n - 1, parameter);
        EXPECT_EQ(parameter.unitId, n);
    }

    // Group units from 17 on, in the order of the sections; a parameter sits in
    // its subgroup's unit, or its group's when the group has one subgroup.
    const ParameterSections sections = controller.BuildParameterSections();
    ASSERT_FALSE(sections.mSections.empty());
    int32_t next = 17;
    const int32_t count = controller.getUnitCount();
    for (const auto& section : sections.mSections)
    {
        ASSERT_LT(next - 17 + 17, count);
        controller.getUnitInfo(next, info);
        EXPECT_EQ(info.id, next);
        EXPECT_EQ(Text(info.name), section.mName);
        EXPECT_EQ(info.parentUnitId, 0);
        const int32_t group = next++;
        for (const auto& subgroup : section.mGroups)
        {
            int32_t unit = group;
            if (section.mGroups.size() > 1)
            {
                controller.getUnitInfo(next, info);
                EXPECT_EQ(Text(info.name), subgroup.mName);
                EXPECT_EQ(info.parentUnitId, group);
                unit = next++;
            }
            for (const auto& [index, shortName] : subgroup.mEntries)
            {
                controller.getParameterInfo(static_cast<Steinberg::int32>(index), parameter);
                EXPECT_EQ(parameter.unitId, unit) << shortName;
            }
        }
    }
    EXPECT_EQ(next, count);
}

TEST(Units, TheUnitOfAnEventBusChannel)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    struct Case
    {
        Steinberg::Vst::MediaType type;
        Steinberg::Vst::BusDirection direction;
        Steinberg::int32 bus;
        Steinberg::int32 channel;
        Steinberg::tresult result;
        Steinberg::Vst::UnitID unit;
    };
    const std::vector<Case> cases = {
        {Steinberg::Vst::kEvent, Steinberg::Vst::kInput, 0, 0, Steinberg::kResultTrue, 1},
        {Steinberg::Vst::kEvent, Steinberg::Vst::kInput, 0, 15, Steinberg::kResultTrue, 16},
        {Steinberg::Vst::kEvent, Steinberg::Vst::kInput, 0, 16, Steinberg::kResultFalse, -5},
        {Steinberg::Vst::kEvent, Steinberg::Vst::kInput, 0, -1, Steinberg::kResultFalse, -5},
        {Steinberg::Vst::kEvent, Steinberg::Vst::kInput, 1, 0, Steinberg::kResultFalse, -5},
        {Steinberg::Vst::kEvent, Steinberg::Vst::kOutput, 0, 0, Steinberg::kResultFalse, -5},
        {Steinberg::Vst::kAudio, Steinberg::Vst::kInput, 0, 0, Steinberg::kResultFalse, -5},
    };
    for (const Case& each : cases)
    {
        Steinberg::Vst::UnitID unit = -5;
        EXPECT_EQ(instance.controller->getUnitByBus(each.type, each.direction, each.bus, each.channel, unit),
                  each.result);
        EXPECT_EQ(unit, each.unit);
    }
}

TEST(Units, NamesAreShortenedByTheirSectionAndGroup)
{
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"Filter Cutoff", "Filter", "Cutoff"}, {"Filter 2", "Filter", "Filter 2"},
        {"Filter", "Filter", "Filter"},        {"Filter   Cutoff \t", "Filter", "Cutoff"},
        {"Cutoff", "Filter", "Cutoff"},        {"", "Filter", ""},
    };
    for (const auto& [text, prefix, expected] : cases)
    {
        std::string name = text;
        StripNamePrefix(name, prefix);
        EXPECT_EQ(name, expected) << text;
    }

    // The instrument's own sections: "Master" first when there is one, and
    // every visible parameter once.
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    const ParameterSections sections = instance.controller->BuildParameterSections();
    std::set<uint32_t> seen;
    for (const auto& section : sections.mSections)
    {
        EXPECT_FALSE(section.mName.empty());
        for (size_t g = 0; g < section.mGroups.size(); ++g)
        {
            if (section.mGroups[g].mName == "Main")
                EXPECT_EQ(g, 0u) << section.mName;
            for (const auto& [index, name] : section.mGroups[g].mEntries)
                EXPECT_TRUE(seen.insert(index).second) << name;
        }
    }
    EXPECT_FALSE(seen.empty());
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
