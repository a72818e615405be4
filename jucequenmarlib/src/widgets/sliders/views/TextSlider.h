#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "widgets/sliders/ISlider.h"

namespace Quenmar::JuceQuenmarLib
{

/// The slider view that shows its parameter as a line of text (a table
/// text, a value name, the value text, or a number with a unit), drawn by
/// the component's text part, with a keyboard-focus frame and an in-place
/// editor for typed numbers.
class TextSlider : public ISlider, public juce::TextEditor::Listener
{
public:
    static constexpr const char* kViewKey = "textslider";
    /// The characters of a typed number.
    static constexpr const char* kNumberCharacters = "-0.123456789";
    static constexpr int kMaxTypedCharacters = 6;
    /// A press held longer than this opens the editor ("show-text-editor-on-click").
    static constexpr int kLongClickMs = 133;

    TextSlider(const std::string& name, const ISliderAttribute& settings,
               DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds);
    ~TextSlider() override;

    // ---- ISlider --------------------------------------------------------------------
    void SetMainParam(int index) override;
    void PaintSpan(juce::Graphics& g, float start, float extent, juce::Colour colour, juce::Colour base,
                   bool symmetric) override;
    void PaintMarker(juce::Graphics& g, float value, juce::Colour colour, juce::Colour base,
                     int paramId) override;
    void PaintSpanRecord(juce::Graphics& g, const SpanRecord& record, juce::Colour colour, juce::Colour base,
                         int paramId) override;
    void SetViewAttributes(const rapidxml::xml_node<>& element,
                           const DeclarativeUI::SShared& shared) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;
    bool AcceptsFeatureMouseEvents() const override { return !mPressInText; }
    void UpdateViewFromModel(int paramId) override;
    static const AttributeTable& GetTextSliderTable();
    static const AttributeTable& GetViewTable() { return GetTextSliderTable(); }
    const AttributeTable& GetAttributeTable() const override { return GetTextSliderTable(); }

    // ---- Component --------------------------------------------------------------------
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void enablementChanged() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(juce::Component::FocusChangeType cause) override;
    void focusLost(juce::Component::FocusChangeType cause) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void ReadCustomAttributes(const Node* node, const Node* style,
                              const DeclarativeUI::SShared& shared) override;

    // ---- Text editor ----------------------------------------------------------------
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

    void SetEditing(bool show);
    void AnalyseValueStrings();
    void OnEditorTextChanged();
    void OnEditorReturnKey();
    /// Rebuilds the value text for the main parameter (steps of the value text from the tooltip check on).
    void RebuildText(int paramId);
    juce::TextEditor& GetEditor() { return *mTextEditor; }

    bool mDisplayMapping = true;
    bool mDisplayUnit = false;
    std::string mUnit;
    bool mAdaptPrecision = false;
    bool mDisplayParamText = false;
    bool mDisplayTooltip = false;
    bool mShowTextEditorOnClick = false;
    std::vector<ParamEntry> mParamEntries;
    unsigned int mPrecisionDisplayed = 3;
    std::unique_ptr<juce::TextEditor> mTextEditor;
    bool mEditing = false;
    bool mHasFocus = false;
    bool mKbdEditable = true;
    bool mValueListNumeric = false;
    int mValueListOrder = 0;
    std::map<float, std::string> mTextForValue;
    float mSpanHeight = 0.2f;
    bool mRoundedSpan = false;
    bool mBipolarSpanEqualThickness = false;
    bool mValueMarker = false;
    bool mFuzzyMarkerSpan = false;
    std::string mTextPrefix;
    /// The arrow icon drawn at the right end, telling that the value can be dragged.
    bool mDisplayArrows = false;
    juce::Colour mArrowsColor{juce::Colours::transparentBlack};
    juce::Colour mArrowsHoverColor{juce::Colours::transparentBlack};
    juce::Font mArrowsFont;
    std::string mArrowIcon;
    /// Points before the GUI scale; negative: the component's height.
    float mArrowsSize = -1.0f;

    /// Narrows the text to leave room for the arrow icon.
    void LayoutTextForArrows();
    /// The slot "SetArrowsColor": a hexadecimal colour text.
    void SetArrowsColor(const std::string& text);

private:
    void PaintArrows(juce::Graphics& g);
    void PaintFocusBrackets(juce::Graphics& g);
    /// The arrow icon's size in pixels.
    float ArrowsPixelSize() const;
    bool IsOwnEvent(const juce::MouseEvent& event) const { return event.eventComponent == this; }
    void FillSpanBar(juce::Graphics& g, float factor, float extent);
    void PaintDecorations(juce::Graphics& g);
    void SetUpEditor();

    bool mPressInText = false;
};

} // namespace Quenmar::JuceQuenmarLib
