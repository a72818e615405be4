// The multi-part loader's group lookups and callbacks, and the tutorial
// highlights' rescaling.

#include <gmock/gmock.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "basictools/tests/SingletonLogCapture.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/Views/MultiLoaderGroups.h"
#include "widgets/tutorial/TutorialHighlight.h"
#include "../Preset/QuietPresetManager.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

constexpr const char* kNoEnabledVoice = "No enabled voice with current group id";
constexpr const char* kNoFreeGroup = "No free group";

class MultiLoaderGroupsTest : public ::testing::Test
{
protected:
    /// One voice per group id; a voice is enabled when its flag says so.
    MultiLoaderVoices Voices(const std::vector<int>& groups, const std::vector<bool>& enabled)
    {
        MultiLoaderVoices voices;
        for (std::size_t index = 0; index < groups.size(); ++index)
        {
            mLoaders.push_back(std::make_unique<juce::Component>());
            mLoaders.back()->setEnabled(enabled[index]);
            voices.push_back({groups[index], mLoaders.back().get()});
        }
        return voices;
    }
    int Count(const char* text) const
    {
        const std::vector<std::string> messages = mLog.Messages();
        return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                              [text](const std::string& message)
                                              { return message.find(text) != std::string::npos; }));
    }

    Quenmar::Testing::SingletonLogCapture mLog{"LogInRelease 1\ngui debug\n"};
    std::vector<std::unique_ptr<juce::Component>> mLoaders;
};

struct LookupCase
{
    const char* what;
    std::vector<int> groups;
    std::vector<bool> enabled;
    int wanted;
    /// Position of the voice found; -1 for none (last).
    int found;
    int noEnabledLogs;
    int noFreeLogs;
};

TEST_F(MultiLoaderGroupsTest, FindsAUsableVoiceOfTheGroupOrFallsBackToAnother)
{
    const std::vector<LookupCase> cases = {
        {"usable voice of the group", {0, 1, 1}, {true, false, true}, 1, 2, 0, 0},
        {"group disabled, next group enabled", {0, 0, 1, 1}, {false, false, true, false}, 0, 2, 1, 0},
        {"wraps to the front", {1, 0, 0}, {true, false, false}, 0, 0, 1, 0},
        {"every voice disabled", {1, 0, 0}, {false, false, false}, 0, 1, 1, 0},
        {"no voice of the group", {1, 2}, {false, true}, 5, 1, 1, 0},
        {"no voice at all usable", {-1, 1}, {true, false}, 5, -1, 1, 1},
        {"voices without group are never found", {-1, -1, 0}, {true, true, false}, 0, 2, 1, 0},
    };
    for (const LookupCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        const int noEnabledBefore = Count(kNoEnabledVoice);
        const int noFreeBefore = Count(kNoFreeGroup);
        const MultiLoaderVoices voices = Voices(test.groups, test.enabled);
        const auto found = FindEnabledVoiceOfGroup(test.wanted, voices.begin(), voices.end());
        EXPECT_EQ(found == voices.end() ? -1 : static_cast<int>(found - voices.begin()), test.found);
        EXPECT_EQ(Count(kNoEnabledVoice) - noEnabledBefore, test.noEnabledLogs);
        EXPECT_EQ(Count(kNoFreeGroup) - noFreeBefore, test.noFreeLogs);
    }
}

TEST_F(MultiLoaderGroupsTest, VoiceWithoutLoaderWidgetIsUsable)
{
    const MultiLoaderVoices voices = {{0, nullptr}, {1, nullptr}};
    EXPECT_EQ(FindEnabledVoiceOfGroup(1, voices.begin(), voices.end()), voices.begin() + 1);
    EXPECT_EQ(FindNextGroupVoice(voices.begin() + 1, voices.begin(), voices.end()), voices.begin());
}

TEST_F(MultiLoaderGroupsTest, NextGroupKeepsTheActiveOneWhenNoOtherIsUsable)
{
    EXPECT_EQ(FindNextActiveGroup(Voices({0, 1, 2}, {true, false, true}), 0), 2);
    EXPECT_EQ(FindNextActiveGroup(Voices({0, 1, 2}, {true, true, true}), 2), 0);
    EXPECT_EQ(FindNextActiveGroup(Voices({0, 0, 1}, {true, true, false}), 0), std::nullopt);
    EXPECT_EQ(FindNextActiveGroup({}, 0), std::nullopt);
}

class EditRecorder : public IPresetManager::IListener
{
public:
    void PresetManagerChanged() override {}
    void CurrentPresetChanged() override {}
    void PartPresetChanged(const PresetDataId&, unsigned part, int) override { mParts.push_back(part); }
    std::vector<unsigned> mParts;
};

TEST_F(MultiLoaderGroupsTest, SelectedPartIsMarkedEditedBeforeItShows)
{
    Testing::QuietPresetManager presets;
    EditRecorder recorder;
    presets.AddListener(&recorder);
    std::vector<std::string> order;
    SelectMultiLoaderPart(presets, 2,
                          [&](unsigned part)
                          {
                              order.push_back("shown " + std::to_string(part));
                              EXPECT_TRUE(presets.IsCurrentPresetEdited());
                          });
    EXPECT_THAT(order, ::testing::ElementsAre("shown 2"));
    EXPECT_THAT(recorder.mParts, ::testing::ElementsAre(2u));
    EXPECT_TRUE(presets.IsCurrentPresetEdited());
    presets.RemoveListener(&recorder);
}

TEST(TutorialHighlightTest, DisplayedBoundsFollowTheGuiScale)
{
    TutorialHighlight highlight{{10, 20, 100, 40}, {}};
    RescaleHighlightBounds(highlight, 1.5f);
    EXPECT_EQ(highlight.displayed, juce::Rectangle<int>(15, 30, 150, 60));
    RescaleHighlightBounds(highlight, 0.5f);
    EXPECT_EQ(highlight.displayed, juce::Rectangle<int>(5, 10, 50, 20));
    EXPECT_EQ(highlight.design, juce::Rectangle<int>(10, 20, 100, 40));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
