// The instruments the preset browser lists, as the GUI description names them.
#include "wrapperlib/src/VST3/PresetBrowserSetup.h"

#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "error/CException.h"
#include "stlutils/utils.h"
#include "xml/xml_tools.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kDatabaseElement = "database";
constexpr const char* kInstrumentsAttribute = "instruments";

std::string Trimmed(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

/// Whether the catalogue knows the name or display name; its first row is no instrument.
bool IsKnownInstrument(const std::string& name)
{
    return JuceQuenmarLib::GetInstrumentIdFromName(name) != 0 ||
           JuceQuenmarLib::GetInstrumentIdFromDisplayName(name) != 0;
}

std::vector<std::string> ListedInstruments(const std::string& list)
{
    std::vector<std::string> names;
    for (const std::string& piece : stlutils::Split(list, ','))
    {
        std::string name = Trimmed(piece);
        if (!IsKnownInstrument(name))
            QUENMAR_THROW("Error: Unknown instrument name '" + name + "' in gui xml. ");
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> ProductInstrument()
{
    std::string name = JuceQuenmarLib::GetProductDisplayName();
    if (!IsKnownInstrument(name))
        QUENMAR_THROW("Error: Unknown default instrument name '" + name + "' for browser config. ");
    return {std::move(name)};
}

std::vector<std::string> MainInstrument(unsigned mainInstrumentId)
{
    std::string name = JuceQuenmarLib::GetInstrumentName(mainInstrumentId, true);
    if (name.empty())
        return {};
    return {std::move(name)};
}
} // namespace

std::vector<std::string> ReadPresetBrowserInstruments(const std::string& guiXml, unsigned mainInstrumentId)
{
    xml_tools::Document document;
    std::string text;
    const xml_tools::Node* root = nullptr;
    try
    {
        root = xml_tools::LoadRootNode(guiXml, document, text);
    }
    catch (const std::exception&)
    {
        root = nullptr;
    }
    if (root == nullptr)
    {
        Log().Log("init", LogLevel::Error, "GUI XML file not found for database initialization ", guiXml);
        return MainInstrument(mainInstrumentId);
    }
    const xml_tools::Node* database = root->first_node(kDatabaseElement);
    if (database == nullptr)
        return MainInstrument(mainInstrumentId);
    if (const xml_tools::Attribute* instruments = database->first_attribute(kInstrumentsAttribute))
        return ListedInstruments(instruments->value());
    return ProductInstrument();
}

} // namespace Quenmar::WrapperLib
