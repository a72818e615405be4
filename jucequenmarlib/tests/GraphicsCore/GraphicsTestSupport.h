#pragma once

// A registry with colour and text constants, and XML elements with a style
// element, for the colour and gradient readers.

#include <memory>
#include <string>

#include "xml/xml_tools.h"
#include "DeclarativeCore/SShared.h"

namespace Quenmar::Testing
{

using JuceQuenmarLib::DeclarativeUI::SShared;

/// Colour constants ACCENT (FF112233), HALF (80FF0000) and remix-grey; text
/// constants THEME -> "ACCENT" and HEXC -> "#00FF00"; double constant W = 0.25.
inline SShared MakeRegistry(bool braced)
{
    SShared shared;
    shared.SetSyntaxVersion(braced ? 2 : 1);
    shared.AddColourConstant("ACCENT", 0xFF112233u, false);
    shared.AddColourConstant("HALF", 0x80FF0000u, false);
    shared.AddColourConstant("remix-grey", 0xFF777777u, false);
    shared.AddStringConstant("THEME", "ACCENT", false);
    shared.AddStringConstant("HEXC", "#00FF00", false);
    shared.AddDoubleConstant("W", 0.25, false);
    return shared;
}

/// One element <knob .../> with the given attribute text, and a style element.
class Element
{
public:
    explicit Element(const std::string& attributes, const std::string& styleAttributes = "")
        : mDocument(xml_tools::TextDocument::FromString("<rootnode><knob " + attributes +
                                                            "/><predefined-style title=\"s\" " +
                                                            styleAttributes + "/></rootnode>",
                                                        false))
    {
    }
    const rapidxml::xml_node<>* Get() const { return mDocument->GetRoot()->first_node("knob"); }
    const rapidxml::xml_node<>* Style() const { return mDocument->GetRoot()->first_node("predefined-style"); }

private:
    std::unique_ptr<xml_tools::TextDocument> mDocument;
};

} // namespace Quenmar::Testing
