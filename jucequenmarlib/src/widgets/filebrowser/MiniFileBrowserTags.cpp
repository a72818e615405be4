#include "widgets/filebrowser/MiniFileBrowserTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/filebrowser/MiniFileBrowser.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;
using namespace ComponentTagFlags;

const ComponentTagRow kComponentRows[] = {
    {"mini_file_browser", "MiniFileBrowser", FromRegistry<MiniFileBrowser>, kClearsChildren},
};

} // namespace

TagSpans MiniFileBrowserTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
