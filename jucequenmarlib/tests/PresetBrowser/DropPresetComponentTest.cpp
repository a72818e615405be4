// The preset drop target built from a GUI description: which drags it
// takes, the signals of a drag and a drop, the drag-only variant, the
// switch that disables it and the fading flash.

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "DeclarativeUI/Layout/DropComponentMouseGroup.h"
#include "PresetBrowser/Views/DropPresetComponent.h"
#include "UserPresets/IPresetDragSource.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

const char* const kDescription = R"(<components>
  <droppresetcomponent title="Target" x="10" y="10" w="120" h="60" slot="2" fg_drag_color="0x80FF8000"
      bg-color="0xFF303038"/>
  <droppresetcomponent title="Watcher" x="150" y="10" w="120" h="60" drag_only="0" bg-color="0xFF303038"/>
  <droppresetcomponent title="Plain" x="10" y="80" w="120" h="60"/>
  <dropcomponentmousegroup title="Outer Zone" x="0" y="150" w="300" h="90">
    <dropcomponentmousegroup title="Inner Zone" x="10" y="10" w="280" h="70">
      <droppresetcomponent title="Nested" x="10" y="5" w="120" h="60" fg_drag_color="0x80FF8000"/>
    </dropcomponentmousegroup>
  </dropcomponentmousegroup>
</components>)";

/// A list that drags `count` presets, the first of them from `path`.
class FakeSource : public juce::Component, public IPresetDragSource
{
public:
    FakeSource(int count, std::string path) : mCount(count), mPath(std::move(path)) {}
    std::string GetFirstDraggedPresetPath() const override { return mPath; }
    std::vector<DraggedPreset> GetDraggedPresets() const override { return {}; }
    int GetDraggedPresetCount() const override { return mCount; }

private:
    int mCount;
    std::string mPath;
};

template <class... Args>
boost::signals2::signal<void(Args...)>& SignalOf(DeclarativeUI::SmartComponent& widget,
                                                 const std::string& name)
{
    DeclarativeUI::SignalSlotEntry entry;
    if (!widget.GetSignal(name, entry))
        throw std::runtime_error("no signal " + name);
    return *boost::any_cast<boost::signals2::signal<void(Args...)>*>(entry.mValue);
}

class DropPresetComponentTest : public ButtonFixture
{
protected:
    DropPresetComponentTest()
    {
        mWindow = mBuilder.BuildComponentTree(Parse(kDescription), "window", 300, 250);
        for (const char* name : {"Target", "Watcher"})
        {
            DropPresetComponent& target = Target(name);
            SignalOf<>(target, "DragEnter")
                .connect([this, name] { mEvents.push_back(std::string(name) + " enter"); });
            SignalOf<>(target, "DragExit")
                .connect([this, name] { mEvents.push_back(std::string(name) + " exit"); });
            SignalOf<int>(target, "DragIsOver")
                .connect([this, name](int over)
                         { mEvents.push_back(std::string(name) + " over " + std::to_string(over)); });
            SignalOf<int>(target, "DragEnteredOnDragOnly")
                .connect([this, name](int v)
                         { mEvents.push_back(std::string(name) + " drag-only " + std::to_string(v)); });
            SignalOf<const std::string&, int>(target, "SlotToLoad")
                .connect(
                    [this, name](const std::string& path, int slot)
                    { mEvents.push_back(std::string(name) + " load " + path + " " + std::to_string(slot)); });
        }
    }

    DropPresetComponent& Target(const std::string& name)
    {
        auto* target = dynamic_cast<DropPresetComponent*>(mWindow->FindChild(name, true));
        if (target == nullptr)
            throw std::runtime_error("no " + name);
        return *target;
    }
    static juce::DragAndDropTarget::SourceDetails From(juce::Component& source)
    {
        return {"ROW_PRESET_DRAG", &source, {5, 5}};
    }
    /// Enter, then drop or leave.
    std::vector<std::string> Drag(const std::string& name, juce::Component& source, bool drop)
    {
        mEvents.clear();
        DropPresetComponent& target = Target(name);
        const auto details = From(source);
        if (!target.isInterestedInDragSource(details))
            return mEvents;
        target.itemDragEnter(details);
        if (drop)
            target.itemDropped(details);
        else
            target.itemDragExit(details);
        return mEvents;
    }

    // Before the window: its widgets' listeners fill it until they go.
    std::vector<std::string> mEvents;
    std::unique_ptr<DeclarativeUI::SmartComponent> mWindow;
};

TEST_F(DropPresetComponentTest, OnePresetDroppedIsLoadedIntoTheSlotAndOtherDragsAreIgnored)
{
    FakeSource one(1, "/presets/Amber Bass");
    FakeSource two(2, "/presets/Amber Bass");
    FakeSource nothing(1, "");
    juce::Component stranger;
    using Events = std::vector<std::string>;
    struct Case
    {
        const char* mLabel;
        const char* mTarget;
        juce::Component* mSource;
        bool mDrop;
        Events mEvents;
    };
    const Case cases[] = {
        {"one preset dropped",
         "Target",
         &one,
         true,
         {"Target enter", "Target over 1", "Target load /presets/Amber Bass 2"}},
        {"one preset passing",
         "Target",
         &one,
         false,
         {"Target enter", "Target over 1", "Target exit", "Target over 0"}},
        {"two presets", "Target", &two, true, {}},
        {"not a preset list", "Target", &stranger, true, {}},
        {"no path", "Target", &nothing, true, {"Target enter", "Target over 1"}},
        {"two presets over drag-only",
         "Watcher",
         &two,
         false,
         {"Watcher enter", "Watcher over 1", "Watcher drag-only 1", "Watcher exit", "Watcher over 0"}},
        {"dropped on drag-only",
         "Watcher",
         &one,
         true,
         {"Watcher enter", "Watcher over 1", "Watcher drag-only 1"}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(Drag(each.mTarget, *each.mSource, each.mDrop), each.mEvents) << each.mLabel;
    EXPECT_EQ(Target("Plain").GetSlotIndex(), 0) << "no slot attribute";
    EXPECT_TRUE(Target("Watcher").IsDragOnly()) << "drag_only counts whatever its value";
    EXPECT_FALSE(Target("Target").IsDragOnly());
}

// The part number is read as the builder reads every number of a description:
// an expression over the GUI's constants, truncated toward zero.
TEST_F(DropPresetComponentTest, TheSlotIsAnExpressionOverTheGuiConstants)
{
    mRegistry.SetDoubleConstant("PART", 4.0);
    const std::pair<const char*, int> cases[] = {
        {"3", 3}, {"PART", 4}, {"PART + 1", 5}, {"7/2", 3}, {"1+1", 2},
    };
    for (const auto& [text, slot] : cases)
        EXPECT_EQ(
            Build<DropPresetComponent>(
                std::string(R"(<droppresetcomponent x="0" y="0" w="20" h="20" slot=")") + text + R"("/>)")
                .GetSlotIndex(),
            slot)
            << text;
    EXPECT_FALSE(BuildError(R"(<droppresetcomponent x="0" y="0" w="20" h="20" slot="two"/>)").empty())
        << "a slot that is no number is refused";
}

TEST_F(DropPresetComponentTest, TheOverlayFollowsTheDragAndTheSwitchTurnsTheTargetOff)
{
    DropPresetComponent& target = Target("Target");
    FakeSource one(1, "/presets/Amber Bass");
    target.itemDragEnter(From(one));
    EXPECT_EQ(target.GetOverlayColour(), juce::Colour(0x80FF8000u));
    const juce::Image shot = mWindow->createComponentSnapshot(mWindow->getLocalBounds());
    SavePng(shot, "drop_target_drag_over.png");
    const juce::Rectangle<int> bounds = target.getBoundsInParent();
    EXPECT_NE(shot.getPixelAt(bounds.getCentreX(), bounds.getCentreY()), juce::Colour(0xFF303038u))
        << "the drag colour lies over the target";
    target.itemDragExit(From(one));
    EXPECT_EQ(target.GetOverlayColour(), juce::Colour(0xFF303038u)) << "back to its own colour";

    for (const auto& [value, enabled] :
         std::vector<std::pair<int, bool>>{{1, false}, {0, true}, {5, false}, {-1, true}})
    {
        DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(target.GetSlot("DisableDropPreset", slot));
        (*boost::any_cast<std::function<void(int)>>(&slot.mValue))(value);
        EXPECT_EQ(target.IsDropEnabled(), enabled) << value;
        EXPECT_EQ(Drag("Target", one, true).empty(), !enabled) << value;
    }
}

// The target takes the drag from the drop groups around it, so they hear
// of it from the target: every enclosing group, whatever the depth.
TEST_F(DropPresetComponentTest, TheGroupsAroundTheTargetHearOfADragOverIt)
{
    DropPresetComponent& nested = Target("Nested");
    std::vector<std::string> heard;
    for (const char* name : {"Outer Zone", "Inner Zone"})
    {
        auto* group = dynamic_cast<DeclarativeUI::DropComponentMouseGroup*>(mWindow->FindChild(name, true));
        ASSERT_NE(group, nullptr) << name;
        ASSERT_TRUE(group->CreateSignal(DeclarativeUI::DropComponentMouseGroup::kOverSignal));
        SignalOf<int>(*group, DeclarativeUI::DropComponentMouseGroup::kOverSignal)
            .connect([&heard, name](int over)
                     { heard.push_back(std::string(name) + " " + std::to_string(over)); });
    }
    FakeSource one(1, "/presets/Amber Bass");
    FakeSource two(2, "/presets/Amber Bass");
    juce::Component stranger;
    struct Case
    {
        const char* mLabel;
        juce::Component* mSource;
        std::vector<std::string> mEntered;
        std::vector<std::string> mLeft;
    };
    const Case cases[] = {
        {"one preset", &one, {"Inner Zone 1", "Outer Zone 1"}, {"Inner Zone 0", "Outer Zone 0"}},
        {"two presets", &two, {}, {}},
        {"not a preset list", &stranger, {}, {}},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mLabel);
        heard.clear();
        nested.itemDragEnter(From(*each.mSource));
        EXPECT_EQ(heard, each.mEntered);
        heard.clear();
        nested.itemDragExit(From(*each.mSource));
        EXPECT_EQ(heard, each.mLeft);
    }
}

TEST_F(DropPresetComponentTest, AFlashShowsTheDragColourAndFadesInTenSteps)
{
    const juce::Colour drag(0x80FF8000u);
    EXPECT_EQ(DropPresetComponent::FlashColour(drag, 10).getAlpha(), 0x80);
    EXPECT_EQ(DropPresetComponent::FlashColour(drag, 5).getAlpha(), 64);
    EXPECT_EQ(DropPresetComponent::FlashColour(drag, 0).getAlpha(), 0);
    EXPECT_EQ(DropPresetComponent::FlashColour(juce::Colour(0xFF00FF00u), 10).getAlpha(), 255);

    DropPresetComponent& target = Target("Target");
    target.StartFlash();
    std::vector<int> alphas;
    for (int step = 0; step <= DropPresetComponent::kFlashSteps + 1; ++step)
    {
        target.timerCallback();
        alphas.push_back(target.GetOverlayColour().getAlpha());
    }
    const std::vector<int> expected = {128, 115, 102, 90, 77, 64, 51, 38, 26, 13, 0, 0};
    EXPECT_EQ(alphas, expected) << "full, then down to nothing, then no further step";

    // Neither a drag-only target nor a disabled one flashes.
    DropPresetComponent& watcher = Target("Watcher");
    watcher.StartFlash();
    EXPECT_FALSE(watcher.IsFlashing());
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(target.GetSlot("DisableDropPreset", slot));
    (*boost::any_cast<std::function<void(int)>>(&slot.mValue))(1);
    target.StartFlash();
    EXPECT_FALSE(target.IsFlashing());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
