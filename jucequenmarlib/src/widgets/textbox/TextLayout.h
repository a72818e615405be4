#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

/// Rich text declared in the description: runs with their own colour, font
/// and size, explicit line breaks and the current values of parameters,
/// laid out together with word wrap inside the text area and redrawn when a
/// shown parameter changes. The text drawable gives the defaults and the
/// area. Message thread only.
class TextLayout : public DeclarativeUI::SmartComponent,
                   public DeclarativeUI::SmartViewOwner,
                   public DeclarativeUI::IViewControlled
{
public:
    using Node = rapidxml::xml_node<>;

    /// The position of a shown parameter in the view binding.
    struct ParamIndex
    {
        std::uint64_t mIndex = 0;
    };
    /// What a run inherits from the nodes around it.
    struct Style
    {
        std::optional<juce::Colour> mColour;
        std::optional<juce::Font> mFont;
        std::optional<float> mSize;
    };
    struct Run
    {
        std::variant<std::monostate, std::string, ParamIndex> mContent;
        Style mStyle;
    };

    /// The runs and the parameters they show, read from the "content" children.
    struct Parsed
    {
        std::vector<Run> mRuns;
        std::vector<int> mParamIds;
    };

    static std::unique_ptr<TextLayout> Create(const Node& node, const std::string& name,
                                              DeclarativeUI::SShared& shared);
    TextLayout(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
               const std::vector<int>& paramIds, std::vector<Run> runs);

    /// Appends the runs of one node inside "content". Errors are CExceptions.
    static void ParseNode(const Node& node, const Style& inherited, Parsed& parsed,
                          DeclarativeUI::SShared& shared);
    /// Text written over several lines joins its lines without their
    /// indentation; a one-line text stays as it is.
    static std::string NormalizeText(const std::string& text);

    std::string GetRunText(const Run& run) const;
    /// Lays the runs out again from the current parameter values.
    void BuildLayout();

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;

    const std::vector<Run>& GetRuns() const { return mRuns; }
    const juce::TextLayout& GetLayout() const { return mLayout; }
    /// The attributed text of the last layout (its runs' fonts and colours).
    const juce::AttributedString& GetAttributedText() const { return mText; }

private:
    static Style ReadFontStyle(const Node& node, const Style& inherited, DeclarativeUI::SShared& shared);

    std::vector<Run> mRuns;
    bool mChildrenLoaded = false;
    juce::AttributedString mText;
    juce::TextLayout mLayout;
};

} // namespace Quenmar::JuceQuenmarLib
