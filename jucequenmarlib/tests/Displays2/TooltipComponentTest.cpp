// The tooltip overlay: the bubble's width for its text, where it goes beside
// the hovered component (and that a flip to the left sticks), empty texts,
// the developer marker read from the user's own folder only, templates
// filled with the entry, and the bubble seen in a window.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "Displays2TestSupport.h"
#include "widgets/displays2/TooltipComponent.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Entry = TooltipComponent::Entry;

/// Sets an environment variable for the scope, then puts the old value back.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const std::string& value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (mOld)
            ::setenv(mName.c_str(), mOld->c_str(), 1);
        else
            ::unsetenv(mName.c_str());
    }

private:
    std::string mName;
    std::optional<std::string> mOld;
};

Entry MakeEntry(const std::string& value, int active = 0, std::uint32_t colour = Entry().colour)
{
    Entry entry;
    entry.displayName = "Name of " + value;
    entry.valueText = value;
    entry.colour = colour;
    entry.reserved = active;
    return entry;
}

class TooltipComponentTest : public Displays2Fixture
{
protected:
    static constexpr int kHeight = 30;

    TooltipComponentTest()
    {
        mOverlay = std::make_unique<TooltipComponent>("tooltip");
        mOverlay->setBounds(0, 0, 10, kHeight);
        mRoot->addAndMakeVisible(mOverlay.get());
    }
    ~TooltipComponentTest() override
    {
        if (mOverlay != nullptr && mOverlay->getParentComponent() != nullptr)
            mOverlay->getParentComponent()->removeChildComponent(mOverlay.get());
    }
    DeclarativeUI::SmartComponent& Source(juce::Rectangle<int> bounds)
    {
        return AddChild(*mRoot, "source" + std::to_string(mSources++), bounds);
    }
    float TextWidth(const std::string& text) const
    {
        return std::ceil(mOverlay->GetTextPart().GetScaledFont().getStringWidthFloat(text));
    }
    /// A folder of this test's own, in the working folder.
    static std::filesystem::path Folder(const std::string& name)
    {
        const std::filesystem::path folder = std::filesystem::current_path() / "tooltip-folders" / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Quenmar");
        return folder;
    }

    std::unique_ptr<TooltipComponent> mOverlay;
    int mSources = 0;
};

TEST_F(TooltipComponentTest, TheBubbleIsAsWideAsItsTextAndAtLeastTwoHeights)
{
    mOverlay->SetSource(&Source({50, 80, 40, 20}));
    const struct
    {
        std::string text;
        float width;
    } cases[] = {
        {"a", 2.0f * kHeight + kHeight / 3.0f},
        {"A rather longer tooltip text",
         0.7f * kHeight + TextWidth("A rather longer tooltip text") + kHeight / 3.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        mOverlay->Show({MakeEntry(c.text)});
        EXPECT_EQ(mOverlay->getWidth(), static_cast<int>(c.width));
        EXPECT_EQ(mOverlay->getHeight(), kHeight);
        EXPECT_EQ(mOverlay->GetText(), c.text);
        EXPECT_FLOAT_EQ(mOverlay->GetPointerInset(), kHeight / 3.0f);
        EXPECT_FLOAT_EQ(mOverlay->GetRoundedCornersSize(), 0.15f * kHeight);
    }
}

TEST_F(TooltipComponentTest, TheActiveEntryIsShownInItsColourElseTheFirstInTheDefault)
{
    mOverlay->SetSource(&Source({50, 80, 40, 20}));
    mOverlay->Show({MakeEntry("first"), MakeEntry("second", 1, 0xff00ff00u), MakeEntry("third", 1)});
    EXPECT_EQ(mOverlay->GetText(), "second");
    EXPECT_EQ(mOverlay->GetTextPart().GetColour(), juce::Colour(0xff00ff00u));
    mOverlay->Show({MakeEntry("first"), MakeEntry("second")});
    EXPECT_EQ(mOverlay->GetText(), "first");
    EXPECT_EQ(mOverlay->GetTextPart().GetColour(), juce::Colours::white);
}

TEST_F(TooltipComponentTest, TheBubbleGoesRightOfItsSourceAndFlipsLeftForGood)
{
    mOverlay->SetOffsets(-2.0f, 3.0f, 4.0f);
    DeclarativeUI::SmartComponent& left = Source({50, 80, 40, 20});
    DeclarativeUI::SmartComponent& edge = Source({mRoot->getWidth() - 60, 80, 40, 20});

    mOverlay->SetSource(&left);
    mOverlay->Show({MakeEntry("a")});
    const int w = mOverlay->getWidth();
    EXPECT_FALSE(mOverlay->IsPointerOnRight());
    EXPECT_EQ(mOverlay->getPosition(), juce::Point<int>(90 + 5 + 3, 80 + 10 - kHeight / 2 + 4));

    // No room on the right: the bubble goes left with its pointer on the right...
    mOverlay->SetSource(&edge);
    mOverlay->Show({MakeEntry("a")});
    EXPECT_TRUE(mOverlay->IsPointerOnRight());
    EXPECT_EQ(mOverlay->getX(), edge.getX() - 5 - 2 - w);

    // ...and stays on the left even where the right side has room.
    mOverlay->SetSource(&left);
    mOverlay->Show({MakeEntry("a")});
    EXPECT_TRUE(mOverlay->IsPointerOnRight());
    EXPECT_EQ(mOverlay->getX(), 50 - 5 - 2 - w);
}

TEST_F(TooltipComponentTest, ASourceThatPrefersTheLeftPutsThePointerOnTheRight)
{
    DeclarativeUI::SmartComponent& source = Source({200, 80, 40, 20});
    source.mTooltipOnLeft = true;
    mOverlay->SetOffsets(-6.0f, 0.0f, 0.0f);
    mOverlay->SetSource(&source);
    mOverlay->Show({MakeEntry("a")});
    EXPECT_TRUE(mOverlay->IsPointerOnRight());
    EXPECT_EQ(mOverlay->getX(), 240 + 5 - 6 - mOverlay->getWidth());
}

TEST_F(TooltipComponentTest, AnEmptyTextLeavesTheBubbleAndAnEqualOneIsPlacedAgain)
{
    DeclarativeUI::SmartComponent& first = Source({50, 80, 40, 20});
    DeclarativeUI::SmartComponent& second = Source({50, 150, 40, 20});
    mOverlay->SetSource(&first);
    mOverlay->Show({MakeEntry("same")});
    const juce::Rectangle<int> shown = mOverlay->getBounds();

    mOverlay->Show({MakeEntry("")});
    mOverlay->Show({});
    EXPECT_EQ(mOverlay->getBounds(), shown);
    EXPECT_EQ(mOverlay->GetText(), "same");

    // The same text for another control still moves the bubble to it.
    mOverlay->SetSource(&second);
    mOverlay->Show({MakeEntry("same")});
    EXPECT_EQ(mOverlay->getY(), 150 + 10 - kHeight / 2);
}

TEST_F(TooltipComponentTest, TheDiagnosticMarkerIsReadFromTheUsersOwnFolderOnly)
{
    const std::filesystem::path user = Folder("user");
    const std::filesystem::path machine = Folder("machine");
    std::ofstream(machine / "Quenmar" / TooltipComponent::kMarkerFile) << "1";
    Entry entry = MakeEntry("1.2 kHz");
    entry.valueString = "42";
    entry.paramName = "Cutoff";
    {
        // A marker in the machine-wide root does not count.
        ScopedVariable root("TARVEX_APPDATA_ROOT", machine.string());
        ScopedVariable data("XDG_DATA_HOME", user.string());
        TooltipComponent plain("plain");
        EXPECT_FALSE(plain.IsDiagnosticMode());
        EXPECT_EQ(TooltipComponent::MarkerFilePath(), (user / "Quenmar" / "tooltipmode.txt").string());
    }
    std::ofstream(user / "Quenmar" / TooltipComponent::kMarkerFile);
    ScopedVariable data("XDG_DATA_HOME", user.string());
    TooltipComponent diagnostic("diagnostic");
    EXPECT_TRUE(diagnostic.IsDiagnosticMode());
    diagnostic.setBounds(0, 0, 10, kHeight);
    mRoot->addAndMakeVisible(diagnostic);
    diagnostic.SetSource(&Source({50, 80, 40, 20}));
    diagnostic.Show({entry});
    EXPECT_EQ(diagnostic.GetText(), "1.2 kHz [Cutoff:42]");
    entry.valueString.clear();
    diagnostic.Show({entry});
    EXPECT_EQ(diagnostic.GetText(), "1.2 kHz");
    mRoot->removeChildComponent(&diagnostic);
}

TEST_F(TooltipComponentTest, ATemplateShowsTheEntryAtTheSourcesPopupPoint)
{
    DeclarativeUI::SmartComponent& templ = AddChild(*mRoot, "tpl", {0, 0, 120, 40});
    DeclarativeUI::SmartComponent& name = AddChild(templ, "tpl_param_name", {0, 0, 120, 20});
    DeclarativeUI::SmartComponent& value = AddChild(templ, "tpl_param_value", {0, 20, 120, 20});
    DeclarativeUI::SmartComponent& bare = AddChild(*mRoot, "bare", {0, 0, 80, 30});
    DeclarativeUI::SmartComponent& source = Source({100, 100, 40, 20});
    source.SetPopupPosition({40, 10});
    mOverlay->SetOffsets(-3.0f, 8.0f, 0.0f);
    mOverlay->SetSource(&source);

    mOverlay->SetTemplate(&templ);
    EXPECT_EQ(templ.getParentComponent(), mOverlay.get());
    mOverlay->Show({MakeEntry("0.5 dB")});
    EXPECT_EQ(name.GetText(), "Name of 0.5 dB");
    EXPECT_EQ(value.GetText(), "0.5 dB");
    EXPECT_EQ(mOverlay->GetText(), "");
    EXPECT_EQ(mOverlay->getBounds(), juce::Rectangle<int>(140 + 8, 110 - 20, 120, 40));

    // No room on the right: left of the source.
    source.setTopLeftPosition(mRoot->getWidth() - 60, 100);
    mOverlay->Show({MakeEntry("0.5 dB")});
    EXPECT_EQ(mOverlay->getX(), mRoot->getWidth() - 20 - 3 - 40 - 120);

    // Another template hides the first; a template without labels just shows.
    mOverlay->SetTemplate(&bare);
    EXPECT_FALSE(templ.isVisible());
    mOverlay->Show({MakeEntry("1 dB")});
    EXPECT_EQ(mOverlay->getWidth(), 80);
    EXPECT_EQ(value.GetText(), "0.5 dB");
    // Back to the cached one: it is shown again.
    mOverlay->SetTemplate(&templ);
    EXPECT_TRUE(templ.isVisible());
    EXPECT_FALSE(bare.isVisible());
    mOverlay->SetTemplate(nullptr);
    EXPECT_FALSE(templ.isVisible());
    EXPECT_EQ(mOverlay->GetCurrentTemplate(), nullptr);
}

TEST_F(TooltipComponentTest, TheBubbleIsDrawnInAWindow)
{
    DeclarativeUI::SmartComponent& left = Source({60, 60, 60, 30});
    DeclarativeUI::SmartComponent& edge = Source({mRoot->getWidth() - 90, 160, 60, 30});
    left.SetBackgroundColour(juce::Colours::grey);
    edge.SetBackgroundColour(juce::Colours::grey);
    mOverlay->SetBubbleColour(juce::Colour(0xff2050d0u));
    mOverlay->SetSource(&left);
    mOverlay->Show({MakeEntry("Cutoff 1.2 kHz")});
    TooltipComponent flipped("flipped");
    flipped.setBounds(0, 0, 10, kHeight);
    mRoot->addAndMakeVisible(flipped);
    flipped.SetBubbleColour(juce::Colour(0xff2050d0u));
    flipped.SetSource(&edge);
    flipped.Show({MakeEntry("Resonance 40 %", 1, 0xffffd040u)});
    ASSERT_TRUE(flipped.IsPointerOnRight());

    const juce::Image screen = Screen("tooltip_overlay.png", juce::Colours::black);
    ASSERT_TRUE(screen.isValid());
    const juce::Colour bubble(0xff2050d0u);
    // The body, the pointer's tip region and the gap before the source.
    EXPECT_EQ(Pixel(screen, *mOverlay, mOverlay->getWidth() / 2, 3), bubble);
    EXPECT_EQ(Pixel(screen, *mOverlay, 3, kHeight / 2), bubble) << "the pointer on the left";
    EXPECT_NE(Pixel(screen, *mOverlay, 3, 3), bubble) << "outside the pointer";
    EXPECT_EQ(Pixel(screen, flipped, flipped.getWidth() - 3, kHeight / 2), bubble)
        << "the pointer on the right";
    int light = 0;
    for (int x = 0; x < mOverlay->getWidth(); ++x)
        for (int y = 0; y < kHeight; ++y)
            light += Pixel(screen, *mOverlay, x, y).getBrightness() > 0.8f;
    EXPECT_GT(light, 20) << "the text is drawn";
    mRoot->removeChildComponent(&flipped);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
