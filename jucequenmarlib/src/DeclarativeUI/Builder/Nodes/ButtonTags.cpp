#include "DeclarativeUI/Builder/Nodes/ButtonTags.h"

#include "DeclarativeUI/Builder/Nodes/ComponentTagTable.h"
#include "DeclarativeUI/Builder/Nodes/NodeBuilder.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/buttons/CircularButton.h"
#include "widgets/buttons/IButtonFactory.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::ButtonTags
{

std::unique_ptr<SmartComponent> CreateButton(const ComponentCreation& creation)
{
    return Button::Create(creation.mElement, creation.mName, creation.mBuilder.GetRegistry());
}

std::unique_ptr<SmartComponent> CreateButtonControlled(const ComponentCreation& creation)
{
    return ButtonControlled::Create(creation.mElement, creation.mName, creation.mBuilder.GetRegistry());
}

std::unique_ptr<SmartComponent> CreateCircularButton(const ComponentCreation& creation)
{
    return CircularButton::Create(creation.mElement, creation.mName, creation.mBuilder.GetRegistry());
}

std::unique_ptr<SmartComponent> CreateIButton(const ComponentCreation& creation)
{
    return IButtonFactory::Create(creation.mElement, creation.mName, creation.mBuilder.GetRegistry());
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::ButtonTags
