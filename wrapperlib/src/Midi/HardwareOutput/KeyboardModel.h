#pragma once

// Which of the maker's keyboards a controller definition drives, told by its
// exact name: the screens, LEDs and browsing differ per model.

#include <string_view>

namespace Quenmar::WrapperLib::HardwareOutput
{

enum class KeyboardModel
{
    /// Any other controller: only its definition's actions run.
    Other,
    /// Driven by its controller screen description.
    ThirdGeneration,
    /// Driven by the hard-coded browsing states.
    CompactThirdGeneration,
    SmallThirdGeneration,
};

KeyboardModel RecogniseKeyboard(std::string_view controllerName);

} // namespace Quenmar::WrapperLib::HardwareOutput
