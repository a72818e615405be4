#pragma once

// The test display's height, for the GUI cases that run on any screen the
// panel's smallest zoom step fits.

#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "Editor/Builder/UIBuilder.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"

namespace Quenmar::WrapperLib::Testing
{

/// The height the test display leaves a window at the screen's top (the
/// editor's own limit).
inline int ScreenHeight()
{
    int height = 0;
    RunOnMessageThread(
        [&]
        {
            if (const juce::Displays::Display* display =
                    juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
                height = display->userArea.getHeight();
        });
    return height;
}

/// The name of the largest step no taller than the screen (the first when
/// none is): the step a stored or host-given larger size opens at.
inline std::string
TallestStepThatFits(const std::vector<JuceQuenmarLib::DeclarativeUI::ResolutionEntry>& steps)
{
    const int height = ScreenHeight();
    std::string name = steps.empty() ? std::string() : steps.front().name;
    int tallest = 0;
    for (const auto& step : steps)
        if (step.height <= height && step.height > tallest)
        {
            tallest = step.height;
            name = step.name;
        }
    return name;
}

} // namespace Quenmar::WrapperLib::Testing
