#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "graphics/OpenGL/IFilterScreen.h"

namespace Quenmar::JuceQuenmarLib
{

/// An envelope shape picked from a catalogue by a stepped parameter
/// ("env-type") and bent by an amount ("env-param"), drawn in the OpenGL
/// pass as a stroked curve over a gradient filled under it; a vertical drag
/// edits "env-param-cont". The grain and trance-gate screens are its two
/// catalogues. Parameters and mouse on the message thread, drawing in the
/// render pass.
class EnvelopeShapeScreen : public DeclarativeUI::SmartComponent,
                            public DeclarativeUI::SmartViewOwner,
                            public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Role : std::size_t
    {
        kEnvType,
        kEnvParam,
        kEnvParamCont
    };
    static constexpr float kDragPerPixel = 1.0f / 600.0f;

    EnvelopeShapeScreen(const std::string& name, const ParamListArgs& args, std::vector<int> shapeOrder);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void RenderInOpenGL() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;

    /// The shape's value at c in 0..1 of the inner width; column is the pixel column.
    virtual float ShapeValue(int shape, float c, float column) const = 0;
    /// Rebuilds the curve, its stroke strip and fill polygon.
    void ComputeCurve();

    static const std::vector<std::string>& RoleNames();
    /// Splits a "shape-order" text (entries read as C integers); an empty list or one longer than limit
    /// throws.
    static std::vector<int> ParseShapeOrderFor(const std::string& text, std::size_t limit,
                                               const std::string& message);
    const std::vector<int>& GetShapeOrder() const { return mShapeOrder; }
    int GetShape() const { return mShape; }
    float GetAmount() const { return mAmount; }
    float GetBottomMargin() const { return mBottomMargin; }
    float GetDrawHeight() const { return mHeight; }
    const JuceQuenmarLib::IFilterScreen::Points& GetCurvePoints() const { return mPoints; }
    bool IsCurveDirty() const { return mCurveDirty; }

protected:
    /// Bottom margin and drawing height for a shape.
    virtual void UpdateMargins();
    /// Whether an env-type change recomputes the margins.
    virtual bool MarginsFollowShape() const = 0;
    /// The opacity of the fill's cover at the top of the drawing area.
    virtual juce::uint8 FillCoverAlpha() const = 0;

    std::vector<int> mShapeOrder;
    float mAmount = 0.0f;
    int mShape = 0;
    float mBottomMargin = 0.0f;
    float mHeight = 0.0f;
    float mLeft = 0.0f;
    float mInnerWidth = 0.0f;

private:
    void DrawScreen();
    /// The cover of the fill: a gradient from the top of the drawing area down to clear.
    void DrawFillCover(juce::Colour colour, float width) const;

    JuceQuenmarLib::IFilterScreen::Points mPoints;
    JuceQuenmarLib::IFilterScreen::Points mStroke;
    JuceQuenmarLib::IFilterScreen::Points mFill;
    bool mCurveDirty = false;
    juce::Point<int> mLastMouse;
};

/// The envelope of a grain ("grainshapescreen"): nine shapes.
class GrainShapeScreen : public EnvelopeShapeScreen
{
public:
    static constexpr std::size_t kShapeCount = 9;
    using EnvelopeShapeScreen::EnvelopeShapeScreen;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    float ShapeValue(int shape, float c, float column) const override;

protected:
    void UpdateMargins() override;
    bool MarginsFollowShape() const override { return true; }
    juce::uint8 FillCoverAlpha() const override;
};

/// The envelope of the trance gate ("trancegateshapescreen"): five shapes.
class TranceGateShapeScreen : public EnvelopeShapeScreen
{
public:
    static constexpr std::size_t kShapeCount = 5;
    static constexpr float kMarginRatio = 0.1f;
    using EnvelopeShapeScreen::EnvelopeShapeScreen;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    float ShapeValue(int shape, float c, float column) const override;

protected:
    bool MarginsFollowShape() const override { return false; }
    juce::uint8 FillCoverAlpha() const override;
};

} // namespace Quenmar::JuceQuenmarLib
