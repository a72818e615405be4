#include "constants/FrameworkConstants.h"

#include "stlutils/AsciiCase.h"

#include <algorithm>

namespace Quenmar
{

// The tables are built on first use, so no other unit's start-up code can see
// them half-built.

const tsl::robin_map<int, std::string>& GetTutorialStyleNames()
{
    static const tsl::robin_map<int, std::string> names = []
    {
        tsl::robin_map<int, std::string> table;
        for (int code = 0; code < kTutorialTextStyleCount; ++code)
            table.emplace(code, std::string(kTutorialStyleNameTexts[code]));
        return table;
    }();
    return names;
}

const tsl::robin_map<int, int>& GetTutorialStyleCodes()
{
    static const tsl::robin_map<int, int> codes = []
    {
        tsl::robin_map<int, int> table;
        for (int code = 0; code < kTutorialTextStyleCount; ++code)
            table.emplace(code, code);
        return table;
    }();
    return codes;
}

const tsl::robin_map<std::string, int>& GetTutorialStylesByName()
{
    static const tsl::robin_map<std::string, int> byName = []
    {
        tsl::robin_map<std::string, int> table;
        for (int code = 0; code < kTutorialTextStyleCount; ++code)
            table.emplace(std::string(kTutorialStyleNameTexts[code]), code);
        return table;
    }();
    return byName;
}

const std::vector<std::string>& GetTutorialStyleNameList()
{
    static const std::vector<std::string> list(kTutorialStyleNameTexts.begin(),
                                               kTutorialStyleNameTexts.end());
    return list;
}

const tsl::robin_map<int, std::string>& GetSwitchStateNames()
{
    static const tsl::robin_map<int, std::string> names = {{kSwitchOn, "SwitchOn"},
                                                           {kSwitchOff, "SwitchOff"}};
    return names;
}

const tsl::robin_map<std::string, int>& GetSwitchStateCodes()
{
    static const tsl::robin_map<std::string, int> codes = {{"SwitchOn", kSwitchOn},
                                                           {"SwitchOff", kSwitchOff}};
    return codes;
}

const tsl::robin_set<std::string>& GetReservedDeviceNames()
{
    static const tsl::robin_set<std::string> names = []
    {
        tsl::robin_set<std::string> set = {"CON", "PRN", "AUX", "NUL"};
        for (char digit = '1'; digit <= '9'; ++digit)
        {
            set.insert(std::string("COM") + digit);
            set.insert(std::string("LPT") + digit);
        }
        return set;
    }();
    return names;
}

bool IsReservedDeviceName(std::string_view name)
{
    return GetReservedDeviceNames().count(stlutils::ToUpperAscii(std::string(name))) != 0;
}

} // namespace Quenmar
