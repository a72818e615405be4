#include "wrapperlib/src/ContentLoader/ContentLoader.h"

#include "math/mapping/TablePotardMapping.h"
#include "stlutils/PathUtils.h"
#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/ParamNumberText.h"
#include "wrapperlib/src/Params/ParamsLog.h"
#include "wrapperlib/src/ContentLoader/ContentLoaderInternal.h"

#include <utf8.h>

#include <filesystem>

namespace Quenmar::WrapperLib
{

using namespace ContentLoaderInternal;

namespace
{
/// Characters that end an identifier of the expression reader.
constexpr std::string_view kIdentifierEnds = " ()*/\\%+-<>=!&|${";
/// The same as they are named in the error message.
constexpr std::string_view kReservedCharactersText = " ()*/\\%+-<>=!&|";

std::wstring ToWide(const std::string& text)
{
    std::wstring wide;
    try
    {
        utf8::utf8to32(text.begin(), text.end(), std::back_inserter(wide));
    }
    catch (const utf8::exception&)
    {
        wide.assign(text.begin(), text.end());
    }
    return wide;
}
} // namespace

bool ContentLoader::ParseConstants(const xml_tools::Node* node, ContentParseContext& context)
{
    const xml_tools::Node* constants = FirstChild(node, "constants");
    if (constants == nullptr)
        return true;

    for (const xml_tools::Node* child = constants->first_node(); child != nullptr;
         child = child->next_sibling())
    {
        if (!IsElement(child))
            continue;
        const std::string elementName = NameOf(child);
        if (elementName == "xmlfile")
        {
            const auto [includedRoot, path] = LoadIncludedXmlFile(child, context);
            ContentParseContext::IncludedFileScope scope(context, path);
            if (!ParseConstants(includedRoot, context))
                return false;
            continue;
        }

        const bool isDouble = elementName == "double";
        const bool isString = elementName == "string";
        if (!isDouble && !isString)
        {
            const xml_tools::Attribute* title = FindAttribute(child, "name");
            PARAMS_LOG_AT("gui", ParamsLog::kError,
                          "[XML] Constants Node not supported in param xml: " + elementName +
                              " title = " + (title != nullptr ? ValueOf(title) : std::string()));
            return false;
        }

        const std::string name = RequiredValue(child, "name");
        if (name.empty() || name[0] == '-' || (name[0] >= '0' && name[0] <= '9'))
            QUENMAR_THROW("Constants can't begin with a '-' or a number: " + name);
        const xml_tools::Attribute* ignore = FindAttribute(child, "ignore-if-exists");
        const bool ignoreIfExists = ignore != nullptr && ValueOf(ignore) == "1";

        if (isDouble)
        {
            if (ignoreIfExists && context.mArithmeticConstants.count(name) != 0)
                continue;
            const double value =
                ArithmeticExpression::Evaluate(RequiredValue(child, "value"), context.mArithmeticConstants);
            if (name.find_first_of(kIdentifierEnds) != std::string::npos)
                QUENMAR_THROW("Invalid arithmetic constant name \"" + name +
                              "\": contains reserved characters (" + std::string(kReservedCharactersText) +
                              ")");
            if (!context.mArithmeticConstants.emplace(name, value).second)
                QUENMAR_THROW("Arithmetic constant \"" + name + "\" already exists !");
        }
        else
        {
            if (ignoreIfExists && context.mStringConstants.count(name) != 0)
                continue;
            const std::string value =
                stlutils::ReplaceConstants(RequiredValue(child, "value"), context.mStringConstants);
            for (const auto& [existing, unused] : context.mStringConstants)
            {
                if (name.find(existing) != std::string::npos || existing.find(name) != std::string::npos)
                    QUENMAR_THROW("Conflict in constant names (one is a substring of the other): " + name +
                                  " vs " + existing + " ");
            }
            context.mStringConstants.emplace(name, value);
        }
    }
    return true;
}

std::pair<xml_tools::Node*, std::string> ContentLoader::LoadIncludedXmlFile(const xml_tools::Node* node,
                                                                            ContentParseContext& context)
{
    const std::string fileName = RequiredValue(node, "filename");
    std::filesystem::path path(fileName);
    if (path.is_relative())
    {
        const std::string folder = GetFolderFromPath(context.mCurrentFile);
        path = folder.empty() ? path : std::filesystem::path(folder) / path;
    }
    if (!IsExistingFile(path.string()))
        QUENMAR_THROW("xml file '" + path.string() + "' not found.");
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(path, error).lexically_normal().string();

    auto& slot = context.mIncludedDocuments[absolute];
    if (slot == nullptr && !xml_tools::TextDocument::FromFile(ToWide(absolute), slot))
        QUENMAR_THROW("Failed to parse xml file '" + absolute + "'");
    if (slot->GetRoot() == nullptr)
        QUENMAR_THROW("xml file '" + absolute + "' has no root node.");
    return {slot->GetRoot(), absolute};
}

void ContentLoader::ReadMappingTables(const xml_tools::Node* node, ContentParseContext& context)
{
    for (const xml_tools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (!IsElement(child) || !NameIs(child, "mapping-table"))
            continue;
        const std::string name = RequiredValue(child, "name");
        const std::string values = RequiredValue(child, "values");

        std::vector<float> table;
        size_t position = 0;
        while (true)
        {
            while (position < values.size() && (values[position] == 'f' || values[position] == ',' ||
                                                values[position] == ' ' || values[position] == '\t'))
                ++position;
            if (position >= values.size())
                break;
            const auto number = NumberText::ParseDoublePrefix(values.c_str() + position);
            if (!number)
                QUENMAR_THROW("mapping-table '" + name +
                              "': Can't convert value to float: " + values.substr(position));
            table.push_back(static_cast<float>(number->first));
            position += number->second;
        }

        if (context.mDescriptions != nullptr)
        {
            if (context.mDescriptions->FindCustomMapping(name) != nullptr)
                QUENMAR_THROW("Custom mapping '" + name + "' already defined");
            context.mDescriptions->AddCustomMapping(
                name, std::make_unique<MappingTools::TablePotardMapping>(std::move(table)));
        }
    }
}

} // namespace Quenmar::WrapperLib
