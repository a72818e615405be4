#include "xml/XMLReader.h"

#include <fstream>

#include "log/LogHelpers.h"

namespace Quenmar
{

namespace
{

constexpr char kLogCategory[] = "gui";

} // namespace

XMLReader::XMLReader(const std::string& path) : mDocument(std::make_unique<xml_tools::Document>())
{
    if (!std::ifstream(path).is_open())
    {
        QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error, " File not found : ", path);
        return;
    }
    mRoot = xml_tools::LoadRootNode(path, *mDocument, mText);
    if (mRoot == nullptr)
    {
        QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error, " Error on opening XML file : ", path);
        return;
    }
    mLoaded = true;
}

// Members go in reverse order: the text first, then the document.
XMLReader::~XMLReader() = default;

} // namespace Quenmar
