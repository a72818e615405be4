#include <iterator>
#include <limits>

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "widgets/functions/FunctionEditor.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kMaxFloat = std::numeric_limits<float>::max();
constexpr int kMaxInt = std::numeric_limits<int>::max();
/// Where an unknown feedback type is reported from.
constexpr const char* kSource = "widgets/FunctionEditor";
constexpr int kFeedbackTypeLine = 47;
const char* const kFeedbackTypes[] = {"smooth-scanner", "hard-scanner", "vertical-bar", "point"};
} // namespace

FunctionEditorAttributes FunctionEditorAttributes::Read(const rapidxml::xml_node<>& node,
                                                        const DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& numbers = shared.GetDoubleConstants();
    FunctionEditorAttributes a;
    const auto flag = [&](const char* name, bool& field)
    { field = XMLUtils::GetBoolAttribute(name, &node, style, field, numbers); };
    const auto number = [&](const char* name, float& field)
    { field = XMLUtils::GetFloatAttributeWithMax(name, &node, style, field, numbers, kMaxFloat); };
    const auto integer = [&](const char* name, int& field)
    { field = XMLUtils::GetIntAttributeWithMax(name, &node, style, field, numbers, kMaxInt); };
    const auto colour = [&](const char* name, juce::Colour& field)
    {
        if (const auto* found = XMLUtils::FindAttribute(name, &node, style))
            field = AColour::ColourFromXmlAttribute(found, shared);
    };
    flag("edge-continuity", a.mEdgeContinuity);
    number("reset-value", a.mResetValue);
    colour("point-color", a.mPointColour);
    colour("unselected-fill-point-color", a.mUnselectedFillColour);
    a.mSelectedFillColour = a.mPointColour;
    colour("selected-fill-point-color", a.mSelectedFillColour);
    colour("point-specific-color", a.mPointSpecificColour);
    colour("curve-color", a.mCurveColour);
    colour("grid-color", a.mGridColour);
    integer("point-size", a.mPointSize);
    number("point-border-size", a.mPointBorderSize);
    flag("selected-point-circle-around", a.mSelectedPointCircleAround);
    integer("segment-handle-size", a.mSegmentHandleSize);
    int limit = static_cast<int>(a.mPointsLimit);
    integer("points-limit", limit);
    a.mPointsLimit = static_cast<unsigned>(std::max(limit, 1));
    number("max-tension", a.mMaxTension);
    flag("stereo-feedback", a.mStereoFeedback);
    colour("feedback-color", a.mFeedbackColour);
    number("feedback-width", a.mFeedbackWidth);
    flag("midi-curve", a.mMidiCurve);
    const std::string type = XMLUtils::GetStringAttribute("feedback-type", &node, style, "");
    if (!type.empty())
    {
        bool known = false;
        for (int i = 0; i < static_cast<int>(std::size(kFeedbackTypes)); ++i)
            if (type == kFeedbackTypes[i])
            {
                a.mFeedbackType = static_cast<FeedbackType>(i);
                known = true;
            }
        if (!known)
            throw CException("[FunctionEditor] Unknown feedback type " + type, kSource, kFeedbackTypeLine);
    }
    if (a.mFeedbackType == FeedbackType::Point)
        integer("feedback-point-size", a.mFeedbackPointSize);
    flag("is-sample-path", a.mIsSamplePath);
    a.mPresetFolder =
        shared.ResolveConstants(XMLUtils::GetStringAttribute("preset-folder", &node, style, ""));
    a.LooperPinAttributes::Read(node, shared);
    return a;
}

} // namespace Quenmar::JuceQuenmarLib
