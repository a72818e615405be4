#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IDrawableComponent.h"
#include "widgets/displays2/CurveSmallView.h"
#include "widgets/editors/CurveEditorModel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// Draws a curve held in a data parameter as 32-bit floats in [-1, 1] (one
/// value per horizontal step) with the tools of CurveEditorModel, over the
/// small curve view it extends: the voices' trails and head dots, and the
/// steps of its quantization, are drawn with the curve. Each drag is one
/// gesture, the curve is sent at release (and while drawing freehand or
/// erasing), and every distinct curve, from the mouse or from outside, lands
/// on the undo stack. Slots "SetActive"(tool), "Undo", "Redo". While its
/// drawing is suspended (a range selector dragging a handle over it), drags
/// and releases draw nothing. Message thread only.
class CurveEditor : public CurveSmallView, public DeclarativeUI::IDrawableComponent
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

    /// ids and roles as the small view binds them ("Curve", "Remanence", ...).
    CurveEditor(const std::string& name, const std::vector<int>& ids, const std::vector<std::string>& roles,
                Attributes attributes, DeclarativeUI::IParameterControllerGenerator* generator);

    /// The creator of "curve-editor". A single bound parameter is the curve;
    /// a list binds the small view's roles by their titles.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// "color", "glow-size" and "alpha-value", on the element or its predefined style.
    static Attributes ReadAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);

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

    /// The curve as the parameter holds it (empty when not valid).
    std::vector<float> ReadCurve() const;
    bool IsReady() const { return mReady; }
    const CurveEditorModel* GetModel() const { return mModel ? &*mModel : nullptr; }
    /// A mouse position in the component to curve units, each clamped to [-1, 1].
    juce::Point<float> ToCurve(juce::Point<float> position) const;
    const juce::Path& GetEditorCurvePath() const { return mCurvePath; }
    const juce::Path& GetAreaPath() const { return mAreaPath; }
    const juce::Path& GetEditedPath() const { return mEditedPath; }

private:
    void SendCurve(bool asGesture);
    /// After the model stepped back or forward in its history: send and redraw the curve.
    void ShowHistoryStep();
    void BuildPaths();
    /// The small view's paths, then the editor's, for the current data and size.
    void RefreshPaths();
    void RecordCurrentCurve();

    Attributes mAttributes;
    std::optional<CurveEditorModel> mModel;
    int mTool = CurveEditorModel::kFreehand;
    bool mDrawingInPlace = false;
    bool mUndoRedoInProgress = false;
    bool mGestureOpen = false;
    bool mReady = false;
    juce::Path mCurvePath;
    juce::Path mAreaPath;
    juce::Path mEditedPath;
};

} // namespace Quenmar::JuceQuenmarLib
