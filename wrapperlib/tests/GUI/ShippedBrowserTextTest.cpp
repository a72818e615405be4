// The preset browser of the shipped editor opened from the toolbar on a
// 1280x800 screen: every text it draws (result rows, column titles, type and
// bank tiles, the preset's information, the search's suggestions) reads at
// 9 pixels or more and sits inside its box, and the suggestions leave the
// heading of the type filters in sight.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <juce_graphics/juce_graphics.h>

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
constexpr const char* kTypesHeading = "Browser Types Title";
// Matches the preset's type, its bank and its designer.
constexpr const char* kSearchText = "e";
constexpr float kSmallestLegiblePixels = 9.0f;
// Glyph boxes are measured from the font's ascent and descent: a hair over a box's edge is rounding.
constexpr float kRoundingPixels = 1.0f;

/// One glyph as it lands on the picture: its drawn height and whether its
/// ascent and descent stay inside the component that draws it.
struct GlyphReading
{
    float mPixels;
    bool mInside;
};

/// A software renderer that notes every glyph it draws, at its size on the picture.
class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit GlyphRecorder(const juce::Image& image)
        : LowLevelGraphicsSoftwareRenderer(image), mArea(image.getBounds().toFloat())
    {
    }

    void drawGlyph(int glyph, const juce::AffineTransform& transform) override
    {
        const juce::AffineTransform whole = stack->transform.getTransformWith(transform);
        const float vertical = std::hypot(whole.mat01, whole.mat11);
        const juce::Font& font = getFont();
        const juce::Point<float> baseline(whole.getTranslationX(), whole.getTranslationY());
        const float top = baseline.y - font.getAscent() * vertical;
        const float bottom = baseline.y + font.getDescent() * vertical;
        const bool inside =
            top >= mArea.getY() - kRoundingPixels && bottom <= mArea.getBottom() + kRoundingPixels;
        mGlyphs.push_back({font.getHeight() * vertical, inside});
        LowLevelGraphicsSoftwareRenderer::drawGlyph(glyph, transform);
    }

    std::vector<GlyphReading> mGlyphs;

private:
    juce::Rectangle<float> mArea;
};

/// What a component draws itself (its children apart), glyph by glyph.
struct ComponentReading
{
    std::string mName;
    std::vector<GlyphReading> mGlyphs;
};

void ReadTexts(juce::Component& component, std::vector<ComponentReading>& readings)
{
    if (!component.isShowing() || component.getWidth() <= 0 || component.getHeight() <= 0)
        return;
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    GlyphRecorder recorder(image);
    {
        juce::Graphics g(recorder);
        component.paint(g);
        component.paintOverChildren(g);
    }
    if (!recorder.mGlyphs.empty())
        readings.push_back({component.getName().toStdString(), recorder.mGlyphs});
    for (juce::Component* child : component.getChildren())
        ReadTexts(*child, readings);
}

class ShippedBrowserTextTest : public ShippedEditorTest
{
protected:
    /// Every text the named view draws, read through its tree.
    std::vector<ComponentReading> TextsOf(const std::string& name)
    {
        std::vector<ComponentReading> readings;
        RunOnMessageThread(
            [&]
            {
                if (auto* view = mBuilder->FindComponentByName(name))
                    ReadTexts(*view, readings);
            });
        return readings;
    }

    static void ExpectLegible(const std::vector<ComponentReading>& readings)
    {
        for (const ComponentReading& reading : readings)
        {
            const auto smallest =
                std::min_element(reading.mGlyphs.begin(), reading.mGlyphs.end(),
                                 [](const auto& a, const auto& b) { return a.mPixels < b.mPixels; });
            EXPECT_GE(smallest->mPixels, kSmallestLegiblePixels) << reading.mName;
            EXPECT_TRUE(std::all_of(reading.mGlyphs.begin(), reading.mGlyphs.end(),
                                    [](const GlyphReading& glyph) { return glyph.mInside; }))
                << reading.mName << " draws a text cut by its box";
        }
    }

    /// The names of the components that draw texts.
    static std::vector<std::string> Names(const std::vector<ComponentReading>& readings)
    {
        std::vector<std::string> names;
        for (const ComponentReading& reading : readings)
            names.push_back(reading.mName);
        return names;
    }
};

TEST_F(ShippedBrowserTextTest, EveryTextReadsWholeAtNinePixelsAndTheSuggestionsLeaveTheTypesHeadingInSight)
{
    ASSERT_EQ(mScreenW, 1280) << "the test reads the browser on the usual 1280x800 screen";
    // The factory's longest bank names, which take two lines in their tiles.
    for (const char* bank : {"Voltage Garden", "Brass And Strings", "Effects And Noise"})
        WritePreset(std::string("Glass Organ ") + bank, bank, true, "Factory Designer");
    Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return Showing(kBrowser); })) << "the toolbar opens the browser";
    ASSERT_TRUE(WaitFor([&] { return Showing("PRL Body"); }));

    const std::vector<ComponentReading> browser = TextsOf(kBrowser);
    const std::vector<std::string> names = Names(browser);
    // The lists, the filters and the information, not a few strays.
    for (const char* view : {"PRL Header", "List Types Filter", "List Packs Filter",
                             "Preset Name Editor Caption", "Browser Types Title"})
        EXPECT_NE(std::find(names.begin(), names.end(), view), names.end()) << view << " draws no text";
    EXPECT_FALSE(TextsOf("PRL Body").empty()) << "the result list draws its rows";
    ExpectLegible(browser);

    auto* bar = Find<JuceQuenmarLib::SmartSearchBarPresetBrowser>(kSearchBar);
    auto* suggestions = Find<JuceQuenmarLib::SearchResultDialog>(kSuggestions);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(suggestions, nullptr);
    RunOnMessageThread([&] { bar->GetEditor().setText(kSearchText, true); });
    ASSERT_TRUE(WaitFor([&] { return suggestions->IsShown() && !suggestions->GetChips().empty(); }))
        << "typing shows the suggestions";
    const std::vector<ComponentReading> chips = TextsOf(kSuggestions);
    EXPECT_FALSE(chips.empty());
    ExpectLegible(chips);
    const juce::Rectangle<int> heading = ScreenBounds(kTypesHeading);
    ASSERT_FALSE(heading.isEmpty());
    EXPECT_FALSE(ScreenBounds(kSuggestions).intersects(heading))
        << "the suggestions cover the types' heading";
    RunOnMessageThread(
        [&]
        {
            for (const auto& chip : suggestions->GetChips())
            {
                EXPECT_FALSE(chip->getScreenBounds().intersects(heading)) << chip->GetFilter().mName;
                ExpectInsideEditor(chip->getScreenBounds(), chip->GetFilter().mName);
            }
        });
    Picture("browser-texts.png");
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
