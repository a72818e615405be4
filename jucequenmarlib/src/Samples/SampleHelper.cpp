#include "Samples/SampleHelper.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Samples/SamplesLog.h"
#include "Samples/SamplesManager.h"
#include "error/CException.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "xml/xml_tools.h"

#include <charconv>
#include <string_view>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The library's folder and the three above it lead to the checkout.
constexpr int kLevelsToCheckout = 4;
const std::string kDescriptionInCheckout = "/jucequenmarlib/data/resources/samples/SamplesParameters.xml";
const std::string kRootNode = "rootnode";

std::string AttributeText(const xml_tools::Node* element, const char* name)
{
    const xml_tools::Attribute* attribute = element->first_attribute(name);
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

/// The attribute as an integer; 0 when absent or not a number.
std::int32_t AttributeInt(const xml_tools::Node* element, const char* name)
{
    const std::string text = AttributeText(element, name);
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string TableNameOf(std::int32_t instrumentId)
{
    return instrumentId >= 0 ? GetInstrumentTableName(static_cast<unsigned>(instrumentId)) : std::string();
}
} // namespace

bool IsSampleUsingInstrument(std::int32_t instrumentId)
{
    // The instruments with a samples manager, less row 0 (no instrument).
    return instrumentId != kNoInstrument && UsesSamples(instrumentId);
}

std::string GetCheckoutRoot(const std::string& modulePath)
{
    std::string folder = modulePath;
    for (int level = 0; level < kLevelsToCheckout; ++level)
        folder = GetFolderFromPath(folder);
    return folder;
}

std::string GetSamplesParametersPath(const std::string& modulePath)
{
    return GetCheckoutRoot(modulePath) + kDescriptionInCheckout;
}

bool GetSampleHelper(std::int32_t instrumentId, SampleDescription& description)
{
    return GetSampleHelper(instrumentId, description,
                           GetSamplesParametersPath(Resources::GetInstance().GetModulePath()));
}

bool GetSampleHelper(std::int32_t instrumentId, SampleDescription& description, const std::string& path)
{
    description = SampleDescription();
    if (!IsExistingFile(path))
    {
        SamplesLog::LogLocated("sample", LogLevel::Error, __FILE__, __LINE__, __func__,
                               "SamplesParameters.xml file not existing.");
        return false;
    }
    xml_tools::Document document;
    std::string text;
    const xml_tools::Node* root = nullptr;
    try
    {
        root = xml_tools::LoadRootNode(path, document, text);
    }
    catch (const CException&)
    {
        root = nullptr;
    }
    if (root == nullptr)
        QUENMAR_THROW("Node (" + kRootNode + ") required not defined ");

    const std::string name = TableNameOf(instrumentId);
    bool matched = false;
    for (const xml_tools::Node* manager = root->first_node("samplesmanager"); manager != nullptr;
         manager = manager->next_sibling("samplesmanager"))
    {
        if (AttributeText(manager, "value") != name)
            continue;
        description.mFolder = GetInstrumentSlug(instrumentId);
        matched = true;
        description.mExportAll = AttributeInt(manager, "export-all") > 0;
        for (const xml_tools::Node* sample = manager->first_node("sample"); sample != nullptr;
             sample = sample->next_sibling("sample"))
        {
            description.mSamples.push_back({AttributeText(sample, "param"), AttributeInt(sample, "preview")});
            description.mExportSubfolders.push_back(AttributeText(sample, "export-subfolder"));
        }
        if (!description.mSamples.empty())
            return true;
    }
    if (!matched && IsSampleUsingInstrument(instrumentId))
    {
        SamplesLog::LogLocated("sample", LogLevel::Error, __FILE__, __LINE__, __func__, "The instrument ",
                               GetInstrumentName(static_cast<unsigned>(instrumentId), false),
                               " has samples but no samplesmanager node defined in SamplesParameters.xml");
    }
    return false;
}

} // namespace Quenmar::JuceQuenmarLib
