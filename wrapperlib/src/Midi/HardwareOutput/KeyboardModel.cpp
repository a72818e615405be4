#include "wrapperlib/src/Midi/HardwareOutput/KeyboardModel.h"

#include "Midi/MidiControllerNames.h"

namespace Quenmar::WrapperLib::HardwareOutput
{

KeyboardModel RecogniseKeyboard(std::string_view controllerName)
{
    namespace Names = JuceQuenmarLib::MidiControllerNames;
    if (controllerName == Names::kThirdGenKeyboard)
        return KeyboardModel::ThirdGeneration;
    if (controllerName == Names::kCompactThirdGenKeyboard)
        return KeyboardModel::CompactThirdGeneration;
    if (controllerName == Names::kSmallThirdGenKeyboard)
        return KeyboardModel::SmallThirdGeneration;
    return KeyboardModel::Other;
}

} // namespace Quenmar::WrapperLib::HardwareOutput
