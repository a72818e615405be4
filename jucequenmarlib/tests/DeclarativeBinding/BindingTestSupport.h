#pragma once

#include <memory>
#include <string>
#include <utility>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib::Testing
{

/// A parsed XML text kept alive with its document.
class XmlText
{
public:
    explicit XmlText(std::string text) : mText(std::move(text)) { mDocument.parse<0>(mText.data()); }
    XmlText(const XmlText&) = delete;
    XmlText& operator=(const XmlText&) = delete;
    rapidxml::xml_node<>* Root() { return mDocument.first_node(); }
    /// The first child element of the root with that name.
    rapidxml::xml_node<>* Child(const char* name) { return Root()->first_node(name); }

private:
    std::string mText;
    rapidxml::xml_document<> mDocument;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
