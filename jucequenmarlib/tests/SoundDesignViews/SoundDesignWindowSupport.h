#pragma once

// The sound-design window on a temporary pack: the controller fixture's
// presets and database, the window on the desktop, synthetic mouse clicks
// through its peer and pictures of it for a person to look at.
#include "../Preset/QuietPresetHost.h"
#include "../SmartComponent/ServerPointer.h"
#include "../SoundDesign/SoundDesignTestSupport.h"

#include "PresetBrowser/SoundDesign/Views/BottomInfoBar.h"
#include "PresetBrowser/SoundDesign/Views/SoundDesignerWindow.h"
#include "PresetBrowser/SoundDesign/Views/Tab.h"
#include "PresetBrowser/SoundDesign/Views/TabExport.h"
#include "PresetBrowser/SoundDesign/Views/TabPresetValidator.h"
#include "PresetBrowser/SoundDesign/Views/TabUtils.h"
#include "PresetBrowser/SoundDesign/Views/ToolbarSoundDesigner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "stlutils/PathUtils.h"

#include <filesystem>
#include <type_traits>
#include <map>

namespace SoundDesignTest
{

/// A small pack for the pages' tests.
inline std::vector<PackPreset> FaultyPackForRows()
{
    return {PackPreset{"Deep Space", "Lower Pad"}};
}

/// The front end's per-slot text settings, kept in memory.
class SettingsHost : public Quenmar::JuceQuenmarLib::Testing::QuietPresetHost
{
public:
    bool IsRestoringState() const override { return false; }
    void BeforePresetLoad(int part) override { (void)part; }
    void AfterPresetLoad() override {}
    void CancelPresetLoad() override {}
    void OnPresetValuesApplied() override {}
    bool GetSlotTextSetting(const std::string& key, std::string& out, unsigned slot) const override
    {
        const auto found = mTexts.find({slot, key});
        if (found == mTexts.end())
            return false;
        out = found->second;
        return true;
    }
    void SetSlotTextSetting(const std::string& key, const std::string& value, unsigned slot) override
    {
        mTexts[{slot, key}] = value;
    }

private:
    std::map<std::pair<unsigned, std::string>, std::string> mTexts;
};

class SoundDesignWindowFixture : public SoundDesignFixture
{
protected:
    static constexpr int kAreaWidth = 1280;
    static constexpr int kAreaHeight = 800;

    SoundDesignWindowFixture() { mManager.SetHost(&mHost); }
    ~SoundDesignWindowFixture() override
    {
        // The views and their controller go before the database they read.
        mWindow.reset();
        mManager.SetHost(nullptr);
    }

    /// Fills the pack and opens the window on it, as the preset toolbar does.
    void Open(const std::vector<PackPreset>& presets)
    {
        if (!presets.empty() || mBrowser == nullptr)
            Fill(presets);
        // The window makes its own controller.
        mController.reset();
        OpenWindow();
    }

    void OpenWindow()
    {
        mWindow = std::make_unique<SoundDesignerWindow>(&mManager, true, static_cast<float>(kAreaWidth),
                                                        static_cast<float>(kAreaHeight));
        mWindow->BuildContent();
        mWindow->setBounds(SoundDesignerWindow::BoundsForArea(kAreaWidth, kAreaHeight));
        mWindow->setUsingNativeTitleBar(true);
        mWindow->setVisible(true);
        mWindow->toFront(true);
        // A menu opens only while the process has the focus, which the X server gives late.
        PumpUntil([] { return juce::Process::isForegroundProcess(); }, 5000);
        PumpFor(100);
        ParkPointer();
    }

    static void PumpFor(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        PumpUntil([end] { return std::chrono::steady_clock::now() >= end; }, milliseconds + 1000);
    }

    SoundDesignerModeController& Controller() { return *mWindow->GetController(); }
    BottomInfoBar& Bar() { return *mWindow->GetBottomBar(); }
    ToolbarSoundDesigner& Toolbar() { return *mWindow->GetToolbar(); }
    Tab& Pages() { return *mWindow->GetTab(); }
    TabPresetValidator& Validator()
    {
        return dynamic_cast<TabPresetValidator&>(*Pages().getTabContentComponent(0));
    }
    TabUtils& Utils() { return dynamic_cast<TabUtils&>(*Pages().getTabContentComponent(1)); }

    /// The first child of that kind (and, when given, that text) the widget shows; null when none.
    template <class Child> static Child* ChildOf(juce::Component& parent, const juce::String& text = {})
    {
        for (juce::Component* each : parent.getChildren())
            if (auto* child = dynamic_cast<Child*>(each))
            {
                if constexpr (std::is_base_of_v<juce::Button, Child>)
                {
                    if (text.isNotEmpty() && child->getButtonText() != text)
                        continue;
                }
                else if constexpr (std::is_base_of_v<juce::GroupComponent, Child>)
                {
                    if (text.isNotEmpty() && child->getText() != text)
                        continue;
                }
                return child;
            }
        return nullptr;
    }
    /// The page's "Errors " and "Warnings " areas.
    juce::GroupComponent& ErrorsBox() { return *ChildOf<juce::GroupComponent>(Validator(), "Errors "); }
    juce::GroupComponent& WarningsBox() { return *ChildOf<juce::GroupComponent>(Validator(), "Warnings "); }
    static juce::TextButton* FixAllOf(GroupPresetToValidate& group)
    {
        return ChildOf<juce::TextButton>(group, "Fix All");
    }
    static juce::Label& HeaderOf(GroupPresetToValidate& group) { return *ChildOf<juce::Label>(group); }
    static juce::TextButton* FixOf(LinePresetToValidate& line)
    {
        return ChildOf<juce::TextButton>(line, "Fix");
    }
    static CustomLabelListener& LabelOf(LinePresetToValidate& line)
    {
        return *ChildOf<CustomLabelListener>(line);
    }
    TabExport& Export() { return dynamic_cast<TabExport&>(*Pages().getTabContentComponent(2)); }

    void SendMouse(juce::Point<float> position, juce::ModifierKeys mods, int clicks = 1)
    {
        (void)clicks;
        ::Quenmar::JuceQuenmarLib::Testing::SendPeerMouse(*mWindow, position, mods, mTime += 400);
    }

    /// A left click in the middle of the component, the pointer then parked off the widgets.
    void ClickOn(juce::Component& component)
    {
        ASSERT_TRUE(component.isShowing());
        const juce::Point<float> centre =
            mWindow->getLocalPoint(&component, component.getLocalBounds().getCentre()).toFloat();
        SendMouse(centre, {});
        SendMouse(centre, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
        SendMouse(centre, {});
        PumpFor(30);
        ParkPointer();
    }

    void ParkPointer()
    {
        if (mWindow != nullptr && mWindow->getPeer() != nullptr)
            SendMouse({2.0f, 2.0f}, {});
    }

    /// Pumps until the information bar has acknowledged the running task.
    bool WaitForTaskEnd()
    {
        return PumpUntil(
            [this] { return Controller().GetTaskState() == SoundDesignerModeController::eTaskIdle; }, 20000);
    }

    void Picture(const std::string& name)
    {
        PumpFor(50);
        const juce::Image image = mWindow->createComponentSnapshot(mWindow->getLocalBounds());
        const std::filesystem::path folder = std::filesystem::current_path() / "pictures";
        std::filesystem::create_directories(folder);
        juce::File file(juce::String((folder / name).string()));
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(image, out);
    }

    SettingsHost mHost;
    std::unique_ptr<SoundDesignerWindow> mWindow;
    std::int64_t mTime = 1000;
};

} // namespace SoundDesignTest
