#include "vst/MakeVst2ClassId.h"

#include "pluginterfaces/base/funknown.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

// The SDK's own printed form (byte order of the GUID text on this platform).
std::string Printed(const Steinberg::FUID& id)
{
    char text[33] = {};
    id.toString(text);
    return text;
}

// The field layout: the 32-bit field, the two 16-bit fields, the eight bytes.
std::string PrintedByFields(const Steinberg::FUID& id)
{
    const Steinberg::uint32 l2 = id.getLong2();
    char text[64] = {};
    std::snprintf(text, sizeof text, "%08X%04X%04X%08X%08X", id.getLong1(), l2 >> 16, l2 & 0xFFFFu,
                  id.getLong3(), id.getLong4());
    return text;
}

struct ClassIdCase
{
    const char* label;
    const char* name;
    const char* expected;
};

const ClassIdCase kCases[] = {
    {"product name", "tarvex3", "56535454727633746172766578330000"},
    {"empty name ends in eighteen zeros", "", "56535454727633000000000000000000"},
    {"null name counts as empty", nullptr, "56535454727633000000000000000000"},
    {"exactly nine bytes, no padding", "123456789", "56535454727633313233343536373839"},
    {"longer name keeps nine bytes", "abcdefghijklmnop", "56535454727633616263646566676869"},
    {"high byte is two digits", "\xE9t\xFF", "56535454727633E974FF000000000000"},
};

TEST(MakeVst2ClassId, PrintsTheDerivedText)
{
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.label);
        Steinberg::FUID id;
        Quenmar::MakeVst2ClassId(id, c.name);
        EXPECT_EQ(Printed(id), c.expected);
        EXPECT_EQ(PrintedByFields(id), c.expected);
        EXPECT_EQ(Printed(id).size(), 32u);
    }
}

TEST(MakeVst2ClassId, MatchesTheIdentifierBuiltFromItsFields)
{
    // V S T T | r v | 3 t | a r v e x 3 0 0
    const Steinberg::FUID expected(0x56535454, 0x72763374, 0x61727665, 0x78330000);
    Steinberg::FUID id;
    Quenmar::MakeVst2ClassId(id, "tarvex3");
    EXPECT_TRUE(id == expected) << Printed(id) << " vs " << Printed(expected);
}

TEST(MakeVst2ClassId, OverwritesAPreviousIdentifier)
{
    Steinberg::FUID id(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    Quenmar::MakeVst2ClassId(id, "");
    EXPECT_EQ(Printed(id), "56535454727633000000000000000000");
}

} // namespace
