#include "jucequenmarlib/src/DeclarativeUI/SSharedConstants.h"

#include <limits>

#include "jucequenmarlib/src/Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

void SSharedConstants::ReadSyntaxVersion(const rapidxml::xml_node<>* root)
{
    const int version = XMLUtils::GetAttributeWithMax<int>("syntax_version", root, nullptr, 1,
                                                           std::numeric_limits<int>::max());
    mBracedSyntax = version > 1;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
