#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
class IParameterControllerGenerator;
} // namespace DeclarativeUI

/// Adds to a multipoint envelope editor: random regeneration of its levels
/// with a cross-fade amount ("Regen On", "Regen Amount"), a tool that draws
/// the envelope column by column on the editor's grid ("Drawing Tool": off,
/// flat, rising, falling), and erasing the points inside a band dragged with
/// the right button. It keeps the centres of the editor's points as their
/// listener. Message thread only.
template <class Editor>
class MsegRegenDrawingFeature : public Editor, public IMultiPointEnvelopeEditor::EnvelopeListener
{
public:
    static constexpr const char* kRegenOnRole = "Regen On";
    static constexpr const char* kRegenAmountRole = "Regen Amount";
    static constexpr const char* kDrawingToolRole = "Drawing Tool";
    static constexpr int kPointsPerColumn = 4;
    static constexpr int kCursorSize = 30;
    /// The icon font's pencil and eraser, the pictures of the two tools' cursors.
    static constexpr juce::juce_wchar kDrawGlyph = 0xE9FE;
    static constexpr juce::juce_wchar kEraseGlyph = 0xE9F1;

    enum DrawingMode : int
    {
        kDrawOff = 0,
        kDrawFlat = 1,
        kDrawRising = 2,
        kDrawFalling = 3,
    };

    MsegRegenDrawingFeature(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                            const std::vector<int>& ids);
    ~MsegRegenDrawingFeature() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void BindParameters(const rapidxml::xml_node<>& node, const std::vector<std::string>& names,
                        const DeclarativeUI::SShared& shared) override;
    void UpdateViewFromModel(int paramId) override;
    void UpdateAfterChildrenLoading() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void PaintOverlays(juce::Graphics& g) override;

    // ---- EnvelopeListener: the point centres follow the editor's points -------------------------
    void PointAdded(int index) override;
    bool CanRemovePoint(int index) override;
    void PointMoved(DraggablePoint* point, int index) override;

    /// Captures the levels and draws the regenerated targets.
    void Regenerate();
    void ApplyRegenAmount(float amount);
    int GetDrawingMode() const { return mDrawingMode; }
    const std::vector<float>& GetRegenValues() const { return mRegenValues; }
    juce::Rectangle<int> GetEraseBand() const { return mEraseBand; }
    /// A tool cursor's picture: the glyph in the cursor colour, in the
    /// look-and-feel's icon font (the plain typeface has no such glyphs).
    juce::Image MakeCursorImage(juce::juce_wchar glyph);

private:
    int RoleIndexOf(int paramId) const;
    juce::Point<int> Centre(int index) const;
    /// The envelope's pixel y at pixel x, along the bent segments.
    float CurveYAt(float x) const;
    void MovePointTo(int index, float x, float y);
    void DrawStep(const juce::MouseEvent& event);
    void EraseBandPoints();
    void UpdateToolCursor();
    juce::MouseCursor MakeCursor(juce::juce_wchar glyph);

    int mRegenOnIndex = -1;
    bool mRegenOn = false;
    int mRegenAmountIndex = -1;
    float mRegenAmount = 0.0f;
    std::vector<float> mOriginalValues;
    std::vector<float> mRegenValues;
    std::mt19937 mRandom{5489u};
    int mDrawingToolIndex = -1;
    int mDrawingMode = kDrawOff;
    int mLastDrawStep = -1;
    std::vector<int> mStepPoints;
    std::vector<juce::Point<int>> mPointCentres;
    juce::Rectangle<int> mEraseBand;
    juce::MouseCursor mDrawCursor;
    juce::MouseCursor mEraseCursor;
    juce::Colour mCursorColour{0xFFFFFFFFu};
};

} // namespace Quenmar::JuceQuenmarLib
