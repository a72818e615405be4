#include "widgets/editors/CurveEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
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
constexpr int kMinimumValues = 2;

std::vector<int> Ids(int paramId)
{
    return paramId == -1 ? std::vector<int>{} : std::vector<int>{paramId};
}

std::vector<std::uint8_t> ToBytes(const std::vector<float>& curve)
{
    std::vector<std::uint8_t> block(curve.size() * sizeof(float));
    if (!block.empty())
        std::memcpy(block.data(), curve.data(), block.size());
    return block;
}
} // namespace

CurveEditor::CurveEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         int curveParamId, Attributes attributes)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, Ids(curveParamId), this), mCurveParamId(curveParamId),
      mAttributes(attributes)
{
    RegisterSlot<int>("SetActive", std::function<void(int)>([this](int tool) { SetTool(tool); }));
    RegisterSlot<>("Undo", std::function<void()>([this] { Undo(); }));
    RegisterSlot<>("Redo", std::function<void()>([this] { Redo(); }));
}

std::unique_ptr<DeclarativeUI::SmartComponent>
CurveEditor::Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const rapidxml::xml_node<>* style =
        shared.GetStyleNodeFromAttribute(XMLUtils::FindAttribute("predefined-style", &node, nullptr));
    Attributes attributes;
    if (const rapidxml::xml_attribute<>* colour = XMLUtils::FindAttribute("color", &node, style))
        attributes.colour = AColour::ParseColour(shared, colour->value());
    if (const rapidxml::xml_attribute<>* glow = XMLUtils::FindAttribute("glow-size", &node, style))
        attributes.glowSize = static_cast<float>(std::atof(glow->value()));
    if (const rapidxml::xml_attribute<>* alpha = XMLUtils::FindAttribute("alpha-value", &node, style))
        attributes.alphaValue = static_cast<float>(std::atof(alpha->value()));
    return std::make_unique<CurveEditor>(name, shared.GetParamControllerGenerator(), binding.id, attributes);
}

// ---- The curve parameter -------------------------------------------------------------------------

bool CurveEditor::IsCurveParamDataValid() const
{
    if (mCurveParamId == -1)
        return false;
    const auto [data, size] = GetParameterController(mCurveParamId).GetDataValue();
    return data != nullptr && size % sizeof(float) == 0 && size / sizeof(float) >= kMinimumValues;
}

std::vector<float> CurveEditor::ReadCurve() const
{
    if (!IsCurveParamDataValid())
        return {};
    const auto [data, size] = GetParameterController(mCurveParamId).GetDataValue();
    std::vector<float> curve(size / sizeof(float));
    std::memcpy(curve.data(), data, curve.size() * sizeof(float));
    return curve;
}

void CurveEditor::SendCurve(bool asGesture)
{
    if (!mModel || mCurveParamId == -1)
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(mCurveParamId);
    if (asGesture)
        controller.BeginEdit();
    controller.SetDataValue(ToBytes(mModel->GetCurve()), false);
    if (asGesture)
        controller.EndEdit();
}

void CurveEditor::RecordCurrentCurve()
{
    // Every distinct curve from outside (preset, automation, another view) is an undo step.
    if (!mModel || !IsCurveParamDataValid())
        return;
    std::vector<float> curve = ReadCurve();
    if (curve != mModel->GetCurve())
        mModel->SetCurveFromOutside(std::move(curve));
}

// ---- Lifecycle -----------------------------------------------------------------------------------

void CurveEditor::UpdateAfterChildrenLoading()
{
    if (mCurveParamId == -1)
        QUENMAR_THROW("Not curve param id for curve-small-view " + getName().toStdString());
    mModel.emplace(ReadCurve());
    mModel->SetTool(mTool);
    mHeightAtLoad = getHeight();
    mReady = true;
}

void CurveEditor::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mReady)
        BuildPaths();
}

void CurveEditor::UpdateViewFromModel(int paramId)
{
    if (paramId != mCurveParamId || !mReady)
        return;
    if (!mDrawingInPlace && !mUndoRedoInProgress)
        RecordCurrentCurve();
    mUndoRedoInProgress = false;
    BuildPaths();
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
    mUndoRedoInProgress = false;
    BuildPaths();
    repaint();
}

// ---- Mouse ---------------------------------------------------------------------------------------

juce::Point<float> CurveEditor::ToCurve(juce::Point<float> position) const
{
    const float width = std::max(1, getWidth());
    const float height = std::max(1, getHeight());
    return {std::clamp(2.0f * position.x / width - 1.0f, -1.0f, 1.0f),
            std::clamp(1.0f - 2.0f * position.y / height, -1.0f, 1.0f)};
}

float CurveEditor::ToPixelY(float value) const
{
    const float height = static_cast<float>(getHeight());
    return std::clamp((1.0f - value) * 0.5f * height, 0.0f, height);
}

void CurveEditor::mouseDown(const juce::MouseEvent& event)
{
    if (!mModel)
        return;
    const juce::Point<float> point = ToCurve(event.position);
    mModel->Press(point.x, point.y);
    mTool = mModel->GetTool();
    if (mCurveParamId != -1 && !mGestureOpen)
        mGestureOpen = GetParameterController(mCurveParamId).BeginEdit();
}

void CurveEditor::mouseDrag(const juce::MouseEvent& event)
{
    if (!mModel || !isEnabled() || !IsCurveParamDataValid())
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
    BuildPaths();
    repaint();
}

void CurveEditor::mouseUp(const juce::MouseEvent& event)
{
    if (mModel && isEnabled() && IsCurveParamDataValid())
    {
        const juce::Point<float> point = ToCurve(event.position);
        mModel->Release(point.x, point.y);
        mTool = mModel->GetTool();
        SendCurve(false);
        BuildPaths();
        repaint();
    }
    mDrawingInPlace = false;
    // A gesture that was opened is always closed, even when the data went bad meanwhile.
    if (mGestureOpen && mCurveParamId != -1)
        GetParameterController(mCurveParamId).EndEdit();
    mGestureOpen = false;
}

// ---- Painting ------------------------------------------------------------------------------------

void CurveEditor::BuildPaths()
{
    mCurvePath.clear();
    mAreaPath.clear();
    mEditedPath.clear();
    if (!mModel || mModel->GetCurve().empty())
        return;
    const std::vector<float>& curve = mModel->GetCurve();
    const int count = static_cast<int>(curve.size());
    const float step = static_cast<float>(getWidth()) / static_cast<float>(count);
    const float middle = static_cast<float>(getHeight()) * 0.5f;
    const bool pending = mModel->IsEditPending();
    const int i0 = pending ? std::clamp(mModel->GetSpanStart(), 0, count - 1) : count - 1;
    const int i1 = pending ? std::clamp(mModel->GetSpanEnd(), 0, count - 1) : count - 1;
    auto at = [&](int i, float value)
    { return juce::Point<float>(static_cast<float>(i) * step, ToPixelY(value)); };

    mCurvePath.startNewSubPath(at(0, curve[0]));
    mAreaPath.startNewSubPath(0.0f, middle);
    for (int i = 0; i <= i0; ++i)
    {
        mCurvePath.lineTo(at(i, curve[static_cast<std::size_t>(i)]));
        mAreaPath.lineTo(at(i, curve[static_cast<std::size_t>(i)]));
    }
    juce::Point<float> last = at(i0, curve[static_cast<std::size_t>(i0)]);
    if (pending)
    {
        // The span being shaped, from the tool's values.
        const std::vector<float>& work = mModel->GetWorkBuffer();
        mEditedPath.startNewSubPath(last);
        for (int i = i0 + 1; i <= i1; ++i)
        {
            last = at(i, work[static_cast<std::size_t>(i)]);
            mEditedPath.lineTo(last);
            mAreaPath.lineTo(last);
        }
        mCurvePath.startNewSubPath(last);
        for (int i = i1 + 1; i < count; ++i)
        {
            mCurvePath.lineTo(at(i, curve[static_cast<std::size_t>(i)]));
            mAreaPath.lineTo(at(i, curve[static_cast<std::size_t>(i)]));
        }
    }
    mAreaPath.lineTo(static_cast<float>(getWidth()), middle);
    mAreaPath.closeSubPath();
}

void CurveEditor::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    const float scale =
        mHeightAtLoad > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mHeightAtLoad) : 1.0f;
    const juce::Colour colour = mAttributes.colour;
    if (!isEnabled())
    {
        const juce::Colour faint = colour.withAlpha(kDisabledAlpha);
        g.setColour(faint);
        g.strokePath(mCurvePath, juce::PathStrokeType(kDisabledThickness * scale));
        g.fillPath(mAreaPath);
        return;
    }
    const float areaAlpha = std::clamp(mAttributes.alphaValue * kAreaAlpha, 0.0f, 1.0f);
    g.setColour(colour.withAlpha(static_cast<std::uint8_t>(std::lround(areaAlpha * 255.0f))));
    g.fillPath(mAreaPath);
    const float glow = mAttributes.glowSize * kGlowRadius * scale;
    if (auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel()))
    {
        look->DrawPathWithGlow(g, mCurvePath, kCurveThickness * scale, glow, colour);
        look->DrawPathWithGlow(g, mEditedPath, kCurveThickness * scale, glow, juce::Colour(kEditColour));
        return;
    }
    g.setColour(colour);
    g.strokePath(mCurvePath, juce::PathStrokeType(kCurveThickness * scale));
    g.setColour(juce::Colour(kEditColour));
    g.strokePath(mEditedPath, juce::PathStrokeType(kCurveThickness * scale));
}

} // namespace Quenmar::JuceQuenmarLib
