#pragma once

#include <string_view>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/ConstantAliases.h"
#include "DeclarativeCore/UIBuilderUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// One copy made by an array expansion: the values its aliases take and the
/// element whose children are walked for it (the array element itself or one
/// of its "group" children).
struct ArrayCopy
{
    DeclarativeUI::AliasMap mAliases;
    const rapidxml::xml_node<>* mElement = nullptr;
};

/// The copies of an array element ("array", or any element with "replace" or
/// "group" children), in the order they are walked. Errors are CExceptions;
/// more than UIBuilderUtils::kMaxExpansionCount copies are refused.
std::vector<ArrayCopy> ReplaceNodeGetListOfAliasMap(const rapidxml::xml_node<>& array,
                                                    DeclarativeUI::SShared& registry);

/// For each copy in order: gives the aliases their values, with defineDoubles
/// also binds the numeric ones as double constants, then hands each child of
/// the copy's element (but "replace", and those the filter excludes) to the
/// callback. The aliases keep the last copy's values.
void ExpandArrayNode(const rapidxml::xml_node<>& array, DeclarativeUI::SShared& registry,
                     std::string_view filter, const DeclarativeUI::UIBuilderUtils::ChildCallback& callback,
                     bool defineDoubles);

/// Lets the registry's child walks expand arrays.
void InstallArrayExpansion(DeclarativeUI::SShared& registry);

} // namespace Quenmar::JuceQuenmarLib
