#include "wrapperlib/src/ContentLoader/ContentParseContext.h"

#include "error/CException.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

ContentParseContext::ContentParseContext(InstrumentParamDesc* descriptions, ContentLoader* owner)
    : mDescriptions(descriptions), mOwner(owner)
{
}

ContentParseContext::~ContentParseContext() = default;

ContentParseContext::IncludedFileScope::IncludedFileScope(ContentParseContext& context,
                                                          const std::string& absolutePath)
    : mContext(context), mPreviousFile(context.mCurrentFile)
{
    const auto& open = context.mOpenFiles;
    if (std::find(open.begin(), open.end(), absolutePath) != open.end())
    {
        std::string chain;
        for (const auto& file : open)
            chain += file + " -> ";
        QUENMAR_THROW("xml file '" + absolutePath + "' includes itself: " + chain + absolutePath);
    }
    context.mOpenFiles.push_back(absolutePath);
    context.mCurrentFile = absolutePath;
}

ContentParseContext::IncludedFileScope::~IncludedFileScope()
{
    mContext.mOpenFiles.pop_back();
    mContext.mCurrentFile = mPreviousFile;
}

} // namespace Quenmar::WrapperLib
