// Which controller definition a MIDI input device event belongs to: only the
// current controller's, by its device names as the definition matches them.
#include "wrapperlib/src/Midi/ControllerDefinition.h"

#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;

namespace
{
ControllerDefinition Definition(std::string name, std::vector<std::string> inputs, bool substring)
{
    ControllerDefinition definition;
    definition.mName = std::move(name);
    definition.mInputNames = std::move(inputs);
    definition.mSubstringMatch = substring;
    return definition;
}
} // namespace

TEST(ControllerForInput, TheCurrentControllerWhoseDeviceNamesMatch)
{
    const std::vector<ControllerDefinition> definitions = {
        Definition("Keys A", {"Keys MIDI", "Keys DAW"}, false),
        Definition("Keys B", {"Keys"}, true),
        Definition("Keys C", {"Keys MIDI"}, false),
    };
    struct Case
    {
        const char* mDevice;
        const char* mCurrent;
        std::ptrdiff_t mFound; ///< -1: none
    };
    const Case cases[] = {
        {"Keys DAW", "Keys A", 0},  {"Keys MIDI", "Keys C", 2},  {"My Keys 2", "Keys B", 1},
        {"Keys MIDI", "Keys B", 1}, {"My Keys 2", "Keys A", -1}, {"keys midi", "Keys A", -1},
        {"Keys MIDI", "Other", -1}, {"", "Keys A", -1},
    };
    for (const Case& c : cases)
    {
        const auto found = FindCurrentControllerForInput(definitions, c.mDevice, c.mCurrent);
        const std::ptrdiff_t index = found == definitions.end() ? -1 : found - definitions.begin();
        EXPECT_EQ(index, c.mFound) << c.mDevice << " / " << c.mCurrent;
    }
}
