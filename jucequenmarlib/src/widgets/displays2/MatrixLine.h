#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

/// What a "matrixline" node says before the line is built.
struct MatrixLineAttributes
{
    std::string onImage;
    std::string offImage;
    std::uint32_t mask = 0;
    int nbColumns = 0;
    bool mouseToParent = true;
};

/// One row of a bit matrix ("matrixline"): its parameter's value, truncated
/// to an integer, is a bit field; column i shows the on or off image of bit i
/// and a click toggles that bit. Only the columns of the mask exist. The row
/// reports its mouse movements to a listening container. Message thread only.
class MatrixLine : public DeclarativeUI::SmartComponent,
                   public DeclarativeUI::SmartViewOwner,
                   public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kMaxColumns = 24;
    static constexpr const char* kOnKey = "img-on";
    static constexpr const char* kOffKey = "img-off";

    MatrixLine(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
               const MatrixLineAttributes& attributes);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    /// Fails for a column count outside 2..24 (the column step needs two columns).
    static MatrixLineAttributes ReadAttributes(const rapidxml::xml_node<>& node, const std::string& name,
                                               DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;

    /// The column under a point of the row, or -1 outside the row.
    int ColumnAt(float x) const;
    std::uint32_t GetMask() const { return mMask; }
    int GetColumnCount() const { return mNbColumns; }
    float GetColumnStep() const { return mColumnStep; }
    bool GetMouseToParent() const { return mMouseToParent; }

private:
    void DrawCell(juce::Graphics& g, int x, bool on);
    int CurrentBits() const;

    int mParamId;
    int mLastValue = 0;
    std::uint32_t mMask;
    int mNbColumns;
    bool mMouseToParent;
    int mCellSize = 0;
    int mHalfCell = 0;
    float mColumnStep = 0.0f;
};

/// The container of matrix lines ("matrixhighlight"): grid lines behind the
/// rows, and the row and column under the mouse highlighted. Message thread only.
class MatrixHighlight : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    MatrixHighlight(const std::string& name, int nbColumns, juce::Colour gridColour,
                    juce::Colour highlightColour);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;

    void onSmartComponentMouseMove(DeclarativeUI::SmartComponent* row,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* row,
                                    const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* row,
                                   const juce::MouseEvent& event) override;

    int GetHotColumn() const { return mHotColumn; }
    int GetHotRowY() const { return mHotRowY; }
    bool IsInside() const { return mInside; }
    const std::vector<int>& GetColumnX() const { return mColumnX; }

private:
    int mNbColumns;
    int mNbRows = 0;
    std::vector<int> mColumnX;
    std::vector<int> mRowY;
    int mFirstX = 0;
    int mCellSize = 0;
    int mHalfCell = 0;
    float mColumnStep = 0.0f;
    juce::Colour mGridColour;
    juce::Colour mHighlightColour;
    bool mInside = false;
    int mHotColumn = 0;
    int mHotRowY = 0;
};

} // namespace Quenmar::JuceQuenmarLib
