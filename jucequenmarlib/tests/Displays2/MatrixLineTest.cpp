// The bit-matrix rows and their container: the mask and column arithmetic,
// clicks that flip one bit, disabled rows, the tooltip and learn binding,
// the container's highlighted row and column, and the cells drawn in a window.

#include <gtest/gtest.h>

#include "Displays2TestSupport.h"
#include "widgets/displays2/MatrixLine.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr juce::uint32 kOn = 0xFF30E030u;
constexpr juce::uint32 kOff = 0xFF303060u;

class MatrixLineTest : public Displays2Fixture
{
protected:
    MatrixLineTest()
    {
        WriteBytes(mResources / "cellOn.png", PngBytes(10, 10, juce::Colour(kOn)));
        WriteBytes(mResources / "cellOff.png", PngBytes(10, 10, juce::Colour(kOff)));
    }

    MatrixLine& Line(int param, const std::string& attributes, int w = 230)
    {
        return Build<MatrixLine>(R"(<matrixline x="0" y="0" w=")" + std::to_string(w) +
                                 R"(" h="10" param=")" + std::to_string(param) + R"(" img-path="cell" )" +
                                 attributes + "/>");
    }

    /// A container of two rows of eight columns, 10 pixels high and 150 wide.
    MatrixHighlight& Grid(const std::string& secondRow = "")
    {
        return Build<MatrixHighlight>(
            R"(<matrixhighlight x="0" y="0" w="160" h="200" columns="8" color="0xFF808080" hl-color="0xFFFFFFFF">)"
            R"(<matrixline title="row0" x="5" y="5" w="150" h="10" param="20" img-path="cell" mask="0xFF"/>)"
            R"(<matrixline title="row1" x="5" y="25" w="150" h="10" param="21" img-path="cell" mask="0xFF" )" +
            secondRow + "/></matrixhighlight>");
    }
};

TEST_F(MatrixLineTest, TheMaskKeepsOnlyTheLineColumns)
{
    struct Case
    {
        const char* attributes;
        std::uint32_t mask;
        int columns;
    };
    const Case cases[] = {
        {R"(mask="0xFFF" nb-column="12")", 0xFFFu, 12},
        {R"(mask="0xFFF" nb-column="8")", 0xFFu, 8},
        {R"(mask="0777" nb-column="24")", 0x1FFu, 24},
        {R"(mask="5")", 5u, 24},
        {R"(mask="nothing")", 0u, 24},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        const MatrixLine& line = Line(1, c.attributes);
        EXPECT_EQ(line.GetMask(), c.mask);
        EXPECT_EQ(line.GetColumnCount(), c.columns);
    }
    EXPECT_TRUE(LoggedEndingWith("unknown mask :nothing"));
    for (const char* columns : {"1", "25", "0"})
        EXPECT_NE(BuildError(std::string(R"(<matrixline x="0" y="0" w="100" h="10" param="1" nb-column=")") +
                             columns + R"(" mask="1"/>)")
                      .find("nb-column must lie in 2..24"),
                  std::string::npos)
            << columns;
    EXPECT_NE(BuildError(R"(<matrixline x="0" y="0" w="100" h="10" param="1" img-on="none.png" mask="1"/>)")
                  .find("Can't find image none.png for matrixline "),
              std::string::npos);
}

TEST_F(MatrixLineTest, AClickFlipsTheBitOfAPresentColumn)
{
    // 24 columns over 230 - 10 pixels: a step of 220 / 23.
    MatrixLine& line = Line(2, R"(mask="0xFFFFFD")");
    mModel.Change(2, 5.0f);
    const float step = line.GetColumnStep();
    EXPECT_FLOAT_EQ(step, 220.0f / 23.0f);
    struct Click
    {
        float x;
        float expected;
    };
    const Click clicks[] = {
        {step * 2.0f + 3.0f, 1.0f},  // column 2 off: 5 - 4
        {step * 2.0f + 3.0f, 5.0f},  // and on again
        {step * 3.0f, 13.0f},        // column 3 on: 5 + 8
        {step * 1.0f + 1.0f, 13.0f}, // column 1 is not in the mask: unchanged
    };
    for (const Click& click : clicks)
    {
        line.mouseDown(At(line, click.x, 5.0f));
        EXPECT_EQ(mModel.mParams[2].value, click.expected) << "click at " << click.x;
    }
    line.setEnabled(false);
    line.mouseDown(At(line, step * 4.0f, 5.0f));
    EXPECT_EQ(mModel.mParams[2].value, 13.0f) << "a disabled line ignores the press";
    line.SetReactToMouseWhenDisabled(true);
    line.mouseDown(At(line, step * 4.0f, 5.0f));
    EXPECT_EQ(mModel.mParams[2].value, 29.0f) << "unless it reacts to the mouse when disabled";
}

TEST_F(MatrixLineTest, ALineTakesItsTooltipSettingsAndLearnHandles)
{
    MatrixLine& line = Line(3, R"(mask="0xFF" param-tooltip-name="Steps" param-tooltip-color="0xFF102030")");
    EXPECT_EQ(line.GetTooltipNameSetting(), "Steps");
    EXPECT_EQ(line.GetTooltipColour(), 0xFF102030u);
    EXPECT_EQ(line.GetMidiAssignable(3).GetParent(), static_cast<MidiAssignable::IParent*>(&line))
        << "learn mode repaints the line";
}

TEST_F(MatrixLineTest, TheContainerHighlightsTheRowAndColumnUnderTheMouse)
{
    MatrixHighlight& grid = Grid();
    // Cells 10 wide: a column step of (160 - 10) / 7, centres from 5 + 5.
    ASSERT_EQ(grid.GetColumnX().size(), 8u);
    EXPECT_EQ(grid.GetColumnX()[0], 10);
    EXPECT_EQ(grid.GetColumnX()[2], 5 + 5 + static_cast<int>(2.0f * (150.0f / 7.0f)));
    auto* row1 = dynamic_cast<MatrixLine*>(grid.FindChild("row1", false));
    ASSERT_NE(row1, nullptr);
    row1->mouseEnter(At(*row1, 30.0f, 5.0f));
    EXPECT_TRUE(grid.IsInside());
    row1->mouseMove(At(*row1, static_cast<float>(grid.GetColumnX()[3]), 5.0f));
    EXPECT_EQ(grid.GetHotColumn(), 3);
    EXPECT_EQ(grid.GetHotRowY(), 25);
    // Columns 2 and 3 lie 22 pixels apart and the tolerance is 21 / 2: a gap between them.
    ASSERT_EQ(grid.GetColumnX()[3] - grid.GetColumnX()[2], 22);
    row1->mouseMove(At(*row1, static_cast<float>(grid.GetColumnX()[2]) + 10.75f, 5.0f));
    EXPECT_EQ(grid.GetHotColumn(), -1) << "no column in the gap";
    EXPECT_EQ(grid.GetHotRowY(), 25) << "the row stays";
    row1->mouseExit(At(*row1, 30.0f, 5.0f));
    EXPECT_FALSE(grid.IsInside());
}

TEST_F(MatrixLineTest, ARowKeptFromTheParentNeverHighlights)
{
    MatrixHighlight& grid = Grid(R"(mouse-to-parent="false")");
    auto* row1 = dynamic_cast<MatrixLine*>(grid.FindChild("row1", false));
    ASSERT_NE(row1, nullptr);
    row1->mouseEnter(At(*row1, 30.0f, 5.0f));
    EXPECT_FALSE(grid.IsInside()) << "no enter signal";
    row1->mouseMove(At(*row1, static_cast<float>(grid.GetColumnX()[3]), 5.0f));
    EXPECT_EQ(grid.GetHotRowY(), 0) << "the row reports nothing";
}

TEST_F(MatrixLineTest, CellsAndGridAppearInTheWindow)
{
    MatrixHighlight& grid = Grid();
    mModel.Change(20, 5.0f);
    mModel.Change(21, 128.0f + 2.0f);
    auto* row0 = dynamic_cast<MatrixLine*>(grid.FindChild("row0", false));
    auto* row1 = dynamic_cast<MatrixLine*>(grid.FindChild("row1", false));
    const juce::Image screen = Screen("matrix_screen.png", juce::Colour(0xFF000000u));
    ASSERT_TRUE(screen.isValid());
    const auto cellX = [&](int i)
    { return static_cast<int>(static_cast<float>(i) * row0->GetColumnStep()) + 5; };
    EXPECT_EQ(Pixel(screen, *row0, cellX(0), 5), juce::Colour(kOn));
    EXPECT_EQ(Pixel(screen, *row0, cellX(1), 5), juce::Colour(kOff));
    EXPECT_EQ(Pixel(screen, *row0, cellX(2), 5), juce::Colour(kOn));
    EXPECT_EQ(Pixel(screen, *row1, cellX(1), 5), juce::Colour(kOn));
    EXPECT_EQ(Pixel(screen, *row1, cellX(7), 5), juce::Colour(kOn)) << "the last cell";
    EXPECT_EQ(Pixel(screen, *row1, cellX(6), 5), juce::Colour(kOff));
    const int lineX = grid.GetColumnX()[4];
    EXPECT_GT(std::max(Pixel(screen, grid, lineX - 1, 20).getBrightness(),
                       Pixel(screen, grid, lineX, 20).getBrightness()),
              0.1f)
        << "a grid line between the rows";
    EXPECT_EQ(Pixel(screen, grid, lineX + 4, 20), juce::Colour(0xFF000000u)) << "nothing beside it";
    SavePng(mRoot->createComponentSnapshot(grid.getBounds()), "matrix_window.png");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
