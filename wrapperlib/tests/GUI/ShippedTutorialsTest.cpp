// The tutorials of the shipped editor on a 1280x800 screen: the toolbar
// menu's "Tutorials" lists what the bundle ships, and the first-patch tour
// runs to its end through its own buttons, lighting the sections it talks
// about and setting the panel as its steps say. Started over the open
// browser, a tour closes it, loads the patch it starts from and badges its
// zones whole inside the window. The pointer over a jack a step names shows
// that jack's tooltip.

#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Tutorials/Action/TutorialAction.h"
#include "Tutorials/TutorialFiles.h"
#include "Tutorials/Views/TutoFocusComponent.h"
#include "Tutorials/Views/TutoListComponent.h"
#include "Tutorials/Views/TutoTextDisplay.h"
#include "widgets/buttons/Button.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using JuceQuenmarLib::TutoFocusComponent;
using JuceQuenmarLib::TutoListComponent;
using JuceQuenmarLib::TutoTextDisplay;

constexpr const char* kListPanel = "Tutorials Panel";
constexpr const char* kFirstPatch = "01_First Patch";
constexpr const char* kMain = "Tutorial_Main";
constexpr const char* kFocus = "Tutorial_Focus";
/// A section no step of the tour lights: it stays under the overlay's darkening.
constexpr const char* kUnlitSection = "Osc 2 Section bg";
/// The box's texts against its dark background.
constexpr float kBrightText = 0.5f;
constexpr int kLegibleTextPixels = 100;
constexpr float kValueTolerance = 1e-4f;
constexpr const char* kBrowser = "Smart_preset_browser";
constexpr const char* kBrowseButton = "ToolbarPreset Browser";
constexpr const char* kPresetName = "Toolbar_Preset_Preset";
/// A preset of the user's, and the factory patch the first-patch tour starts from.
constexpr const char* kOtherPreset = "Other Patch";
constexpr const char* kStartingPatch = "Default";
constexpr const char* kStartingPatchBank = "Factory";
/// A glyph drawn narrower than its font is squeezed into a box too small for its text.
constexpr float kUnsqueezed = 0.99f;
/// The glyphs of a badge keep its size in points, give or take rounding.
constexpr float kPointHeightTolerance = 0.05f;

/// One glyph the overlay draws: where it lands across the picture and how squeezed.
struct BadgeGlyph
{
    float mLeft;
    float mRight;
    float mTop;
    float mHorizontalScale;
    float mPointHeight;
};

/// A software renderer that notes each glyph's horizontal extent on the picture.
class BadgeGlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit BadgeGlyphRecorder(const juce::Image& image) : LowLevelGraphicsSoftwareRenderer(image) {}

    void drawGlyph(int glyph, const juce::AffineTransform& transform) override
    {
        const juce::AffineTransform whole = stack->transform.getTransformWith(transform);
        const juce::Font& font = getFont();
        juce::Path outline;
        if (juce::Typeface* face = font.getTypefacePtr().get())
            face->getOutlineForGlyph(glyph, outline);
        const float width = font.getHeight() * font.getHorizontalScale();
        const juce::Rectangle<float> box = outline.getBounds();
        const float x = whole.getTranslationX();
        mGlyphs.push_back({x + box.getX() * width, x + box.getRight() * width,
                           whole.getTranslationY() - font.getAscent(), font.getHorizontalScale(),
                           font.getHeightInPoints()});
        LowLevelGraphicsSoftwareRenderer::drawGlyph(glyph, transform);
    }

    std::vector<BadgeGlyph> mGlyphs;
};

bool Bright(juce::Colour colour)
{
    return colour.getBrightness() > kBrightText;
}

float Brightness(const juce::Image& image, juce::Rectangle<int> area)
{
    float sum = 0.0f;
    int n = 0;
    const juce::Rectangle<int> inside = area.getIntersection(image.getBounds());
    for (int y = inside.getY(); y < inside.getBottom(); y += 2)
        for (int x = inside.getX(); x < inside.getRight(); x += 2, ++n)
            sum += image.getPixelAt(x, y).getBrightness();
    return n == 0 ? 0.0f : sum / static_cast<float>(n);
}

class ShippedTutorialsTest : public ShippedEditorTest
{
protected:
    /// This program's fresh user folders hold no factory bank: the tours' starting patch is put
    /// where the bank installs it before the editor reads the tours.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(InstallFactoryPatch(kStartingPatch, kStartingPatchBank));
        ShippedEditorTest::SetUp();
    }

    std::string Text(const std::string& name)
    {
        std::string text;
        RunOnMessageThread([&] { text = mBuilder->FindComponentByName(name)->GetText(); });
        return text;
    }

    float Value(const std::string& name)
    {
        const std::optional<uint32_t> id = GetParamIdFromName(mController->GetSlotInstrument(0), name);
        EXPECT_TRUE(id.has_value()) << name;
        return id ? mController->GetParamFloatValue(*id) : -1.0f;
    }

    /// The menu's Tutorials, then the list's first tour: its window shows.
    void StartTheFirstTour()
    {
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu("Tutorials"));
        ASSERT_TRUE(WaitFor([&] { return Showing(kListPanel); }));
        auto* list = Find<TutoListComponent>("Tuto_List");
        ASSERT_NE(list, nullptr);
        JuceQuenmarLib::Button* tour = nullptr;
        RunOnMessageThread([&] { tour = list->GetGroups().at(0).mButtons.at(0).get(); });
        Click(*tour);
        ASSERT_TRUE(WaitFor([&] { return Showing(kMain); }));
    }
};

TEST_F(ShippedTutorialsTest, TheMenusTutorialsListsTheShippedToursAndTheFirstPatchRunsToItsEnd)
{
    EXPECT_LE(mSize.getHeight(), mScreenH) << "the editor fits the screen";
    ASSERT_FALSE(Showing(kListPanel));
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu("Tutorials"));
    ASSERT_TRUE(WaitFor([&] { return Showing(kListPanel); })) << "the menu's Tutorials opens the list";

    auto* list = Find<TutoListComponent>("Tuto_List");
    ASSERT_NE(list, nullptr);
    JuceQuenmarLib::Button* tour = nullptr;
    std::vector<std::string> groups;
    RunOnMessageThread(
        [&]
        {
            for (const TutoListComponent::Group& group : list->GetGroups())
            {
                groups.push_back(group.mHeader->GetText());
                for (const auto& button : group.mButtons)
                    if (button->getName().toStdString() == kFirstPatch)
                        tour = button.get();
            }
        });
    EXPECT_EQ(groups, std::vector<std::string>{"Getting Started"});
    ASSERT_NE(tour, nullptr) << "the first-patch tour is listed";
    ExpectInsideEditor(ScreenBounds(kListPanel), "the list");
    const juce::Image listed = Picture("tutorials-list.png");
    EXPECT_GT(Count(listed, ScreenBounds("Tuto_List"), Bright), kLegibleTextPixels)
        << "the list's texts are drawn";

    Click(*tour);
    ASSERT_TRUE(WaitFor([&] { return Showing(kMain); })) << "the tour starts";
    EXPECT_FALSE(Showing(kListPanel)) << "the list closes as the tour starts";
    EXPECT_TRUE(Showing(kFocus));
    EXPECT_EQ(Text("Tutorial_Title"), JuceQuenmarLib::GetTutoDisplayName(kFirstPatch));
    ExpectInsideEditor(ScreenBounds(kMain), "the tutorial's box");

    struct Step
    {
        const char* mCounter;
        const char* mTitle;
        const char* mLit;
    };
    const Step steps[] = {
        {"1/5", "Your first patch", "Osc 1 Section bg"}, {"2/5", "The oscillator", "Osc 1 Section bg"},
        {"3/5", "A patch cable", "Filter Section bg"},   {"4/5", "The filter", "Filter Section bg"},
        {"5/5", "The envelope", "Env 1 Section bg"},
    };
    auto* display = Find<TutoTextDisplay>("Tutorial_TextDisplay");
    ASSERT_NE(display, nullptr);
    const float cutoffBefore = Value("Filter_Cutoff");
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mCounter);
        EXPECT_EQ(Text(TutoListComponent::kSteps), step.mCounter);
        std::string title;
        RunOnMessageThread(
            [&]
            {
                if (display->GetSmartChildCount() > 0)
                    title = display->GetSmartChildAt(0)->GetText();
            });
        EXPECT_EQ(title, step.mTitle);
        const juce::Image shot = Picture(std::string("tutorial-step-") + step.mCounter[0] + ".png");
        EXPECT_GT(Count(shot, ScreenBounds("Tuto Text Viewport"), Bright), kLegibleTextPixels)
            << "the step's texts are drawn";
        // The step's section in the light, one it does not name dimmed.
        EXPECT_GT(Brightness(shot, ScreenBounds(step.mLit).reduced(8)),
                  Brightness(shot, ScreenBounds(kUnlitSection).reduced(8)) * 1.5f)
            << step.mLit << " lit";
        if (std::string(step.mCounter) == "4/5")
        {
            EXPECT_NEAR(Value("Filter_Cutoff"), 0.45f, kValueTolerance);
            EXPECT_NEAR(Value("Filter_Resonance"), 0.35f, kValueTolerance);
        }
        if (std::string(step.mCounter) == "2/5")
            EXPECT_NEAR(Value("Filter_Cutoff"), cutoffBefore, kValueTolerance) << "set only with its step";
        Click(TutoListComponent::kNext);
    }
    EXPECT_TRUE(WaitFor([&] { return !Showing(kMain) && !Showing(kFocus); }))
        << "the last Next ends the tour";
    EXPECT_NEAR(Value("Env1_Attack"), 0.2f, kValueTolerance);
    EXPECT_NEAR(Value("Env1_Release"), 0.4f, kValueTolerance);
}

TEST_F(ShippedTutorialsTest, QuitEndsATourAtOnceAndTheListsCloseButtonClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu("Tutorials"));
    ASSERT_TRUE(WaitFor([&] { return Showing(kListPanel); }));
    Click("Tutorials Panel Close");
    EXPECT_TRUE(WaitFor([&] { return !Showing(kListPanel); })) << "its close button closes the list";

    ASSERT_NO_FATAL_FAILURE(StartTheFirstTour());
    Click(TutoListComponent::kNext);
    Click(TutoListComponent::kPrev);
    EXPECT_EQ(Text(TutoListComponent::kSteps), "1/5") << "Prev goes back a step";
    Click(TutoListComponent::kClose);
    EXPECT_TRUE(WaitFor([&] { return !Showing(kMain) && !Showing(kFocus); })) << "Quit ends the tour";
    EXPECT_FALSE(Showing(kListPanel));
}

TEST_F(ShippedTutorialsTest, ATourStartedOverTheBrowserClosesItStartsFromItsPatchAndBadgesItsZonesWhole)
{
    Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return Showing(kBrowser); })) << "BROWSE opens the browser";
    WritePreset(kOtherPreset, "Tests", false, "Quenmar");
    ASSERT_NO_FATAL_FAILURE(ClickResultRow(kOtherPreset));
    ASSERT_TRUE(WaitFor([&] { return Text(kPresetName) == kOtherPreset; })) << "the other preset loads";
    ASSERT_TRUE(Showing(kBrowser));

    ASSERT_NO_FATAL_FAILURE(StartTheFirstTour());
    EXPECT_TRUE(WaitFor([&] { return !Showing(kBrowser); }))
        << "the tour closes the browser over its sections";
    auto* browse = Find<JuceQuenmarLib::Button>(kBrowseButton);
    ASSERT_NE(browse, nullptr);
    bool browseLit = true;
    RunOnMessageThread([&] { browseLit = browse->GetToggleState(); });
    EXPECT_FALSE(browseLit) << "BROWSE no longer reads as open";
    EXPECT_TRUE(WaitFor([&] { return Text(kPresetName) == kStartingPatch; }))
        << "the tour starts from its own patch, not from " << Text(kPresetName);
    const juce::Image first = Picture("tutorial-over-browser-step-1.png");
    EXPECT_GT(Brightness(first, ScreenBounds("Osc 1 Section bg").reduced(8)),
              Brightness(first, ScreenBounds(kUnlitSection).reduced(8)) * 1.5f)
        << "the first step lights its section";

    auto* focus = Find<TutoFocusComponent>(kFocus);
    ASSERT_NE(focus, nullptr);
    int badged = 0;
    for (int step = 2; step <= 5; ++step)
    {
        SCOPED_TRACE(step);
        Click(TutoListComponent::kNext);
        const juce::Image shot = Picture("tutorial-badges-step-" + std::to_string(step) + ".png");
        ExpectInsideEditor(ScreenBounds(kFocus), "the overlay");
        std::size_t letters = 0;
        std::vector<BadgeGlyph> glyphs;
        int width = 0;
        float badgeSize = 0.0f;
        RunOnMessageThread(
            [&]
            {
                badgeSize = focus->GetBadgeSize();
                const int badge = static_cast<int>(focus->GetBadgeSize());
                for (const auto& zone : focus->GetZones())
                    if (!zone.mId.empty() && zone.mWorkRect.mH > badge)
                        letters += zone.mId.size();
                width = focus->getWidth();
                juce::Image image(juce::Image::ARGB, focus->getWidth(), focus->getHeight(), true);
                BadgeGlyphRecorder recorder(image);
                {
                    juce::Graphics g(recorder);
                    focus->paint(g);
                }
                glyphs = recorder.mGlyphs;
            });
        badged += letters > 0 ? 1 : 0;
        EXPECT_EQ(glyphs.size(), letters) << "every badge reads its whole zone id";
        for (const BadgeGlyph& glyph : glyphs)
        {
            EXPECT_GE(glyph.mHorizontalScale, kUnsqueezed) << "a badge squeezes its text";
            EXPECT_NEAR(glyph.mPointHeight, badgeSize, kPointHeightTolerance)
                << "a badge's text is as many points high as the badge";
            EXPECT_GE(glyph.mLeft, 0.0f) << "a badge starts left of the window";
            EXPECT_LE(glyph.mRight, static_cast<float>(width)) << "a badge ends right of the window";
            EXPECT_GE(glyph.mTop, 0.0f) << "a badge starts above the window";
        }
    }
    EXPECT_GE(badged, 3) << "the tour's named zones carry badges";
    Click(TutoListComponent::kClose);
    EXPECT_TRUE(WaitFor([&] { return !Showing(kMain); }));
}

TEST_F(ShippedTutorialsTest, TheCableStepsTooltipsShowOverTheJacksTheyName)
{
    ASSERT_NO_FATAL_FAILURE(StartTheFirstTour());
    Click(TutoListComponent::kNext);
    Click(TutoListComponent::kNext);
    ASSERT_EQ(Text(TutoListComponent::kSteps), "3/5");

    auto* focus = Find<TutoFocusComponent>(kFocus);
    ASSERT_NE(focus, nullptr);
    struct Jack
    {
        const char* mComponent;
        const char* mZone; ///< the zone whose tooltips the pointer shows there, empty: none
    };
    const Jack jacks[] = {
        {"Patch Out 2", "out"}, // Osc 1 Saw
        {"Patch In 16", "in"},  // Filter Audio In 1
        {"Patch Out 1", ""},    // Osc 1 Sine, which the cable does not leave from
    };
    for (const Jack& jack : jacks)
    {
        SCOPED_TRACE(jack.mComponent);
        RunOnMessageThread(
            [&]
            {
                auto* target = mBuilder->FindComponentByName(jack.mComponent);
                ASSERT_NE(target, nullptr);
                mPointer->MoveTo(*target, target->getLocalBounds().getCentre());
            });
        Settle();
        bool shown = false;
        std::string hovered;
        std::vector<juce::Rectangle<int>> boxes;
        RunOnMessageThread(
            [&]
            {
                shown = focus->AreTooltipsShown();
                hovered = focus->GetHoveredZone();
                if (const auto found = focus->GetTooltips().find(hovered);
                    found != focus->GetTooltips().end())
                    for (const auto& tooltip : found->second)
                        boxes.push_back(focus->localAreaToGlobal(
                            juce::Rectangle<int>(tooltip.mScaledRect.mX, tooltip.mScaledRect.mY,
                                                 tooltip.mScaledRect.mW, tooltip.mScaledRect.mH)));
            });
        if (std::string(jack.mZone).empty())
        {
            EXPECT_FALSE(shown) << "a tooltip shows over a jack the step does not name (" << hovered << ")";
            continue;
        }
        EXPECT_TRUE(shown) << "no tooltip over the jack";
        EXPECT_EQ(hovered, jack.mZone);
        const juce::Rectangle<int> at = ScreenBounds(jack.mComponent);
        const juce::Image shot = Picture(std::string("tutorial-tooltip-") + jack.mZone + ".png");
        for (const juce::Rectangle<int>& box : boxes)
        {
            EXPECT_TRUE(box.getX() <= at.getCentreX() && at.getCentreX() < box.getRight())
                << "the tooltip " << box.toString() << " stands under the jack " << at.toString();
            EXPECT_GT(
                Count(shot, box.reduced(2), [&](juce::Colour c) { return c == focus->GetFocusColour(); }),
                box.getWidth() * box.getHeight() / 4)
                << "the tooltip's box is drawn";
        }
    }
}

TEST_F(ShippedTutorialsTest, EveryTooltipOfTheTourReadsInWholeWordsUnsqueezed)
{
    ASSERT_NO_FATAL_FAILURE(StartTheFirstTour());
    auto* focus = Find<TutoFocusComponent>(kFocus);
    ASSERT_NE(focus, nullptr);

    int tooltips = 0;
    for (int step = 1; step <= 5; ++step)
    {
        SCOPED_TRACE(step);
        std::vector<std::pair<std::string, juce::Point<int>>> zones;
        RunOnMessageThread(
            [&]
            {
                for (const auto& zone : focus->GetZones())
                    if (focus->GetTooltips().count(zone.mId) != 0)
                        zones.emplace_back(zone.mId,
                                           juce::Point<int>(zone.mWorkRect.mX + zone.mWorkRect.mW / 2,
                                                            zone.mWorkRect.mY + zone.mWorkRect.mH / 2));
            });
        for (const auto& [id, centre] : zones)
        {
            SCOPED_TRACE(id);
            RunOnMessageThread([&, at = centre] { mPointer->MoveTo(*focus, at); });
            Settle();
            Picture("tutorial-tooltip-" + std::to_string(step) + "-" + id + ".png");
            std::string hovered;
            std::size_t badgeLetters = 0;
            std::string letters;     // the tooltips' glyphs in drawing order
            std::vector<bool> opens; // the letter starts a word
            std::vector<BadgeGlyph> glyphs;
            RunOnMessageThread(
                [&]
                {
                    hovered = focus->AreTooltipsShown() ? focus->GetHoveredZone() : std::string();
                    const int badge = static_cast<int>(focus->GetBadgeSize());
                    for (const auto& zone : focus->GetZones())
                        if (!zone.mId.empty() && zone.mWorkRect.mH > badge)
                            badgeLetters += zone.mId.size();
                    for (const auto& tooltip : focus->GetTooltips().at(id))
                    {
                        bool open = true;
                        for (const char c : tooltip.mText)
                        {
                            if (std::isspace(static_cast<unsigned char>(c)) != 0)
                            {
                                open = true;
                                continue;
                            }
                            letters += c;
                            opens.push_back(open);
                            open = false;
                        }
                    }
                    juce::Image image(juce::Image::ARGB, focus->getWidth(), focus->getHeight(), true);
                    BadgeGlyphRecorder recorder(image);
                    {
                        juce::Graphics g(recorder);
                        focus->paint(g);
                    }
                    glyphs = recorder.mGlyphs;
                });
            ASSERT_EQ(hovered, id) << "the pointer on the zone shows its tooltips";
            ++tooltips;
            ASSERT_EQ(glyphs.size(), badgeLetters + letters.size())
                << "every letter of " << letters << " is drawn";
            for (std::size_t i = 0; i < letters.size(); ++i)
            {
                const BadgeGlyph& glyph = glyphs[badgeLetters + i];
                EXPECT_GE(glyph.mHorizontalScale, kUnsqueezed)
                    << "'" << letters[i] << "' of " << letters << " squeezed";
                if (i > 0 && !opens[i])
                    EXPECT_NEAR(glyph.mTop, glyphs[badgeLetters + i - 1].mTop, 1.0f)
                        << "a word of " << letters << " is broken before '" << letters[i] << "'";
            }
        }
        Click(TutoListComponent::kNext);
    }
    EXPECT_GE(tooltips, 4) << "the tour's tooltips were shown";
}
} // namespace
} // namespace Quenmar::WrapperLib::Testing
