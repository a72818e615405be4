// Fuzz driver of the XML readers of the descriptions: the text parsed in both
// modes and through XMLReader (from a file, as descriptions are read), then
// every attribute through the constant substitutions, the typed readers and
// the expression evaluator, and the tree printed and parsed again. Malformed
// input is refused with CException (std::invalid_argument / out_of_range
// for a version number, utf8-cpp's exception for printing bad UTF-8).

#include "constants/ConstantSubstitution.h"
#include "error/CException.h"
#include "math/ArithmeticExpression.h"
#include "basictools/tests/fuzz/FuzzCheck.h"
#include "xml/XMLReader.h"
#include "xml/xml_tools.h"

#include <utf8.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

namespace xml = Quenmar::xml_tools;

const Quenmar::StringConstants& StringConstants()
{
    static const Quenmar::StringConstants constants = {
        {"NAME", "Lead"}, {"A", "${B}"}, {"B", "1"}, {"ON", "true"}, {"EMPTY", ""}, {"W", "400"},
    };
    return constants;
}

const Quenmar::ExpressionHashConstants& NumericConstants()
{
    static const Quenmar::ExpressionHashConstants constants = {{"W", 400.0}, {"ONE", 1.0}, {"HALF", 0.5}};
    return constants;
}

template <class F> void Refusable(F&& read)
{
    try
    {
        read();
    }
    catch (const Quenmar::CException&)
    {
    }
}

void ReadAttribute(const xml::Node& element, const xml::Attribute& attribute)
{
    const std::string value(attribute.value(), attribute.value_size());
    const std::string_view nodeName(element.name(), element.name_size());
    const Quenmar::StringConstants& strings = StringConstants();
    (void)Quenmar::stlutils::ReplaceConstants(value, strings);
    Refusable([&] { (void)Quenmar::ExpandVariables(value, strings); });
    Refusable([&] { (void)Quenmar::stlutils::ReplaceBracedConstants(value, strings); });
    Refusable([&] { (void)xml::GetAttributeValue<bool>(&attribute, nodeName, NumericConstants()); });
    Refusable(
        [&] { (void)xml::GetAttributeValue<bool>(&attribute, nodeName, NumericConstants(), strings, true); });
    Refusable(
        [&]
        { (void)xml::GetAttributeValue<bool>(&attribute, nodeName, NumericConstants(), strings, false); });
    Refusable([&] { (void)Quenmar::ArithmeticExpression::Evaluate(value, NumericConstants()); });
}

/// Every element and attribute, without recursion: the walk must not be what
/// a deep tree exhausts the stack with.
void ReadTree(const xml::Node* root)
{
    std::vector<const xml::Node*> pending;
    if (root != nullptr)
        pending.push_back(root);
    while (!pending.empty())
    {
        const xml::Node* node = pending.back();
        pending.pop_back();
        if (node->type() != rapidxml::node_element)
            continue;
        (void)xml::GetStyleOrTitle(node);
        Refusable([&] { (void)xml::GetRequiredAttribute(node, "name"); });
        if (node->first_attribute("version") != nullptr)
        {
            int major = 0, minor = 0, patch = 0;
            try
            {
                xml::ReadVersionAttribute(node, major, minor, patch);
            }
            catch (const Quenmar::CException&)
            {
            }
            catch (const std::invalid_argument&)
            {
            }
            catch (const std::out_of_range&)
            {
            }
        }
        for (const xml::Attribute* attribute = node->first_attribute(); attribute != nullptr;
             attribute = attribute->next_attribute())
            ReadAttribute(*node, *attribute);
        for (const xml::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
            pending.push_back(child);
    }
}

/// A tree that was read prints to a text that reads again.
void CheckPrintedTree(const xml::Node* node)
{
    std::string printed;
    try
    {
        printed = xml::PrintToString(node);
    }
    catch (const utf8::exception&)
    {
        return;
    }
    if (printed.empty())
        return;
    try
    {
        (void)xml::TextDocument::FromString(printed, false);
    }
    catch (const Quenmar::CException& error)
    {
        std::fprintf(stderr, "%s\n--- printed:\n", error.what());
        std::fwrite(printed.data(), 1, printed.size(), stderr);
        TARVEX_FUZZ_CHECK(false, "a printed tree parses again");
    }
}

/// The input as a description file, for XMLReader (one per process).
const std::string& ScratchFile()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("tarvex-fuzz-xml-" + std::to_string(::getpid()) + ".xml"))
            .string();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool full : {false, true})
    {
        try
        {
            const auto document = xml::TextDocument::FromString(text, full);
            ReadTree(document->GetRoot());
            if (!full)
                CheckPrintedTree(document->GetRoot());
        }
        catch (const Quenmar::CException&)
        {
        }
    }

    {
        std::ofstream file(ScratchFile(), std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    try
    {
        Quenmar::XMLReader reader(ScratchFile());
        if (reader.IsLoaded())
            ReadTree(reader.GetRoot());
    }
    catch (const Quenmar::CException&)
    {
    }
    std::remove(ScratchFile().c_str());
    return 0;
}
