#include "PresetBrowser/ToolbarBrowser/ToolbarBrowserTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "PresetBrowser/ToolbarBrowser/MCBToolbarPresetBrowser.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"MCBToolbarPresetBrowser", "MCBToolbarPresetBrowser", FromRegistry<MCBToolbarPresetBrowser>, 0},
};

} // namespace

TagSpans ToolbarBrowserTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
