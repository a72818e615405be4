#pragma once

#include <memory>
#include <string>

#include "xml/xml_tools.h"

namespace Quenmar
{

/// A description file read and parsed once. The tree points into the text the
/// reader keeps, so nodes are valid as long as the reader lives. One thread at
/// a time.
class XMLReader
{
public:
    /// Reads and parses the file. A missing file or one without a "rootnode"
    /// element is logged ("gui", error) and leaves the reader not loaded; a
    /// malformed file raises the parse CException.
    explicit XMLReader(const std::string& path);
    virtual ~XMLReader();

    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;

    bool IsLoaded() const { return mLoaded; }
    /// The "rootnode" element, null when not loaded.
    xml_tools::Node* GetRoot() const { return mRoot; }
    xml_tools::Document& GetDocument() { return *mDocument; }

private:
    bool mLoaded = false;
    std::unique_ptr<xml_tools::Document> mDocument;
    std::string mText;
    xml_tools::Node* mRoot = nullptr;
};

} // namespace Quenmar
