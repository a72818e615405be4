#include "xml/xml_tools.h"

#include <utf8.h>

namespace Quenmar::xml_tools
{

namespace
{

/// Prints a tree the way rapidxml's printer does with indentation, but with
/// the escaping this system's files use: markup characters as entities, line
/// feeds as "&#10;" and every non-ASCII character as "&#x...;", so printed
/// files are plain ASCII and survive any editor.
class Printer
{
public:
    explicit Printer(std::string& out) : mOut(out) {}

    void PrintNode(const Node* node, int indent)
    {
        switch (node->type())
        {
        case rapidxml::node_document:
            PrintChildren(node, indent);
            break;
        case rapidxml::node_element:
            PrintElement(node, indent);
            break;
        case rapidxml::node_data:
            Indent(indent);
            Escape(ValueOf(node), '\0');
            break;
        case rapidxml::node_cdata:
            Indent(indent);
            mOut += "<![CDATA[";
            mOut += ValueOf(node);
            mOut += "]]>";
            break;
        case rapidxml::node_declaration:
            Indent(indent);
            mOut += "<?xml";
            PrintAttributes(node);
            mOut += "?>";
            break;
        case rapidxml::node_comment:
            Indent(indent);
            mOut += "<!--";
            mOut += ValueOf(node);
            mOut += "-->";
            break;
        case rapidxml::node_doctype:
            Indent(indent);
            mOut += "<!DOCTYPE ";
            mOut += ValueOf(node);
            mOut += '>';
            break;
        case rapidxml::node_pi:
            Indent(indent);
            mOut += "<?";
            mOut += NameOf(node);
            mOut += ' ';
            mOut += ValueOf(node);
            mOut += "?>";
            break;
        }
        mOut += '\n';
    }

private:
    static std::string_view NameOf(const Node* node) { return {node->name(), node->name_size()}; }
    static std::string_view ValueOf(const Node* node) { return {node->value(), node->value_size()}; }

    void Indent(int indent) { mOut.append(static_cast<std::size_t>(indent), '\t'); }

    void PrintChildren(const Node* node, int indent)
    {
        for (const Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
            PrintNode(child, indent);
    }

    void PrintAttributes(const Node* node)
    {
        for (const Attribute* attribute = node->first_attribute(); attribute != nullptr;
             attribute = attribute->next_attribute())
        {
            const std::string_view value(attribute->value(), attribute->value_size());
            mOut += ' ';
            mOut.append(attribute->name(), attribute->name_size());
            mOut += '=';
            const char quote = (value.find('"') != std::string_view::npos) ? '\'' : '"';
            mOut += quote;
            // The other quote kind stands as it is inside the value.
            Escape(value, quote == '"' ? '\'' : '"');
            mOut += quote;
        }
    }

    void PrintElement(const Node* node, int indent)
    {
        Indent(indent);
        mOut += '<';
        mOut += NameOf(node);
        PrintAttributes(node);
        const Node* child = node->first_node();
        if (node->value_size() == 0 && child == nullptr)
        {
            mOut += "/>";
            return;
        }
        mOut += '>';
        if (child == nullptr)
        {
            Escape(ValueOf(node), '\0');
        }
        else if (child->next_sibling() == nullptr && child->type() == rapidxml::node_data)
        {
            Escape(ValueOf(child), '\0');
        }
        else
        {
            mOut += '\n';
            PrintChildren(node, indent + 1);
            Indent(indent);
        }
        mOut += "</";
        mOut += NameOf(node);
        mOut += '>';
    }

    /// Writes text escaped; keep is a quote character written as it is ('\0':
    /// none).
    void Escape(std::string_view text, char keep)
    {
        auto it = text.begin();
        const auto end = text.end();
        while (it != end)
        {
            const char c = *it;
            if (static_cast<unsigned char>(c) >= 0x80)
            {
                // Throws utf8::invalid_utf8, not_enough_room or
                // invalid_code_point on a malformed sequence.
                const std::uint32_t codePoint = utf8::next(it, end);
                AppendCharacterReference(codePoint);
                continue;
            }
            ++it;
            if (c == keep && c != '\0')
            {
                mOut += c;
                continue;
            }
            switch (c)
            {
            case '<':
                mOut += "&lt;";
                break;
            case '>':
                mOut += "&gt;";
                break;
            case '&':
                mOut += "&amp;";
                break;
            case '\'':
                mOut += "&apos;";
                break;
            case '"':
                mOut += "&quot;";
                break;
            case '\n':
                mOut += "&#10;";
                break;
            case '\0':
                // A value read from "&#0;" holds a NUL byte; written raw it
                // would end the text for every reader, and the rest of the
                // file with it.
                mOut += "&#0;";
                break;
            default:
                mOut += c;
                break;
            }
        }
    }

    void AppendCharacterReference(std::uint32_t codePoint)
    {
        static constexpr char kHexDigits[] = "0123456789abcdef";
        char digits[8];
        int count = 0;
        do
        {
            digits[count++] = kHexDigits[codePoint & 0xF];
            codePoint >>= 4;
        } while (codePoint != 0);
        mOut += "&#x";
        while (count > 0)
            mOut += digits[--count];
        mOut += ';';
    }

    std::string& mOut;
};

} // namespace

std::string PrintToString(const Node* node)
{
    std::string out;
    if (node != nullptr)
        Printer(out).PrintNode(node, 0);
    return out;
}

bool SaveDocument(const std::string& path, const Document* document)
{
    std::error_code error;
    return SaveDocument(path, document, error);
}

bool SaveDocument(const std::string& path, const Document* document, std::error_code& error)
{
    error.clear();
    if (document == nullptr)
    {
        error = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    // Printed first: a value that cannot be printed leaves the file untouched.
    const std::string printed = PrintToString(document);
    return WriteFileAtomically(path, printed, error);
}

} // namespace Quenmar::xml_tools
