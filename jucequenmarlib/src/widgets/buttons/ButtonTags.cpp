#include "widgets/buttons/ButtonTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/buttons/ModulableButton.h"
#include "widgets/buttons/CircularButton.h"
#include "widgets/buttons/IButtonFactory.h"
#include "widgets/buttons/WindowResizerButton.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;
using namespace ComponentTagFlags;

/// "ibutton": the factory picks the button kind from the element.
std::unique_ptr<SmartComponent> IButtonKind(const ComponentCreation& creation)
{
    return IButtonFactory::Create(creation.mElement, creation.mName, creation.mContext.GetRegistry());
}

const ComponentTagRow kComponentRows[] = {
    {"button", "Button", FromRegistry<Button>, 0},
    {"icon-button", "Button", FromRegistry<Button>, 0},
    {"buttoncontrolled", "ButtonControlled", FromRegistry<ButtonControlled>, 0},
    {"icon-buttoncontrolled", "ButtonControlled", FromRegistry<ButtonControlled>, 0},
    {"circularbutton", "CircularButton", FromRegistry<CircularButton>, 0},
    {"ibutton", "IButton", IButtonKind, 0},
    {"modbutton", "ModulableButton", FromRegistry<ModulableButton>, 0},
    {"windowresizerbutton", "WindowResizerButton", FromRegistry<WindowResizerButton>, kWindowResizer},
    {"windowresizerbuttoncontrolled", "WindowResizerButtonControlled",
     FromRegistry<WindowResizerButtonControlled>, kWindowResizer},
};

} // namespace

TagSpans ButtonTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
