#pragma once

// What a result list and its column header read from their XML node, and the
// description of one column. The derived lists and headers size the column
// vector and fill the ratios, alignments and titles themselves.

#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/// One column of a list or header. Widths and insets are fractions of the
/// width inside the padding; the pixel fields are computed by LayoutColumns.
struct ColumnDescription
{
    /// Header only: the column's own children, when the header has them.
    DeclarativeUI::SmartComponent* sortButton = nullptr;
    DeclarativeUI::SmartComponent* selectionButton = nullptr;
    DeclarativeUI::SmartComponent* headerComponent = nullptr;
    bool ascending = true;
    int titleIndex = 0;
    std::string title;
    std::vector<std::string> titles;
    float widthRatio = 0.5f;
    float insetRatio = 0.0f;
    /// JUCE justification flags of the column's text (33: centred left).
    int justification = juce::Justification::centredLeft;
    int width = 0;
    int x = 0;
    int textX = 0;
    int textWidth = 0;

    /// Stores the titles; a non-empty list makes its first entry current.
    void SetTitles(const std::vector<std::string>& newTitles);
};

/// Places each column from leftX on, in order, over availableWidth pixels.
void LayoutColumns(std::vector<ColumnDescription>& columns, int availableWidth, int leftX);

/// The attributes of a list or header node (its predefined style answers
/// what the node does not say).
struct ResultListParams
{
    juce::Colour titleColour;
    juce::Colour headerColour;
    juce::Colour barColour;
    juce::Colour bgHoverColour;
    juce::Colour bgActiveColour;
    juce::Colour textHoverColour;
    juce::Colour textActiveColour;
    juce::Colour textGreyColour;
    std::string font;
    std::string fontTitle;
    float fontSizeTitle = 0.0f;
    float fontSize = 0.0f;
    float scrollbarWidth = 0.0f;
    float rowHeight = 0.0f;
    float paddingX = 0.0f;
    std::string nonClickableIcon;
    bool displayTitle = true;

    /// A missing required attribute throws CException "<componentName>:
    /// Attribute (<name>) required not defined" (no prefix for an empty name).
    static ResultListParams FromXML(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared,
                                    const std::string& componentName);
};

} // namespace Quenmar::JuceQuenmarLib
