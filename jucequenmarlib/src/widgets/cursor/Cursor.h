#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

/// A thin bar laid across the component at the value of one discrete
/// parameter, dragged from step to step left to right ("horizontal") or
/// bottom to top. An optional child named after the cursor with
/// "_CursorSelector" is a handle that follows the bar and can be dragged
/// too; the track beyond the bar may be tinted. Message thread only.
class Cursor : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::SmartViewOwner,
               public DeclarativeUI::IViewControlled,
               public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kSelectorSuffix = "_CursorSelector";
    static constexpr float kDefaultThickness = 5.0f;
    static constexpr std::uint32_t kDefaultLineColour = 0xff000000u;
    /// Transparent white: no tint until one is given.
    static constexpr std::uint32_t kDefaultOverlayColour = 0x00ffffffu;

    Cursor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~Cursor() override;

    static std::unique_ptr<Cursor> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                          DeclarativeUI::SShared& shared);
    /// Reads the look and the axis; throws CException for margins across the drag axis.
    void SetAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);

    void UpdateGeometry();
    void UpdatePosition();
    /// The step under the pointer (cursor coordinates) becomes the parameter's value.
    void HandleDrag(juce::Point<float> position);
    /// Ends the unbounded drag and puts the pointer back on the bar.
    void RestorePointer(const juce::MouseEvent& event);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    bool hitTest(int x, int y) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;

    void onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDown(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event) override;

    float GetValue() const { return mValue; }
    bool IsHorizontal() const { return mHorizontal != 0; }
    juce::Rectangle<float> GetLineRect() const { return mLine; }
    juce::Rectangle<float> GetOverlayRect() const { return mOverlay; }
    SmartComponent* GetSelector() const { return mSelector; }

private:
    float Scale() const;
    /// The area the pointer hits: the bar, the handle, or both.
    juce::Rectangle<float> HitArea() const;
    /// The bar's centre c held inside [start + size / 2, end - size / 2] when clamping.
    float ClampCentre(float c, float start, float end, float size) const;
    juce::MouseCursor AxisPointer() const;

    float mValue = 0.0f;
    int mHorizontal = 0;
    juce::Rectangle<float> mLine;
    float mThickness = kDefaultThickness;
    juce::Colour mLineColour{kDefaultLineColour};
    float mCornerSize = 0.0f;
    SmartComponent* mSelector = nullptr;
    float mMarginTop = 0.0f;
    float mMarginBottom = 0.0f;
    float mMarginLeft = 0.0f;
    float mMarginRight = 0.0f;
    bool mSelectorHoverOnly = false;
    bool mClampToEdges = false;
    juce::Colour mOverlayColour{kDefaultOverlayColour};
    juce::Rectangle<float> mOverlay;
    int mParamId;
};

} // namespace Quenmar::JuceQuenmarLib
