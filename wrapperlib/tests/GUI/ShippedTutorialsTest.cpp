// The tutorials of the shipped editor on a 1280x800 screen: the toolbar
// menu's "Tutorials" lists what the bundle ships, and the first-patch tour
// runs to its end through its own buttons, lighting the sections it talks
// about and setting the panel as its steps say.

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

    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu("Tutorials"));
    ASSERT_TRUE(WaitFor([&] { return Showing(kListPanel); }));
    auto* list = Find<TutoListComponent>("Tuto_List");
    ASSERT_NE(list, nullptr);
    JuceQuenmarLib::Button* tour = nullptr;
    RunOnMessageThread([&] { tour = list->GetGroups().at(0).mButtons.at(0).get(); });
    Click(*tour);
    ASSERT_TRUE(WaitFor([&] { return Showing(kMain); }));
    Click(TutoListComponent::kNext);
    Click(TutoListComponent::kPrev);
    EXPECT_EQ(Text(TutoListComponent::kSteps), "1/5") << "Prev goes back a step";
    Click(TutoListComponent::kClose);
    EXPECT_TRUE(WaitFor([&] { return !Showing(kMain) && !Showing(kFocus); })) << "Quit ends the tour";
    EXPECT_FALSE(Showing(kListPanel));
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
