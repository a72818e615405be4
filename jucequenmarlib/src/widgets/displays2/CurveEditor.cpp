#include "widgets/displays2/CurveEditor.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kCurveThickness = 3.0f;
constexpr float kGlowRadius = 50.0f;
constexpr float kAreaAlpha = 0.3f;
constexpr std::uint8_t kDisabledAlpha = 13;
constexpr float kDisabledThickness = 6.0f;
constexpr float kTrailThickness = 6.0f;
constexpr const char* kCurveRole = "Curve";

std::vector<std::uint8_t> ToBytes(const std::vector<float>& curve)
{
    std::vector<std::uint8_t> block(curve.size() * sizeof(float));
    if (!block.empty())
        std::memcpy(block.data(), curve.data(), block.size());
    return block;
}
} // namespace

CurveEditor::CurveEditor(const std::string& name, const std::vector<int>& ids,
                         const std::vector<std::string>& roles, Attributes attributes,
                         DeclarativeUI::IParameterControllerGenerator* generator)
    : CurveSmallView(name, ids, roles, attributes.colour, generator), mAttributes(attributes)
{
    RegisterSlot<int>("SetActive", std::function<void(int)>([this](int tool) { SetTool(tool); }));
    RegisterSlot<>("Undo", std::function<void()>([this] { Undo(); }));
    RegisterSlot<>("Redo", std::function<void()>([this] { Redo(); }));
}

CurveEditor::Attributes CurveEditor::ReadAttributes(const rapidxml::xml_node<>& node,
                                                    DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style =
        shared.GetStyleNodeFromAttribute(XMLUtils::FindAttribute("predefined-style", &node, nullptr));
    Attributes attributes;
    if (const rapidxml::xml_attribute<>* colour = XMLUtils::FindAttribute("color", &node, style))
        attributes.colour = AColour::ParseColour(shared, colour->value());
    if (const rapidxml::xml_attribute<>* glow = XMLUtils::FindAttribute("glow-size", &node, style))
        attributes.glowSize = StrToFloat(glow->value());
    if (const rapidxml::xml_attribute<>* alpha = XMLUtils::FindAttribute("alpha-value", &node, style))
        attributes.alphaValue = StrToFloat(alpha->value());
    return attributes;
}

std::unique_ptr<DeclarativeUI::SmartComponent>
CurveEditor::Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const Attributes attributes = ReadAttributes(node, shared);
    std::vector<int> ids = binding.ids;
    std::vector<std::string> roles = binding.titles;
    if (ids.empty() && binding.id != DeclarativeUI::ParametersAttributes::kNoParam)
    {
        // One parameter named on the element is the curve, whatever it is called.
        ids.push_back(binding.id);
        roles.emplace_back(kCurveRole);
    }
    return std::make_unique<CurveEditor>(name, ids, roles, attributes, shared.GetParamControllerGenerator());
}

// ---- The curve parameter -------------------------------------------------------------------------

std::vector<float> CurveEditor::ReadCurve() const
{
    return IsCurveParamDataValid() ? ReadFloats(GetCurveParamId()) : std::vector<float>{};
}

void CurveEditor::SendCurve(bool asGesture)
{
    if (!mModel || GetCurveParamId() == -1)
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(GetCurveParamId());
    if (asGesture)
        controller.BeginEdit();
    controller.SetDataValue(ToBytes(mModel->GetCurve()), false);
    if (asGesture)
        controller.EndEdit();
}

void CurveEditor::RecordCurrentCurve()
{
    // Every distinct curve from outside (preset, automation, another view) is an undo step.
    if (!mModel)
        return;
    std::vector<float> curve = ReadCurve();
    if (!curve.empty() && curve != mModel->GetCurve())
        mModel->SetCurveFromOutside(std::move(curve));
}

// ---- Lifecycle -----------------------------------------------------------------------------------

void CurveEditor::UpdateAfterChildrenLoading()
{
    CurveSmallView::UpdateAfterChildrenLoading();
    mModel.emplace(ReadCurve());
    mModel->SetTool(mTool);
    mReady = true;
    // Drawn as loaded, before any parameter notice or resize comes.
    RefreshPaths();
}

void CurveEditor::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mReady)
        RefreshPaths();
}

void CurveEditor::RefreshPaths()
{
    // The small view's paths and the trails are in pixels: a new size rebuilds them.
    CurveSmallView::UpdateViewFromModel(GetCurveParamId());
    BuildPaths();
}

void CurveEditor::UpdateViewFromModel(int paramId)
{
    if (!mReady)
        return;
    CurveSmallView::UpdateViewFromModel(paramId);
    BuildPaths();
    if (!mDrawingInPlace && !mUndoRedoInProgress)
        RecordCurrentCurve();
    mUndoRedoInProgress = false;
    repaint();
}

void CurveEditor::SetTool(int tool)
{
    mTool = tool;
    if (mModel)
        mModel->SetTool(tool);
}

void CurveEditor::Undo()
{
    if (mModel && mModel->Undo())
        ShowHistoryStep();
}

void CurveEditor::Redo()
{
    if (mModel && mModel->Redo())
        ShowHistoryStep();
}

void CurveEditor::ShowHistoryStep()
{
    mUndoRedoInProgress = true;
    SendCurve(true);
    // A parameter that tells its view at once has already redrawn it; one that does not is drawn here.
    UpdateViewFromModel(GetCurveParamId());
    mUndoRedoInProgress = false;
}

// ---- Mouse ---------------------------------------------------------------------------------------

juce::Point<float> CurveEditor::ToCurve(juce::Point<float> position) const
{
    const float width = std::max(1, getWidth());
    const float height = std::max(1, getHeight());
    return {std::clamp(2.0f * position.x / width - 1.0f, -1.0f, 1.0f),
            std::clamp(1.0f - 2.0f * position.y / height, -1.0f, 1.0f)};
}

void CurveEditor::mouseDown(const juce::MouseEvent& event)
{
    if (!mModel)
        return;
    const juce::Point<float> point = ToCurve(event.position);
    mModel->Press(point.x, point.y);
    mTool = mModel->GetTool();
    if (GetCurveParamId() != -1 && !mGestureOpen)
        mGestureOpen = GetParameterController(GetCurveParamId()).BeginEdit();
}

void CurveEditor::mouseDrag(const juce::MouseEvent& event)
{
    if (!mModel || !isEnabled() || !IsDrawingEnabled() || !IsCurveParamDataValid())
        return;
    const juce::Point<float> point = ToCurve(event.position);
    mModel->Drag(point.x, point.y);
    const int tool = mModel->GetTool();
    if (tool == CurveEditorModel::kFreehand || tool == CurveEditorModel::kEraser)
    {
        // These two tools write the curve itself as the mouse moves.
        mDrawingInPlace = true;
        SendCurve(false);
    }
    UpdateViewFromModel(GetCurveParamId());
}

void CurveEditor::mouseUp(const juce::MouseEvent& event)
{
    if (mModel && isEnabled() && IsDrawingEnabled() && IsCurveParamDataValid())
    {
        const juce::Point<float> point = ToCurve(event.position);
        mModel->Release(point.x, point.y);
        mTool = mModel->GetTool();
        SendCurve(false);
        UpdateViewFromModel(GetCurveParamId());
    }
    mDrawingInPlace = false;
    // A gesture that was opened is always closed, even when the data went bad meanwhile.
    if (mGestureOpen && GetCurveParamId() != -1)
        GetParameterController(GetCurveParamId()).EndEdit();
    mGestureOpen = false;
}

// ---- Painting ------------------------------------------------------------------------------------

void CurveEditor::BuildPaths()
{
    mCurvePath.clear();
    mAreaPath.clear();
    mEditedPath.clear();
    const std::vector<float> curve = ReadCurve();
    if (!mModel || curve.empty())
        return;
    const int count = static_cast<int>(curve.size());
    const float step = static_cast<float>(getWidth()) / static_cast<float>(count);
    const float middle = static_cast<float>(getHeight()) * 0.5f;
    const bool shown = mModel->IsEditPending() || mModel->GetTool() == CurveEditorModel::kExponentialShown;
    // Without a shaped span the whole curve is one stroke: freehand and the
    // eraser write the curve itself, which must stay visible while the mouse moves.
    const int i0 = shown ? std::clamp(mModel->GetSpanStart(), 0, count - 1) : count - 1;
    const int i1 = shown ? std::clamp(mModel->GetSpanEnd(), 0, count - 1) : count - 1;
    // Each point shows the value its quantization step starts with, as in the small view.
    const auto at = [&](const std::vector<float>& values, int i)
    {
        const std::size_t index = static_cast<std::size_t>(QuantizedIndex(i));
        return juce::Point<float>(static_cast<float>(i) * step,
                                  Y(index < values.size() ? values[index] : 0.0f));
    };

    juce::Point<float> last = at(curve, 0);
    mCurvePath.startNewSubPath(last);
    mAreaPath.startNewSubPath(0.0f, middle);
    for (int i = 0; i <= i0; ++i)
    {
        last = at(curve, i);
        mCurvePath.lineTo(last);
        mAreaPath.lineTo(last);
    }
    mEditedPath.startNewSubPath(last);
    if (shown)
    {
        // The span being shaped, from the tool's values.
        const std::vector<float>& work = mModel->GetWorkBuffer();
        for (int i = i0 + 1; i <= i1; ++i)
        {
            last = at(work, i);
            mEditedPath.lineTo(last);
            mAreaPath.lineTo(last);
        }
    }
    mCurvePath.startNewSubPath(static_cast<float>(i1) * step, last.y);
    for (int i = i1 + 1; i < count; ++i)
    {
        last = at(curve, i);
        mCurvePath.lineTo(last);
        mAreaPath.lineTo(last);
    }
    mAreaPath.lineTo(static_cast<float>(getWidth()), middle);
    mAreaPath.closeSubPath();
}

void CurveEditor::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    const int heightAtLoad = GetInitialHeight();
    const float scale =
        heightAtLoad > 0 ? static_cast<float>(getHeight()) / static_cast<float>(heightAtLoad) : 1.0f;
    const juce::Colour colour = GetColour();
    if (!isEnabled())
    {
        const juce::Colour faint = colour.withAlpha(kDisabledAlpha);
        g.setColour(faint);
        g.strokePath(mCurvePath, juce::PathStrokeType(kDisabledThickness * scale));
        g.fillPath(mAreaPath);
        return;
    }
    const float glow = mAttributes.glowSize * kGlowRadius * scale;
    auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    const auto glowing = [&](const juce::Path& path, juce::Colour pathColour)
    {
        if (look != nullptr)
            look->DrawPathWithGlow(g, path, kCurveThickness * scale, glow, pathColour);
        else
        {
            g.setColour(pathColour);
            g.strokePath(path, juce::PathStrokeType(kCurveThickness * scale));
        }
    };
    glowing(mCurvePath, colour);
    const float areaAlpha = std::clamp(mAttributes.alphaValue * kAreaAlpha, 0.0f, 1.0f);
    g.setColour(colour.withAlpha(static_cast<std::uint8_t>(std::lround(areaAlpha * 255.0f))));
    g.fillPath(mAreaPath);
    glowing(mEditedPath, juce::Colour(kEditColour));
    // The voices' current positions and the stretches they travelled, in the light colour.
    if (look != nullptr)
        look->FillPathWithGlow(g, GetHeadDots(), glow, GetLightColour());
    else
    {
        g.setColour(GetLightColour());
        g.fillPath(GetHeadDots());
    }
    StrokeTrails(g, juce::PathStrokeType(kTrailThickness * scale));
}

} // namespace Quenmar::JuceQuenmarLib
