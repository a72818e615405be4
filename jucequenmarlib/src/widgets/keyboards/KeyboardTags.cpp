#include "widgets/keyboards/KeyboardTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/keyboards/EightPositionsKeyboard.h"
#include "widgets/keyboards/Keyboard.h"
#include "widgets/keyboards/KeyboardSelector.h"
#include "widgets/keyboards/RangeSelector.h"
#include "widgets/keyboards/SoftKeyboard.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"eight-positions-keyboard", "EightPositionsKeyboard", FromRegistry<EightPositionsKeyboard>, 0},
    {"keyboard", "Keyboard", FromRegistry<Keyboard>, 0},
    {"keyboardselector", "KeyboardSelector", FromRegistry<KeyboardSelector>, 0},
    {"rangeselector", "RangeSelector", FromRegistry<RangeSelector>, 0},
    {"soft-keyboard", "SoftKeyboardWithImages", FromRegistry<SoftKeyboard>, 0},
};

} // namespace

TagSpans KeyboardTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
