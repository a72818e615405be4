#include "xml/xml_tools.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <type_traits>

#include <utf8.h>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "xml/XmlNesting.h"
#include "RegularFile.h"

namespace Quenmar::xml_tools
{

namespace
{

constexpr std::size_t kExcerptLength = 100;
constexpr char kLogCategory[] = "description";

/// The UTF-8 form of a wide path (wchar_t holds UTF-32 or UTF-16 units).
std::string WideToUtf8(const std::wstring& text)
{
    std::string result;
    if constexpr (sizeof(wchar_t) == 4)
        utf8::utf32to8(text.begin(), text.end(), std::back_inserter(result));
    else
        utf8::utf16to8(text.begin(), text.end(), std::back_inserter(result));
    return result;
}

/// Reads a whole file opened with fopen; the file is closed here.
std::string ReadOpenFile(std::FILE* file, const std::string& pathForLog)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
    {
        std::fclose(file);
        return {};
    }
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0)
    {
        std::fclose(file);
        return {};
    }
    std::string content(static_cast<std::size_t>(size), '\0');
    const std::size_t got = content.empty() ? 0 : std::fread(content.data(), 1, content.size(), file);
    if (got < content.size())
    {
        if (std::feof(file))
            QUENMAR_LOG(kLogCategory, LogLevel::Error, "Unexpected end of file while reading: ", pathForLog);
        else if (std::ferror(file))
            QUENMAR_LOG(kLogCategory, LogLevel::Error, "Error reading: ", pathForLog);
    }
    std::fclose(file);
    return content;
}

bool NameIs(const Node* node, std::string_view name)
{
    return std::string_view(node->name(), node->name_size()) == name;
}

std::string_view ValueOf(const Attribute* attribute)
{
    return attribute == nullptr ? std::string_view()
                                : std::string_view(attribute->value(), attribute->value_size());
}

/// A NUL-terminated copy of text in the document's pool.
char* PoolString(Document& document, std::string_view text)
{
    char* copy = document.allocate_string(nullptr, text.size() + 1);
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = '\0';
    return copy;
}

Attribute* FindAttributeNamed(const Node* node, std::string_view name)
{
    return XMLUtils::FirstAttributeNamed(node, name).Get();
}

} // namespace

std::string ReadFileToString(const std::string& path)
{
    // Only regular files have a size; a folder would report a bogus one, and
    // a FIFO would keep the open waiting for a writer.
    const Platform::RegularFileOpening opening = Platform::OpenRegularFile(path);
    if (opening.mFile == nullptr)
        return {};
    return ReadOpenFile(opening.mFile, path);
}

std::string ReadFileToString(const std::wstring& path)
{
    // Paths are UTF-8 on this platform.
    return ReadFileToString(WideToUtf8(path));
}

namespace
{

/// The text shown where a parse stopped: up to the end of the line or the
/// first ">", at most kExcerptLength characters.
std::string ExcerptAt(const std::string& text, const char* where)
{
    std::string excerpt;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (where == nullptr || where < begin || where >= end)
        return excerpt;
    for (const char* c = where; c < end && excerpt.size() < kExcerptLength; ++c)
    {
        if (*c == '\0' || *c == '\n')
            break;
        excerpt += *c;
        if (*c == '>')
            break;
    }
    return excerpt;
}

[[noreturn]] void ThrowParseFailure(const std::string& message, const std::string& text, const char* where,
                                    const std::string& sourceName)
{
    QUENMAR_THROW("Failed to parse file: " + sourceName + "\nwith message: \"" + message +
                  "\"\nat location: " + ExcerptAt(text, where));
}

} // namespace

void ThrowParseError(const rapidxml::parse_error& error, const std::string& text,
                     const std::string& sourceName)
{
    ThrowParseFailure(error.what(), text, error.where<char>(), sourceName);
}

void ParseText(Document& document, std::string& text, bool full, const std::string& sourceName)
{
    // The parser recurses once per level: a text nested too deep is refused
    // before it can exhaust the stack. A malformed one goes on to the parser,
    // which stops there (or earlier) with its own message.
    const NestingScan scan = ScanNesting(text, kMaxXmlNesting, full ? kFullParseFlags : kStandardParseFlags);
    if (scan.mOutcome == NestingScan::Outcome::TooDeep)
    {
        ThrowParseFailure("elements nested too deep (more than " + std::to_string(kMaxXmlNesting) +
                              " levels)",
                          text, text.data() + scan.mStop, sourceName);
    }
    try
    {
        // std::string keeps a terminating NUL after its content, which the
        // parser needs.
        if (full)
            document.parse<kFullParseFlags>(text.data());
        else
            document.parse<kStandardParseFlags>(text.data());
    }
    catch (const rapidxml::parse_error& error)
    {
        ThrowParseError(error, text, sourceName);
    }
}

bool LoadDocument(const std::string& path, Document& document, std::string& text)
{
    text = ReadFileToString(path);
    if (text.empty())
        return false;
    ParseText(document, text, false, path);
    return true;
}

Node* LoadRootNode(const std::string& path, Document& document, std::string& text)
{
    if (!LoadDocument(path, document, text))
        return nullptr;
    for (Node* node = document.first_node(); node != nullptr; node = node->next_sibling())
    {
        if (node->type() == rapidxml::node_element && NameIs(node, kRootNodeName))
            return node;
    }
    return nullptr;
}

// ---- TextDocument -----------------------------------------------------------

TextDocument::TextDocument(std::string text, bool full, const std::string& sourceName)
    : mText(std::move(text))
{
    ParseText(mDocument, mText, full, sourceName);
    mRoot = mDocument.first_node();
    if (mRoot != nullptr && mRoot->type() == rapidxml::node_declaration)
        mRoot = mRoot->next_sibling();
}

std::unique_ptr<TextDocument> TextDocument::FromString(std::string text, bool full)
{
    return std::unique_ptr<TextDocument>(new TextDocument(std::move(text), full, "<string>"));
}

bool TextDocument::FromFile(const std::wstring& path, std::unique_ptr<TextDocument>& document)
{
    std::string text = ReadFileToString(path);
    if (text.empty())
        return false;
    std::wstring slashed = path;
    for (wchar_t& c : slashed)
    {
        if (c == L'\\')
            c = L'/';
    }
    document.reset(new TextDocument(std::move(text), false, WideToUtf8(slashed)));
    return true;
}

// ---- Building ---------------------------------------------------------------

Node* NewDocument(Document* document)
{
    if (document == nullptr)
        return nullptr;
    Node* declaration = document->allocate_node(rapidxml::node_declaration);
    declaration->append_attribute(document->allocate_attribute("version", "1.0"));
    declaration->append_attribute(document->allocate_attribute("encoding", "utf-8"));
    document->append_node(declaration);
    Node* root = document->allocate_node(rapidxml::node_element, kRootNodeName.data());
    document->append_node(root);
    return root;
}

Node* AddChildNode(Document& document, std::string_view name, Node* parent)
{
    char* pooledName = PoolString(document, name);
    Node* node = document.allocate_node(rapidxml::node_element, pooledName, nullptr, name.size());
    if (parent != nullptr)
        parent->append_node(node);
    return node;
}

Attribute* AddAttribute(Document& document, Node* element, std::string_view name, std::string_view value)
{
    char* pooledName = PoolString(document, name);
    char* pooledValue = PoolString(document, value);
    Attribute* attribute = document.allocate_attribute(pooledName, pooledValue, name.size(), value.size());
    element->append_attribute(attribute);
    return attribute;
}

Node* CopyNode(Document& document, std::string_view name, Node* parent, const Node* source)
{
    Node* copy = AddChildNode(document, name, parent);
    for (auto cursor = XMLUtils::FirstAttributeNamed(source, ""); cursor; cursor.Advance())
    {
        AddAttribute(document, copy, std::string_view(cursor->name(), cursor->name_size()),
                     std::string_view(cursor->value(), cursor->value_size()));
    }
    for (const Node* child = source->first_node(); child != nullptr; child = child->next_sibling())
    {
        // Texts are not copied: only the element structure and attributes.
        if (child->type() == rapidxml::node_element)
            CopyNode(document, std::string_view(child->name(), child->name_size()), copy, child);
    }
    return copy;
}

// ---- Small helpers ----------------------------------------------------------

std::string GetAttributeNameForId(int id)
{
    switch (id)
    {
    case 0:
        return "item";
    case 1:
        return "path";
    case 2:
        return "id";
    case 3:
        return "name";
    default:
        QUENMAR_THROW("Attribute name not defined for id " + std::to_string(id));
    }
}

std::string GetStyleOrTitle(const Node* node)
{
    if (node == nullptr)
        return {};
    const std::string_view wanted = NameIs(node, "predefined-style") ? "title" : "predefined-style";
    return std::string(ValueOf(FindAttributeNamed(node, wanted)));
}

} // namespace Quenmar::xml_tools
