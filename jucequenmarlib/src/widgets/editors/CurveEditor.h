#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/editors/CurveEditorModel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// Draws a curve held in a data parameter as 32-bit floats in [-1, 1] (one
/// value per horizontal step) with the tools of CurveEditorModel: each drag
/// is one gesture, the curve is sent at release (and while drawing freehand
/// or erasing), and every distinct curve, from the mouse or from outside,
/// lands on the undo stack. Slots "SetActive"(tool), "Undo", "Redo".
/// Message thread only.
class CurveEditor : public DeclarativeUI::SmartComponent,
                    public DeclarativeUI::SmartViewOwner,
                    public DeclarativeUI::IViewControlled
{
public:
    static constexpr std::uint32_t kDefaultColour = 0xffffffffu;
    static constexpr std::uint32_t kEditColour = 0xffff00ffu;

    struct Attributes
    {
        juce::Colour colour{kDefaultColour};
        float glowSize = 1.0f;
        float alphaValue = 1.0f;
    };

    CurveEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                int curveParamId, Attributes attributes);

    /// The creator of "curve-editor".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    void SetTool(int tool);
    void Undo();
    void Redo();

    /// The bound parameter holds a whole number of floats, at least two.
    bool IsCurveParamDataValid() const;
    /// The curve as the parameter holds it (empty when not valid).
    std::vector<float> ReadCurve() const;
    bool IsReady() const { return mReady; }
    const CurveEditorModel* GetModel() const { return mModel ? &*mModel : nullptr; }
    /// A mouse position in the component to curve units, each clamped to [-1, 1].
    juce::Point<float> ToCurve(juce::Point<float> position) const;
    /// A curve value to its pixel height.
    float ToPixelY(float value) const;

private:
    void SendCurve(bool asGesture);
    /// After the model stepped back or forward in its history: send and redraw the curve.
    void ShowHistoryStep();
    void BuildPaths();
    void RecordCurrentCurve();

    int mCurveParamId;
    Attributes mAttributes;
    std::optional<CurveEditorModel> mModel;
    int mTool = CurveEditorModel::kFreehand;
    bool mDrawingInPlace = false;
    bool mUndoRedoInProgress = false;
    bool mGestureOpen = false;
    int mHeightAtLoad = 0;
    bool mReady = false;
    juce::Path mCurvePath;
    juce::Path mAreaPath;
    juce::Path mEditedPath;
};

} // namespace Quenmar::JuceQuenmarLib
