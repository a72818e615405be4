#include "widgets/textbox/TextBoxTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/textbox/AutoScrollLabel.h"
#include "widgets/textbox/CodeBox.h"
#include "widgets/textbox/LoggerOutputView.h"
#include "widgets/textbox/TextBox.h"
#include "widgets/textbox/TextLayout.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"codebox", "CodeBox", FromRegistry<CodeBox>, 0},
    {"textbox", "TextBox", FromRegistry<TextBox>, 0},
    {"text-box", "TextBox", FromRegistry<TextBox>, 0},
    {"autoscroll-label", "AutoScrollLabel", Named<AutoScrollLabel>, 0},
    {"text-layout", "TextLayout", FromRegistry<TextLayout>, 0},
    {"logger_output", "LoggerOutputView", FromRegistry<LoggerOutputView>, 0},
};

} // namespace

TagSpans TextBoxTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
