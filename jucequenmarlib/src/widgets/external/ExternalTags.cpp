#include "widgets/external/ExternalTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/external/FileNavigator.h"
#include "widgets/external/WebBrowser.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"webbrowser", "WebBrowser", FromRegistry<WebBrowser>, 0},
    {"file_navigator", "FileNavigator", FromRegistry<FileNavigator>, 0},
};

} // namespace

TagSpans ExternalTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
