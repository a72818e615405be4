#include <limits>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "widgets/steproll/PianoRoll.h"
#include "widgets/steproll/PianoRollWithFloatParams.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr unsigned kDefaultRows = 4;
constexpr unsigned kDefaultSteps = 32;
constexpr const char* kParamTypeFloat = "float";

using Node = rapidxml::xml_node<>;

struct Reader
{
    const Node& node;
    const Node* style;
    const DeclarativeUI::SShared& shared;

    void Colour(const char* name, juce::Colour& value) const
    {
        if (const auto* attribute = XMLUtils::FindAttribute(name, &node, style))
            value = AColour::ParseColour(shared, attribute->value());
    }
    void Bool(const char* name, bool& value) const
    {
        value = XMLUtils::GetBoolAttribute(name, &node, style, value, shared.GetDoubleConstants());
    }
    void Float(const char* name, float& value) const
    {
        value = XMLUtils::GetFloatAttributeWithMax(name, &node, style, value, shared.GetDoubleConstants(),
                                                   std::numeric_limits<float>::max());
    }
    void Int(const char* name, int& value) const
    {
        value = XMLUtils::GetIntAttributeWithMax(name, &node, style, value, shared.GetDoubleConstants(),
                                                 std::numeric_limits<int>::max());
    }
    unsigned Unsigned(const char* name, unsigned fallback) const
    {
        return XMLUtils::GetUnsignedAttributeWithMax(
            name, &node, style, fallback, shared.GetDoubleConstants(), std::numeric_limits<unsigned>::max());
    }
};
} // namespace

std::unique_ptr<SmartComponent> PianoRoll::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                  DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const std::string type =
        shared.ResolveConstants(XMLUtils::GetStringAttribute("param-type", &node, style, "data"));
    if (type == kParamTypeFloat)
        return PianoRollWithFloatParams::Create(node, name, shared);
    const Reader read{node, style, shared};
    const unsigned rows = read.Unsigned("rows-count", kDefaultRows);
    const unsigned steps = read.Unsigned("steps-count", kDefaultSteps);
    bool edit = false;
    read.Bool("edit", edit);
    IViewControlledWithParamList::ParamListArgs args{RoleNames(), binding.titles,
                                                     std::vector<int>(binding.ids.begin(), binding.ids.end()),
                                                     shared.GetParamControllerGenerator()};
    auto roll = std::make_unique<PianoRoll>(name, rows, steps, edit, args);
    roll->ReadAttributes(node, style, shared);
    return roll;
}

void PianoRoll::ReadAttributes(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                               const DeclarativeUI::SShared& shared)
{
    const Reader read{node, style, shared};
    read.Colour("bg-dark", mBgDark);
    read.Colour("bg-light", mBgLight);
    read.Colour("col-inactive-color", mInactive);
    read.Colour("lines-color", mLines);
    read.Colour("steps-color", mStepsColour);
    read.Colour("edited-note-color", mEditedNote);
    read.Colour("track-length-color", mTrackLengthColour);
    read.Colour("playback-line-color", mPlaybackLine);
    read.Bool("enable-step-edit", mEnableStepEdit);
    read.Bool("show-param-in-step", mShowParamInStep);
    read.Bool("show-selected-step", mShowSelectedStep);
    read.Bool("show-param1-as-note", mShowParam1AsNote);
    read.Bool("show-param2-as-velocity", mShowParam2AsVelocity);
    read.Bool("reset-param2", mResetParam2);
    read.Float("param1-default-val", mParam1Default);
    read.Float("param2-default-val", mParam2Default);
    read.Float("param1-sensitivity", mParam1Sensitivity);
    read.Float("param2-sensitivity", mParam2Sensitivity);
    read.Bool("color-key-rows", mColorKeyRows);
    read.Int("color-key-rows-offset", mColorKeyRowsOffset);
    read.Bool("multi-select", mMultiSelect);
    read.Bool("free-draw", mFreeDraw);
    read.Bool("enable-drag-top-step", mEnableDragTopStep);
    read.Bool("length-in-half-steps", mHalfSteps);
    // A free-draw roll draws one note per step: the limit it checks is the
    // one the element gives, so a one-voice roll can draw freely.
    read.Int("max-steps-per-column", mMaxNotesPerStep);
    if (mFreeDraw && mMultiSelect)
        QUENMAR_THROW(getName().toStdString() + " : can't have both free-draw mode and multiselect");
    if (mFreeDraw && mMaxNotesPerStep > 1)
        QUENMAR_THROW(getName().toStdString() + " : can't be both polyphonic and free-draw mode");
    read.Bool("enable-del-key", mEnableDelKey);
    if (mMultiSelect)
        read.Bool("enable-select-all", mEnableSelectAll);
    read.Bool("enable-notes-resizing", mEnableNotesResizing);
    setWantsKeyboardFocus(mEnableDelKey || mEnableSelectAll);
}

} // namespace Quenmar::JuceQuenmarLib
