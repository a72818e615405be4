#include "FactoryPresetTable.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Catalogue/PresetTaxonomy.h"
#include "Preset/PresetNameValidity.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace Quenmar::FactoryPresets
{

namespace
{
constexpr const char* kTemplateType = "Template";

/// Parameters a factory patch leaves alone: oscillator 1's pulse width is
/// fixed in the engine, and the old matrix amounts ("Mod_") exist only in
/// states saved before the engine lost its matrix (a patch modulates through
/// cables and their inputs' own amounts).
bool IsReservedParameter(const std::string& name)
{
    return name == "Osc1_Width" || name.rfind("Mod_", 0) == 0;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string DecodeEntities(std::string text)
{
    for (const auto& [entity, character] :
         {std::pair{"&amp;", "&"}, std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""}})
    {
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), character);
    }
    return text;
}

/// The preset's type and subtype must be the taxonomy's (of its instrument's
/// edition), and each characteristic goes to the first group that lists it,
/// so that the browser and the preset checks find them where they look.
void ClassifyPreset(JuceQuenmarLib::PresetDataId& id, const std::vector<std::string>& characteristics)
{
    const unsigned instrument = static_cast<unsigned>(id.mInstrumentId);
    // The template a new patch starts from has a type and nothing more.
    if (id.mType == kTemplateType && id.mSubtype.empty() && characteristics.empty())
        return;
    if (JuceQuenmarLib::PresetTaxonomy::GetTypeOfSubtype(instrument, id.mSubtype) != id.mType)
        throw std::runtime_error(id.mName + ": " + id.mType + " / " + id.mSubtype +
                                 " is no type and subtype");
    const auto& groups = JuceQuenmarLib::PresetTaxonomy::CharacteristicTableFor(instrument);
    for (const std::string& value : characteristics)
    {
        const auto group = std::find_if(
            groups.begin(), groups.end(),
            [&value](const auto& entry)
            { return std::find(entry.second.begin(), entry.second.end(), value) != entry.second.end(); });
        if (group == groups.end())
            throw std::runtime_error(id.mName + ": unknown characteristic " + value);
        id.mCharacteristics[group->first].push_back(value);
    }
}
} // namespace

std::map<std::string, std::string> ReadDisplayNames(const std::string& descriptionPath)
{
    const std::string text = ReadText(descriptionPath);
    const std::regex param("<param\\s+name=\"([^\"]+)\"\\s+display_name=\"([^\"]+)\"");
    std::map<std::string, std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), param); it != std::sregex_iterator(); ++it)
        names[(*it)[1].str()] = DecodeEntities((*it)[2].str());
    return names;
}

std::vector<Patch> ReadTable(const std::string& tablePath,
                             const std::map<std::string, std::string>& displayNames)
{
    const nlohmann::json table = nlohmann::json::parse(ReadText(tablePath));
    const std::int32_t instrument = JuceQuenmarLib::GetInstrumentIdFromDisplayName(table.at("instrument"));
    if (instrument == 0)
        throw std::runtime_error("unknown instrument " + table.at("instrument").dump());
    std::vector<Patch> patches;
    for (const nlohmann::json& row : table.at("presets"))
    {
        Patch patch;
        JuceQuenmarLib::PresetDataId& id = patch.mPreset.mId;
        id.mInstrumentId = instrument;
        id.mIsFactory = true;
        id.mPack = row.at("pack");
        id.mName = row.at("name");
        id.mType = row.at("type");
        id.mSubtype = row.at("subtype");
        id.mComment = row.at("comment");
        id.mSoundDesigner = table.at("designer");
        ClassifyPreset(id, row.at("characteristics").get<std::vector<std::string>>());
        if (!JuceQuenmarLib::IsSafePathElement(id.mPack) || !JuceQuenmarLib::IsSafePathElement(id.mName))
            throw std::runtime_error("preset " + id.mPack + "/" + id.mName + " cannot be a file name");
        for (const auto& [name, value] : row.at("params").items())
        {
            const float normalized = value.get<float>();
            if (displayNames.count(name) == 0)
                throw std::runtime_error(id.mName + ": unknown parameter " + name);
            if (IsReservedParameter(name))
                throw std::runtime_error(id.mName + ": " + name + " is not for factory patches");
            if (!(normalized >= 0.0f && normalized <= 1.0f))
                throw std::runtime_error(id.mName + ": " + name + " is outside 0 to 1");
            patch.mPreset.mParams[name] = normalized;
        }
        patch.mNotes = row.at("notes");
        patches.push_back(std::move(patch));
    }
    return patches;
}

} // namespace Quenmar::FactoryPresets
