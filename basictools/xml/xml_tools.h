#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <rapidxml/rapidxml.hpp>

#include "constants/XmlTextConstants.h"
#include "xml/XmlCursors.h"

namespace Quenmar
{

namespace xml_tools
{

using Document = rapidxml::xml_document<char>;
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

/// The standard parse: declaration, comments, doctype and processing
/// instructions are skipped; closing tags are not compared with their element.
constexpr int kStandardParseFlags = rapidxml::parse_default;
/// The full parse keeps declaration, comments, doctype and processing
/// instructions as nodes and checks the name of every closing tag.
constexpr int kFullParseFlags = rapidxml::parse_declaration_node | rapidxml::parse_comment_nodes |
                                rapidxml::parse_doctype_node | rapidxml::parse_pi_nodes |
                                rapidxml::parse_validate_closing_tags;

/// The top-level element under which a description's content hangs.
inline constexpr std::string_view kRootNodeName = "rootnode";

// ---- Reading and parsing ----------------------------------------------------

/// The whole content of a file, or an empty string when it cannot be opened
/// or sized. A short read is logged ("description", error) and the string
/// keeps its full size with a zero-filled tail.
std::string ReadFileToString(const std::string& path);
std::string ReadFileToString(const std::wstring& path);

/// Parses text in place into document (standard or full mode). The text must
/// stay alive and unmoved while the tree is used. A malformed text, or one
/// whose elements nest deeper than kMaxXmlNesting (XmlNesting.h), raises
/// CException "Failed to parse file: <source>\nwith message: \"...\"\nat
/// location: <excerpt>"; every reader below parses through here.
void ParseText(Document& document, std::string& text, bool full, const std::string& sourceName);

/// Raises the CException of a failed parse of text (see ParseText).
[[noreturn]] void ThrowParseError(const rapidxml::parse_error& error, const std::string& text,
                                  const std::string& sourceName);

/// Reads path into text and parses it (standard mode) into document. False,
/// without error, when the file is empty or unreadable.
bool LoadDocument(const std::string& path, Document& document, std::string& text);

/// LoadDocument, then the top-level element "rootnode" (null when absent).
Node* LoadRootNode(const std::string& path, Document& document, std::string& text);

/// A parsed document that owns the text its tree points into. Used by one
/// thread at a time.
class TextDocument
{
public:
    /// Parses text (moved in), in the full mode or the standard one, with the
    /// source name "<string>".
    static std::unique_ptr<TextDocument> FromString(std::string text, bool full);
    /// Reads and parses (standard mode) a file. False when the file is empty
    /// or unreadable, and document keeps its object; otherwise document is
    /// replaced.
    static bool FromFile(const std::wstring& path, std::unique_ptr<TextDocument>& document);

    Document& GetDocument() { return mDocument; }
    const Document& GetDocument() const { return mDocument; }
    /// The first top-level node, or the next one when the first is the XML
    /// declaration; null for an empty document.
    Node* GetRoot() const { return mRoot; }
    const std::string& GetText() const { return mText; }

    TextDocument(const TextDocument&) = delete;
    TextDocument& operator=(const TextDocument&) = delete;

private:
    TextDocument(std::string text, bool full, const std::string& sourceName);

    Document mDocument;
    std::string mText;
    Node* mRoot = nullptr;
};

// ---- Building ---------------------------------------------------------------

/// Appends the declaration (version "1.0", encoding "utf-8") and an empty
/// "rootnode" element; returns that element (null for a null document).
Node* NewDocument(Document* document);

/// A new element whose name is copied into the document's pool, appended as
/// the parent's last child (left detached when parent is null).
Node* AddChildNode(Document& document, std::string_view name, Node* parent);

/// A new attribute, both strings copied into the pool, appended last.
Attribute* AddAttribute(Document& document, Node* element, std::string_view name, std::string_view value);

/// Copies source's attributes and element subtree (no texts) under a new
/// element of the given name below parent.
Node* CopyNode(Document& document, std::string_view name, Node* parent, const Node* source);

// ---- Printing and saving ----------------------------------------------------

/// The node and its subtree printed with tab indentation; texts are escaped
/// and every non-ASCII character is written as a hexadecimal character
/// reference. Empty for a null node. Invalid UTF-8 in a value raises
/// utf8-cpp's exception.
std::string PrintToString(const Node* node);

/// Writes the printed document to path through a temporary file in the same
/// folder that then replaces path, so that a failure leaves the old file
/// whole. False for a null document or when the file cannot be written.
bool SaveDocument(const std::string& path, const Document* document);
/// The same, telling why it failed (cleared on success).
bool SaveDocument(const std::string& path, const Document* document, std::error_code& error);

/// Replaces the whole content of path by content through a temporary file in
/// the same folder and a rename. False when that fails; path is then intact.
bool WriteFileAtomically(const std::string& path, std::string_view content);
/// The same, telling why it failed (cleared on success): the temporary file
/// could not be made, written (a full disk) or renamed.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::error_code& error);
/// The same, leaving path untouched when it already holds exactly content:
/// a file is not rewritten (and put at risk) for nothing. True when path
/// holds content afterwards.
bool WriteFileAtomicallyIfChanged(const std::string& path, std::string_view content, std::error_code& error);

// ---- Small helpers ----------------------------------------------------------

/// The standard attribute names: 0 "item", 1 "path", 2 "id", 3 "name"; any
/// other id raises CException "Attribute name not defined for id <id>".
std::string GetAttributeNameForId(int id);

/// For a "predefined-style" element its "title", for any other element its
/// "predefined-style" attribute; empty when absent or for a null node.
std::string GetStyleOrTitle(const Node* node);

// ---- Patching one element of a file in place (developer tools) --------------

/// Where the name immediately followed by one of kAttributeAssignmentForms
/// (tried in their order, the first form found anywhere wins) starts.
std::optional<std::size_t> FindAttributeInText(std::string_view text, std::string_view name);

/// The text span of an element that has a "title" attribute: first = its
/// "<", end = just past its closing ">" (or "/>"). Outputs are left as they
/// are for an element without title.
void FindNodeExtentInText(std::string_view text, const Node* element, std::size_t start, std::size_t& first,
                          std::size_t& end);

/// Replaces the element's span in the file (see FindNodeExtentInText) by its
/// printed form and writes the file back atomically. False when the file is
/// empty or unreadable, the element cannot be located or the write fails.
bool UpdateNodeInFile(const std::string& path, const Node* element);

// ---- Typed readers ----------------------------------------------------------

/// "0"/"false" -> false, "1"/"true" -> true; anything else raises CException
/// "Invalid argument for attribute <attribute> in node <node>: required one
/// of 0, false, 1, true instead of : <value>".
bool ParseBool(std::string_view value, std::string_view nodeName, std::string_view attributeName);

/// ParseBool of the attribute's value; a null attribute raises CException
/// "Attribute empty for node <node>".
bool AttributeToBool(const Attribute* attribute, std::string_view nodeName);

/// The value of the element's first attribute named so (the first attribute
/// when name is empty), copied; raises CException "Attribute (<name>)
/// required not defined" when there is none.
std::string GetRequiredAttribute(const Node* element, std::string_view name);

/// Reads the "version" attribute "major.minor.patch". Raises CException
/// "Version without . : <value>" or "Version without 2 . : <value>" when dots
/// are missing; a part that is not a number raises std::invalid_argument,
/// one beyond int std::out_of_range. Returns true.
bool ReadVersionAttribute(const Node* element, int& major, int& minor, int& patch);

} // namespace xml_tools

/// The value of an attribute in raw XML text: from the first double quote at
/// or after where the attribute's name is found, up to the next double quote
/// (or a ":" before it when stopAtColon). Empty when not found.
std::string ExtractDelimitedToken(std::string_view text, std::string_view name, bool stopAtColon);

} // namespace Quenmar

#include "xml/XmlConstantReaders.h"
