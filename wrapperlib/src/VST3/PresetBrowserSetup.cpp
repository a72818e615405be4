// The preset browser's database and instruments, as the GUI description names them.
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
constexpr const char* kDatabaseFile = "db.db3";

std::string Trimmed(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

/// The catalogue id of an instrument name or display name; 0 when the
/// catalogue knows neither (its first row is no instrument).
int KnownInstrumentId(const std::string& name)
{
    const int id = JuceQuenmarLib::GetInstrumentIdFromName(name);
    return id != 0 ? id : JuceQuenmarLib::GetInstrumentIdFromDisplayName(name);
}

void AddListedInstruments(const std::string& list, PresetBrowserSetup& setup)
{
    for (const std::string& piece : stlutils::Split(list, ','))
    {
        const std::string name = Trimmed(piece);
        const int id = KnownInstrumentId(name);
        if (id == 0)
            QUENMAR_THROW("Error: Unknown instrument name '" + name + "' in gui xml. ");
        setup.mInstrumentNames.push_back(name);
        setup.mInstrumentIds.push_back(id);
    }
}

void AddProductInstrument(PresetBrowserSetup& setup)
{
    const std::string name = JuceQuenmarLib::GetProductDisplayName();
    const int id = KnownInstrumentId(name);
    if (id == 0)
        QUENMAR_THROW("Error: Unknown default instrument name '" + name + "' for browser config. ");
    setup.mInstrumentNames.push_back(name);
    setup.mInstrumentIds.push_back(id);
}
} // namespace

std::optional<PresetBrowserSetup> ReadPresetBrowserSetup(const std::string& guiXml,
                                                         const std::string& presetsFolder)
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
        return std::nullopt;
    }

    PresetBrowserSetup setup;
    if (const xml_tools::Node* database = root->first_node(kDatabaseElement))
    {
        setup.mDatabasePath = presetsFolder + "/" + kDatabaseFile;
        std::replace(setup.mDatabasePath.begin(), setup.mDatabasePath.end(), '\\', '/');
        if (const xml_tools::Attribute* instruments = database->first_attribute(kInstrumentsAttribute))
            AddListedInstruments(instruments->value(), setup);
        else
            AddProductInstrument(setup);
        return setup;
    }
    const std::string name = JuceQuenmarLib::GetInstrumentName(JuceQuenmarLib::kProductInstrumentId, true);
    if (!name.empty())
        setup.mInstrumentNames.push_back(name);
    setup.mInstrumentIds.push_back(JuceQuenmarLib::kProductInstrumentId);
    return setup;
}

} // namespace Quenmar::WrapperLib
