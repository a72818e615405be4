// The shipped editor's small boxes as a musician reads them, at the zoom
// steps a 1280x800 screen shows whole (60 % and 50 %):
// the search's suggestion chips leave the preset count and the result
// list's header in sight, the header's titles start where their columns'
// texts start, and a modulation source's name stays whole inside its chip,
// descenders included.

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "PresetBrowser/Views/PresetBrowserResultList.h"
#include "PresetBrowser/Views/SearchResultDialog.h"
#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

constexpr const char* kBrowseButton = "ToolbarPreset Browser";
constexpr const char* kBrowser = "Smart_preset_browser";
constexpr const char* kSearchBar = "searchbar";
constexpr const char* kSuggestions = "SearchResultDialog";
constexpr const char* kResults = "PRL Body";
constexpr const char* kHeader = "PRL Header";
// Where the panel's texts read 9 px: the largest step a 1280x800 screen shows whole.
constexpr const char* kLegibleStep = "60%";
const std::vector<std::string> kSteps = {"60%", "50%"};
// A title and its column's text start within this of each other.
constexpr float kColumnTolerancePixels = 2.0f;
// A chip keeps this much air each side of its name.
constexpr float kChipAirPixels = 1.5f;
// Glyphs further apart than this many text heights belong to different columns.
constexpr float kColumnGapHeights = 2.0f;

/// One glyph as it lands on the picture, in the painted component's pixels:
/// its ink left and right (from its outline) and its font's ascent-to-descent box.
struct InkGlyph
{
    float mLeft;
    float mRight;
    float mTop;
    float mBottom;
    float mPixels;
};

/// A software renderer that notes where each glyph it draws lands.
class InkRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit InkRecorder(const juce::Image& image) : LowLevelGraphicsSoftwareRenderer(image) {}

    void drawGlyph(int glyph, const juce::AffineTransform& transform) override
    {
        const juce::AffineTransform whole = stack->transform.getTransformWith(transform);
        const juce::Font& font = getFont();
        juce::Path outline;
        if (juce::Typeface* face = font.getTypefacePtr().get())
            face->getOutlineForGlyph(glyph, outline);
        const juce::Rectangle<float> ink = outline.getBounds().transformedBy(
            juce::AffineTransform::scale(font.getHeight() * font.getHorizontalScale(), font.getHeight())
                .followedBy(whole));
        const float scale = std::hypot(whole.mat01, whole.mat11);
        const float baseline = whole.getTranslationY();
        if (!ink.isEmpty())
            mGlyphs.push_back({ink.getX(), ink.getRight(), baseline - font.getAscent() * scale,
                               baseline + font.getDescent() * scale, font.getHeight() * scale});
        LowLevelGraphicsSoftwareRenderer::drawGlyph(glyph, transform);
    }

    std::vector<InkGlyph> mGlyphs;
};

/// The glyphs a component draws itself (its children apart), in its own pixels.
std::vector<InkGlyph> InkOf(juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, std::max(1, component.getWidth()),
                      std::max(1, component.getHeight()), true);
    InkRecorder recorder(image);
    {
        juce::Graphics g(recorder);
        component.paint(g);
    }
    return recorder.mGlyphs;
}

/// Where each text of a row of texts starts on the screen, left to right:
/// a glyph far from the one before it starts the next column's text. With a
/// band, only the glyphs whose middle lies in it count.
std::vector<float> TextStarts(juce::Component& component, std::optional<juce::Rectangle<int>> band = {})
{
    std::vector<InkGlyph> glyphs = InkOf(component);
    if (band)
        glyphs.erase(std::remove_if(glyphs.begin(), glyphs.end(),
                                    [&band](const InkGlyph& glyph)
                                    {
                                        const float middle = (glyph.mTop + glyph.mBottom) / 2.0f;
                                        return middle < static_cast<float>(band->getY()) ||
                                               middle >= static_cast<float>(band->getBottom());
                                    }),
                     glyphs.end());
    std::sort(glyphs.begin(), glyphs.end(),
              [](const InkGlyph& a, const InkGlyph& b) { return a.mLeft < b.mLeft; });
    std::vector<float> starts;
    float previousRight = 0.0f;
    for (const InkGlyph& glyph : glyphs)
    {
        if (starts.empty() || glyph.mLeft - previousRight > kColumnGapHeights * glyph.mPixels)
            starts.push_back(glyph.mLeft + static_cast<float>(component.getScreenX()));
        previousRight = std::max(previousRight, glyph.mRight);
    }
    return starts;
}

class ShippedChipsTest : public ShippedEditorTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShippedEditorTest::SetUp());
        mOpeningStep = mBuilder->GetCurrentResolution();
    }

    /// The editor keeps its zoom step for the next one it opens: the step it opened at is put back.
    void TearDown() override
    {
        if (mBuilder != nullptr && !mOpeningStep.empty())
            ZoomTo(mOpeningStep);
        ShippedEditorTest::TearDown();
    }

    /// The zoom step, once the editor has laid itself out at it.
    void ZoomTo(const std::string& step)
    {
        RunOnMessageThread([&] { mBuilder->SetResolution(step); });
        ASSERT_TRUE(WaitFor([&] { return mBuilder->GetCurrentResolution() == step; })) << step;
        Settle();
        // The pictures take the editor's size at the step.
        ASSERT_EQ(mView->getSize(&mSize), Steinberg::kResultTrue);
    }

    void OpenBrowser()
    {
        // Names that the search's "e" finds in every row it fills: types, styles and banks.
        for (const char* bank : {"Voltage Garden", "Brass And Strings", "Effects And Noise"})
            WritePreset(std::string("Glass ") + bank, bank, true, "Factory Designer");
        Click(kBrowseButton);
        ASSERT_TRUE(WaitFor([&] { return Showing(kBrowser); })) << "the toolbar opens the browser";
        ASSERT_TRUE(WaitFor([&] { return Showing(kResults); }));
    }

    std::string mOpeningStep;
};

TEST_F(ShippedChipsTest, TheSuggestionsLeaveThePresetCountAndTheListsHeaderInSight)
{
    ASSERT_EQ(mScreenW, 1280) << "the test reads the editor on the usual 1280x800 screen";
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    auto* bar = Find<JuceQuenmarLib::SmartSearchBarPresetBrowser>(kSearchBar);
    auto* suggestions = Find<JuceQuenmarLib::SearchResultDialog>(kSuggestions);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(suggestions, nullptr);
    for (const std::string& step : kSteps)
    {
        SCOPED_TRACE(step);
        ASSERT_NO_FATAL_FAILURE(ZoomTo(step));
        // A new layout closes the suggestions: the musician types again.
        RunOnMessageThread([&] { bar->GetEditor().setText("", true); });
        RunOnMessageThread([&] { bar->GetEditor().setText("e", true); });
        ASSERT_TRUE(WaitFor([&] { return suggestions->IsShown() && !suggestions->GetChips().empty(); }))
            << "typing shows the suggestions";
        if (step == kLegibleStep)
            Picture("suggestions-60.png");
        const juce::Rectangle<int> field = ScreenBounds(kSearchBar);
        const juce::Rectangle<int> panel = ScreenBounds(kSuggestions);
        EXPECT_EQ(panel.getX(), field.getX()) << "the suggestions open under the bar";
        EXPECT_EQ(panel.getY(), field.getBottom()) << "the suggestions open under the bar";
        for (const char* kept : {"PRL Count", kHeader, "PRL Header Favorites Button"})
        {
            const juce::Rectangle<int> area = ScreenBounds(kept);
            ASSERT_FALSE(area.isEmpty()) << kept;
            EXPECT_FALSE(panel.intersects(area)) << "the suggestions at " << panel.toString() << " cover "
                                                 << kept << " at " << area.toString();
        }
        RunOnMessageThread(
            [&]
            {
                for (const auto& chip : suggestions->GetChips())
                {
                    const juce::Rectangle<int> chipArea = chip->getScreenBounds();
                    EXPECT_TRUE(panel.contains(chipArea))
                        << chip->GetFilter().mName << " at " << chipArea.toString() << " leaves the panel at "
                        << panel.toString();
                    // What shows of the chip, its name whole inside it.
                    EXPECT_TRUE(chip->getParentComponent()->getScreenBounds().contains(chipArea))
                        << chip->GetFilter().mName << " leaves its row";
                }
            });
    }
}

// The chip chosen with the arrow keys shows it: a fill of its own, the
// other chips theirs.
TEST_F(ShippedChipsTest, TheChipChosenWithTheKeysIsHighlighted)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    ASSERT_NO_FATAL_FAILURE(ZoomTo(kLegibleStep));
    auto* bar = Find<JuceQuenmarLib::SmartSearchBarPresetBrowser>(kSearchBar);
    auto* suggestions = Find<JuceQuenmarLib::SearchResultDialog>(kSuggestions);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(suggestions, nullptr);
    RunOnMessageThread([&] { bar->GetEditor().setText("e", true); });
    ASSERT_TRUE(WaitFor([&] { return suggestions->IsShown() && suggestions->GetChips().size() >= 2; }))
        << "typing shows the suggestions";
    RunOnMessageThread(
        [&]
        {
            bar->GetEditor().grabKeyboardFocus();
            ASSERT_TRUE(PressDownOnWindow(bar->GetEditor()));
        });
    ASSERT_TRUE(WaitFor([&] { return suggestions->GetHighlight() == std::optional<std::size_t>(0); }))
        << "Down from the text chooses the first chip";
    const juce::Image shot = Picture("suggestions-chosen-60.png");
    juce::Rectangle<int> chosen;
    juce::Rectangle<int> other;
    RunOnMessageThread(
        [&]
        {
            chosen = suggestions->GetChips()[0]->getScreenBounds();
            other = suggestions->GetChips()[1]->getScreenBounds();
        });
    // The fill's colour is read at the chip's middle row, just inside its left edge, before its name.
    constexpr int kInsideEdge = 3;
    const auto fillAt = [&shot](juce::Rectangle<int> chip)
    { return shot.getPixelAt(chip.getX() + kInsideEdge, chip.getCentreY()); };
    const juce::Colour highlight(0xFF45454Eu);
    const juce::Colour item(0xFF303036u);
    const auto near = [](juce::Colour a, juce::Colour b)
    {
        constexpr int kTolerance = 3;
        return std::abs(a.getRed() - b.getRed()) <= kTolerance &&
               std::abs(a.getGreen() - b.getGreen()) <= kTolerance &&
               std::abs(a.getBlue() - b.getBlue()) <= kTolerance;
    };
    EXPECT_TRUE(near(fillAt(chosen), highlight))
        << "the chosen chip: " << fillAt(chosen).toDisplayString(true);
    EXPECT_TRUE(near(fillAt(other), item)) << "another chip: " << fillAt(other).toDisplayString(true);
    RunOnMessageThread([&] { bar->GetEditor().setText("", true); });
}

TEST_F(ShippedChipsTest, TheHeadersTitlesStartWhereTheirColumnsTextsStart)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    auto* results = Find<JuceQuenmarLib::PresetBrowserResultList>(kResults);
    auto* header = Find(kHeader);
    ASSERT_NE(results, nullptr);
    ASSERT_NE(header, nullptr);
    for (const std::string& step : kSteps)
    {
        SCOPED_TRACE(step);
        ASSERT_NO_FATAL_FAILURE(ZoomTo(step));
        if (step == kLegibleStep)
            Picture("header-columns-60.png");
        std::vector<float> titles;
        std::vector<float> texts;
        RunOnMessageThread(
            [&]
            {
                ASSERT_FALSE(results->GetRows().empty());
                // Each title is drawn by the label that sorts by its column.
                for (int column = 1; column <= 3; ++column)
                {
                    auto* title = Find(kHeader + std::string(" Header Component ") + std::to_string(column));
                    ASSERT_NE(title, nullptr);
                    const std::vector<float> starts = TextStarts(*title);
                    ASSERT_EQ(starts.size(), 1u) << "column " << column << " has one title";
                    titles.push_back(starts.front());
                }
                const juce::Rectangle<int> row = results->GetRowBounds(0);
                ASSERT_FALSE(row.isEmpty()) << "the first row is shown";
                texts = TextStarts(*results, row);
            });
        // NAME, TYPE and DESIGNER over the row's name, type and designer.
        ASSERT_EQ(titles.size(), 3u);
        ASSERT_EQ(texts.size(), 3u);
        for (std::size_t column = 1; column < titles.size(); ++column)
            EXPECT_NEAR(titles[column], texts[column], kColumnTolerancePixels)
                << "column " << column << ": the title starts " << titles[column] - texts[column]
                << " px right of its column's text";
    }
}

TEST_F(ShippedChipsTest, AModulationSourcesNameStaysWholeInsideItsChip)
{
    for (const std::string& step : kSteps)
    {
        SCOPED_TRACE(step);
        ASSERT_NO_FATAL_FAILURE(ZoomTo(step));
        if (step == kLegibleStep)
            Picture("modulation-chips-60.png");
        for (const char* name : {"Mod Src Velocity", "Mod Src LFO", "Mod Src Env1"})
        {
            auto* chip = Find(name);
            ASSERT_NE(chip, nullptr) << name;
            std::vector<InkGlyph> glyphs;
            juce::Rectangle<int> box;
            RunOnMessageThread(
                [&]
                {
                    glyphs = InkOf(*chip);
                    box = chip->getLocalBounds();
                });
            ASSERT_FALSE(glyphs.empty()) << name << " draws its name";
            float left = glyphs.front().mLeft;
            float right = glyphs.front().mRight;
            for (const InkGlyph& glyph : glyphs)
            {
                left = std::min(left, glyph.mLeft);
                right = std::max(right, glyph.mRight);
                // The font's whole height, the descender of "y" included.
                EXPECT_GE(glyph.mTop, 0.0f) << name << " is cut at its top";
                EXPECT_LE(glyph.mBottom, static_cast<float>(box.getHeight()))
                    << name << ": its text reaches " << glyph.mBottom << " px in a chip " << box.getHeight()
                    << " px high";
                if (step == kLegibleStep)
                {
                    EXPECT_GE(glyph.mPixels, kSmallestLegiblePixels) << name;
                }
            }
            EXPECT_GE(left, kChipAirPixels) << name << " touches its chip's left edge";
            EXPECT_LE(right, static_cast<float>(box.getWidth()) - kChipAirPixels)
                << name << ": its text is " << right - left << " px wide in a chip " << box.getWidth()
                << " px wide";
        }
    }
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
