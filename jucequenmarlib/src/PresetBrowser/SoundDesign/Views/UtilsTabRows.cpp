#include "PresetBrowser/SoundDesign/Views/UtilsTabRows.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/SoundDesign/ParameterComparison.h"

#include <map>
#include <set>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
/// The catalogue's last row is not offered.
constexpr unsigned kOfferedInstruments = kInstrumentCount - 1;
constexpr int kFirstDesignerId = 2;
} // namespace

std::optional<int> ComparisonCodeOf(const std::string& operatorText)
{
    static const std::map<std::string, int> kCodes = {
        {"==", Equal}, {"<=", LessOrEqual}, {">=", GreaterOrEqual},
        {"<", Less},   {">", Greater},      {"!=", NotEqual},
    };
    const auto found = kCodes.find(operatorText);
    if (found == kCodes.end())
        return std::nullopt;
    return found->second;
}

bool IsSetOperator(const std::string& operatorText)
{
    return operatorText == "=" || operatorText == "New";
}

std::vector<ListItem> InstrumentListItems()
{
    std::vector<ListItem> items;
    for (unsigned row = 0; row < kOfferedInstruments; ++row)
    {
        const std::string name = GetInstrumentTableName(row);
        if (!name.empty())
            items.emplace_back(static_cast<int>(row) + 1, name);
    }
    return items;
}

std::vector<ListItem> DesignerListItems(const std::vector<PresetDataId>& presets)
{
    std::set<std::string> names;
    for (const PresetDataId& id : presets)
        names.insert(id.mSoundDesigner);
    std::vector<ListItem> items;
    int id = kFirstDesignerId;
    for (const std::string& name : names)
    {
        if (!name.empty())
            items.emplace_back(id, name);
        ++id;
    }
    return items;
}

std::optional<std::uint64_t> MacroIndexOfButton(int button)
{
    if (button <= 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(button - 1);
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
