#include "widgets/functions/RhythmicPatternEditor.h"

#include <algorithm>

#include "error/CException.h"
#include "DeclarativeCore/EditGesture.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const std::vector<std::string> kRoleNames = {"pattern", "length"};
/// Where the configuration errors say they come from.
constexpr const char* kSource = "Quenmar::JuceQuenmarLib::RhythmicPatternEditor::RhythmicPatternEditor";
constexpr int kDataLine = 16;
constexpr int kDiscreteLine = 20;
constexpr int kIntegerLine = 26;
constexpr std::uint8_t kStepOn = 1;

DeclarativeUI::IViewControlledWithParamList::ParamListArgs
Binding(DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids,
        const std::vector<std::string>& titles)
{
    DeclarativeUI::IViewControlledWithParamList::ParamListArgs args;
    args.roleNames = kRoleNames;
    args.titles = titles;
    args.ids = ids;
    args.generator = generator;
    return args;
}
} // namespace

RhythmicPatternEditor::RhythmicPatternEditor(const std::string& name,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             const std::vector<int>& ids,
                                             const std::vector<std::string>& titles)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(Binding(generator, ids, titles), this),
      ISmartComponentListener(name + "_Listener")
{
    RequireParam(kPattern);
    const int pattern = GetParamList()[kPattern];
    if (!GetParameterController(pattern).IsData())
        throw CException("[RhythmicPatternEditor] " + name + ": needs to have a data parameter", kSource,
                         kDataLine);
    const int length = GetParamList()[kLength];
    if (length == -1 || !IsParamDiscrete(length))
        throw CException("[RhythmicPatternEditor] " + name +
                             ": needs to have a discrete parameter for the pattern length",
                         kSource, kDiscreteLine);
    for (const std::string& text : GetParamTextArray(length))
    {
        try
        {
            mAllowedLengths.push_back(static_cast<std::uint8_t>(std::stoi(text, nullptr, 10)));
        }
        catch (const std::logic_error&)
        {
            throw CException("[RhythmicPatternEditor] " + name +
                                 ": the length parameter must have integer discrete values",
                             kSource, kIntegerLine);
        }
    }
}

RhythmicPatternEditor::~RhythmicPatternEditor() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> RhythmicPatternEditor::Create(const rapidxml::xml_node<>& node,
                                                                             const std::string& name,
                                                                             DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    return std::make_unique<RhythmicPatternEditor>(name, shared.GetParamControllerGenerator(), binding.ids,
                                                   binding.titles);
}

void RhythmicPatternEditor::CollectSteps(juce::Component& parent)
{
    for (int i = 0; i < parent.getNumChildComponents(); ++i)
    {
        juce::Component* child = parent.getChildComponent(i);
        if (auto* button = dynamic_cast<Button*>(child))
            mSteps.push_back(button);
        CollectSteps(*child);
    }
}

void RhythmicPatternEditor::UpdateAfterChildrenLoading()
{
    mSteps.clear();
    CollectSteps(*this);
    // The record holds 16 steps: further buttons are not steps.
    if (mSteps.size() > kMaxSteps)
        mSteps.resize(kMaxSteps);
    for (Button* step : mSteps)
        step->AddListener(this);
    // The stored pattern shows from the start, as every view shows its
    // parameters: a record left zeroed would make clicks write nothing and
    // the first length change write empty steps over the stored ones.
    // Nothing is written while the GUI opens.
    ReadPattern();
}

void RhythmicPatternEditor::WriteRecord(bool asGesture)
{
    const int pattern = GetParamList()[kPattern];
    const auto write = [&]
    { SetParamDataValue(pattern, std::vector<std::uint8_t>(mRecord.begin(), mRecord.end()), false); };
    if (asGesture)
        DeclarativeUI::InOneGesture(GetParameterController(pattern), write);
    else
        write();
}

void RhythmicPatternEditor::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    const auto found = std::find(mSteps.begin(), mSteps.end(), component);
    if (found == mSteps.end())
        return;
    const auto i = static_cast<std::size_t>(found - mSteps.begin());
    mRecord[1 + i] = (*found)->GetToggleState() ? kStepOn : 0;
    if (i < mRecord[0])
        WriteRecord(true);
}

void RhythmicPatternEditor::ReadPattern()
{
    const int pattern = GetParamList()[kPattern];
    const auto [data, size] = GetParameterController(pattern).GetDataValue();
    // A block longer than the record keeps only what the record holds.
    const std::size_t copied = data == nullptr ? 0 : std::min(size, kRecordBytes);
    std::copy(data, data + copied, mRecord.begin());
    const std::size_t shown = std::min(copied > 0 ? copied - 1 : 0, mSteps.size());
    for (std::size_t i = 0; i < shown; ++i)
        mSteps[i]->SetToggleState(mRecord[1 + i] == kStepOn);
    // A stored length arrives here without a change of the length parameter
    // reaching the steps (the record already holds it): a step past it left
    // enabled would toggle and write nothing.
    if (copied > 0)
        EnableStepsWithinLength();
}

void RhythmicPatternEditor::EnableStepsWithinLength()
{
    for (std::size_t i = 0; i < mSteps.size(); ++i)
        mSteps[i]->setEnabled(i < mRecord[0]);
}

void RhythmicPatternEditor::ApplyPattern()
{
    ReadPattern();
    const int length = GetParamList()[kLength];
    const auto at = std::find(mAllowedLengths.begin(), mAllowedLengths.end(), mRecord[0]);
    if (at != mAllowedLengths.end())
        SetParamDiscreteIndex(length, static_cast<int>(at - mAllowedLengths.begin()), true);
    else
        SetParamValue(length, 1.0f, true);
}

void RhythmicPatternEditor::ApplyLength()
{
    if (mAllowedLengths.empty())
        return;
    const int index = GetParameterController(GetParamList()[kLength]).GetDiscreteIndex();
    const std::uint8_t length = mAllowedLengths[static_cast<std::size_t>(
        std::clamp(index, 0, static_cast<int>(mAllowedLengths.size()) - 1))];
    if (length == mRecord[0])
        return;
    mRecord[0] = length;
    WriteRecord(false);
    EnableStepsWithinLength();
}

void RhythmicPatternEditor::UpdateViewFromModel(int paramId)
{
    if (paramId == GetParamList()[kPattern])
        ApplyPattern();
    else if (paramId == GetParamList()[kLength])
        ApplyLength();
}

} // namespace Quenmar::JuceQuenmarLib
