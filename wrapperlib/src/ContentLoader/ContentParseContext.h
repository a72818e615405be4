#pragma once

#include "constants/ConstantSubstitution.h"
#include "math/ArithmeticExpression.h"
#include "xml/xml_tools.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quenmar::WrapperLib
{

class ContentLoader;
class InstrumentParamDesc;
struct ItemList;

/// The state of one read of a description file: its constants, named item
/// lists, the files it includes (each parsed once per read) and the
/// descriptions being filled. Used by the reading thread only.
class ContentParseContext
{
public:
    /// descriptions and owner may be null (a context that only reads value
    /// mappings outside a description file).
    ContentParseContext(InstrumentParamDesc* descriptions, ContentLoader* owner);
    ~ContentParseContext();
    ContentParseContext(const ContentParseContext&) = delete;
    ContentParseContext& operator=(const ContentParseContext&) = delete;

    std::unordered_map<std::string, const ItemList*> mItemLists;
    ExpressionHashConstants mArithmeticConstants;
    StringConstants mStringConstants;
    /// Included documents by absolute path, owned.
    std::map<std::string, std::unique_ptr<xml_tools::TextDocument>> mIncludedDocuments;
    /// The file being read (the main file or an included one).
    std::string mCurrentFile;
    InstrumentParamDesc* mDescriptions;
    ContentLoader* mOwner;

    /// Files being read, outermost first: a file that appears twice is an
    /// include cycle.
    std::vector<std::string> mOpenFiles;

    void FreeIncludedDocuments() { mIncludedDocuments.clear(); }

    /// While it lives, the file is the current file and on the open-file
    /// stack; it throws CException when the file is already open (a file that
    /// includes itself, directly or through others).
    class IncludedFileScope
    {
    public:
        IncludedFileScope(ContentParseContext& context, const std::string& absolutePath);
        ~IncludedFileScope();
        IncludedFileScope(const IncludedFileScope&) = delete;
        IncludedFileScope& operator=(const IncludedFileScope&) = delete;

    private:
        ContentParseContext& mContext;
        std::string mPreviousFile;
    };
};

} // namespace Quenmar::WrapperLib
