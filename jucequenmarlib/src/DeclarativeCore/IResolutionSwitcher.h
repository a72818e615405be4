#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// A built component that switches the GUI to one of the resolutions the
/// description declares; the builder hands them over once the GUI is built.
class IResolutionSwitcher
{
public:
    /// The resolutions of the build (widths in list order) and the switch to one of them.
    struct Resolutions
    {
        std::function<std::vector<int>()> mWidths;
        std::function<void(std::size_t)> mSwitchTo;
    };

    virtual ~IResolutionSwitcher() = default;
    virtual void SetResolutions(Resolutions resolutions) = 0;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
