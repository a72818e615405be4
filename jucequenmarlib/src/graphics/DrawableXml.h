#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The attribute readers the drawables share. Each looks the name up on the
/// node, then on its style node; absent gives an empty optional. Errors are
/// the CExceptions of the underlying readers.
namespace DrawableXml
{

using Node = rapidxml::xml_node<>;

/// A colour expression (constants, theme mixes...).
std::optional<juce::Colour> ReadColour(const std::string& name, const Node* node, const Node* style,
                                       const DeclarativeUI::SShared& shared);
/// "0", "1", "false", "true", or a constant naming one.
std::optional<bool> ReadBool(const std::string& name, const Node* node, const Node* style,
                             const DeclarativeUI::SShared& shared);
/// An expression over the description's named values, at most the largest float.
std::optional<float> ReadFloat(const std::string& name, const Node* node, const Node* style,
                               const DeclarativeUI::SShared& shared);
/// An expression, at most the largest int.
std::optional<int> ReadInt(const std::string& name, const Node* node, const Node* style,
                           const DeclarativeUI::SShared& shared);
/// The text with the description's constants put in.
std::optional<std::string> ReadText(const std::string& name, const Node* node, const Node* style,
                                    const DeclarativeUI::SShared& shared);
/// Whether the node or its style node has an attribute whose name starts with prefix.
bool HasAttributeStartingWith(std::string_view prefix, const Node* node, const Node* style);

} // namespace DrawableXml

} // namespace Quenmar::JuceQuenmarLib
