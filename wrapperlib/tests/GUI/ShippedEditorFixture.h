#pragma once

// The instrument's editor as a musician meets it: opened through the
// controller on the bundle's resources, embedded in a host window that
// covers the screen, driven by the pointer, a component at a time, and
// photographed through the X server (the panels draw through OpenGL).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include <boost/filesystem.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include "jucequenmarlib/tests/SmartComponent/MenuWindows.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetData.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "PresetBrowser/Views/PresetBrowserResultList.h"
#include "widgets/buttons/Button.h"
#include "wrapperlib/src/GUI/ControllerEditor.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/tests/GUI/GlyphReadings.h"
#include "wrapperlib/tests/GUI/RunLoopFrame.h"
#include "wrapperlib/tests/VST3/ControllerFixture.h"

namespace Quenmar::WrapperLib::Testing
{

/// Keys typed into a component as the window system's key events reach it
/// (before Xlib, whose KeyPress macro would hide JUCE's class).
inline void PressDownKeysThenReturn(juce::Component& component, int downs)
{
    for (int i = 0; i < downs; ++i)
        component.keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    component.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
}

/// Keys typed on the window: the window's peer hands each to the component
/// with the keyboard focus and on up through its parents until one uses it.
/// A text, then Return when asked. False without a window.
inline bool TypeOnWindow(juce::Component& inside, const std::string& text, bool thenReturn)
{
    juce::ComponentPeer* peer = inside.getPeer();
    if (peer == nullptr)
        return false;
    for (const char letter : text)
        peer->handleKeyPress(juce::KeyPress(letter, {}, static_cast<juce::juce_wchar>(letter)));
    if (thenReturn)
        peer->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
    return true;
}

/// The Down key pressed on the window, as TypeOnWindow. False without a window.
inline bool PressDownOnWindow(juce::Component& inside)
{
    juce::ComponentPeer* peer = inside.getPeer();
    if (peer == nullptr)
        return false;
    peer->handleKeyPress(juce::KeyPress(juce::KeyPress::downKey));
    return true;
}

/// The Delete key typed into a component, as the window system's key events reach it.
inline bool PressDeleteKey(juce::Component& component)
{
    return component.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey));
}

/// A key as the window system delivers it: to the component with the
/// keyboard focus, then up through its parents until one uses it.
inline bool PressKeyWhereFocused(int keyCode)
{
    const juce::KeyPress key(keyCode);
    for (juce::Component* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr;
         c = c->getParentComponent())
        if (c->keyPressed(key))
            return true;
    return false;
}

inline bool PressDownKeyWhereFocused()
{
    return PressKeyWhereFocused(juce::KeyPress::downKey);
}

inline bool PressUpKeyWhereFocused()
{
    return PressKeyWhereFocused(juce::KeyPress::upKey);
}

using ::Quenmar::JuceQuenmarLib::DeclarativeUI::Testing::MenuWindows;

/// In an open menu, the item at that position's submenu opened with the keys
/// and the item that many down keys below its first chosen.
inline void PressDownKeysThenSubmenuItem(juce::Component& menu, int downs, int itemDowns)
{
    for (int i = 0; i < downs; ++i)
        menu.keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    menu.keyPressed(juce::KeyPress(juce::KeyPress::rightKey));
    for (juce::Component* window : MenuWindows())
        if (window != &menu)
        {
            for (int i = 0; i < itemDowns; ++i)
                window->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
            window->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        }
}

/// In an open menu, the item at that position's submenu opened with the keys
/// and its first item chosen.
inline void PressDownKeysThenSubmenuFirst(juce::Component& menu, int downs)
{
    PressDownKeysThenSubmenuItem(menu, downs, 0);
}

/// In an open menu, the item at that position's submenu opened with the keys
/// and its last item chosen (the up key wraps round to it).
inline void PressDownKeysThenSubmenuLast(juce::Component& menu, int downs)
{
    for (int i = 0; i < downs; ++i)
        menu.keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    menu.keyPressed(juce::KeyPress(juce::KeyPress::rightKey));
    for (juce::Component* window : MenuWindows())
        if (window != &menu)
        {
            window->keyPressed(juce::KeyPress(juce::KeyPress::upKey));
            window->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        }
}

/// The position the down keys reach the top-level item with that text at
/// (they pass over separators and disabled items); 0 when absent.
inline int EnabledItemPosition(const juce::PopupMenu& menu, const std::string& text)
{
    int index = 0;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isSeparator || !item.isEnabled)
            continue;
        ++index;
        if (item.text.toStdString() == text)
            return index;
    }
    return 0;
}

/// Writes a factory patch of this instrument where its bank installs it, as an
/// installation holds it before the editor reads its tours and menus.
inline void InstallFactoryPatch(const std::string& name, const std::string& bank)
{
    JuceQuenmarLib::PresetData patch;
    patch.mId.mName = name;
    patch.mId.mPack = bank;
    patch.mId.mType = "Template";
    patch.mId.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
    patch.mId.mIsFactory = true;
    const boost::filesystem::path file = patch.mId.GetPresetFilePath(
        boost::filesystem::path(JuceQuenmarLib::GetPresetsFolder()) / "Tarvex3", true);
    boost::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(file, patch)) << file;
}

} // namespace Quenmar::WrapperLib::Testing

// Last, and so after every header of the tests that include this one: its
// macros (Bool, None, KeyPress...) would clash with the names above.
#include "wrapperlib/tests/GUI/HostWindowFocus.h"
#include "wrapperlib/tests/GUI/PanelPointer.h"

namespace Quenmar::WrapperLib::Testing
{

class ShippedEditorTest : public InitialisedController
{
protected:
    static constexpr int kFrameTries = 500;
    static constexpr int kWaitTries = 500;
    static constexpr int kSettleRounds = 10;
    static constexpr int kPictureFrames = 30;
    static constexpr int kTickMs = 10;
    /// The moves of a drag: enough for a drag to start past its threshold and cross rows.
    static constexpr int kDragSteps = 8;
    /// The menu's button in the toolbar.
    static constexpr const char* kMenuButton = "Toolbar_Settings_Button";
    /// The knob the tests turn to edit a preset.
    static constexpr const char* kCutoff = "Filter_Cutoff";

    static void SetUpTestSuite()
    {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    void SetUp() override
    {
        InitialisedController::SetUp();
        mDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(mDisplay, nullptr);
        const int screen = DefaultScreen(mDisplay);
        mScreenW = DisplayWidth(mDisplay, screen);
        mScreenH = DisplayHeight(mDisplay, screen);
        mParent =
            XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, static_cast<unsigned>(mScreenW),
                                static_cast<unsigned>(mScreenH), 0, 0, 0x202020);
        XMapWindow(mDisplay, mParent);
        XSync(mDisplay, False);
        ASSERT_NO_FATAL_FAILURE(Open());
        SweepRemovedPresets();
    }

    /// The tests of one program share its user folders: the rows of presets
    /// whose files an earlier test removed go as the editor opens, as a
    /// start's scan takes them, so that the lists hold only presets that load.
    void SweepRemovedPresets()
    {
        RunOnMessageThread(
            [&]
            {
                JuceQuenmarLib::PresetBrowserController& browser =
                    mController->GetPresetManager()->RequirePresetBrowserController();
                browser.WaitForPopulation();
                browser.DeleteMissingPresets();
                browser.RefreshPresetList(true, false);
            });
        Settle();
    }

    void TearDown() override
    {
        mPointer.reset();
        if (mView != nullptr)
        {
            mView->removed();
            mView->release();
        }
        InitialisedController::TearDown();
        if (mDisplay != nullptr)
        {
            XDestroyWindow(mDisplay, mParent);
            XCloseDisplay(mDisplay);
        }
    }

    /// Opens the editor on the shipped resources, at the zoom it picks for the screen.
    void Open()
    {
        Resources::GetInstance().AddNewResourcesPath(TARVEX_GENERATED_RESOURCES);
        Resources::GetInstance().AddNewResourcesPath(SourceResources());
        mView = mController->createView(Steinberg::Vst::ViewType::kEditor);
        ASSERT_NE(mView, nullptr);
        mBuilder = mController->GetEditor().FindSlotUIBuilder(0);
        ASSERT_NE(mBuilder, nullptr);
        EXPECT_EQ(mBuilder->GetLastError(), "");
        mView->setFrame(&mFrame);
        ASSERT_EQ(mView->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(mParent)),
                                  Steinberg::kPlatformTypeX11EmbedWindowID),
                  Steinberg::kResultOk);
        JucedViewComp& root = *mController->GetEditor().GetRootView();
        for (int tries = 0; tries < kFrameTries; ++tries)
        {
            int frames = 0;
            RunOnMessageThread([&] { frames = root.GetFramesDrawn(); });
            if (frames > 0)
                break;
            mFrame.FireTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs));
        }
        ASSERT_EQ(mView->getSize(&mSize), Steinberg::kResultTrue);
        mPointer = std::make_unique<PanelPointer>(root, mDisplay);
        // The keys a test presses go where a click put the focus only once
        // the window's own focus has arrived: heard later, it would take the
        // focus back to the window's component.
        ASSERT_NO_FATAL_FAILURE(GiveWindowFocusAsTheHost(mDisplay, mFrame, root));
    }

    void Settle()
    {
        for (int i = 0; i < kSettleRounds; ++i)
        {
            PluginMessageThread::WaitForPostedWork();
            mFrame.FireTimers();
        }
    }

    template <class T = JuceQuenmarLib::DeclarativeUI::SmartComponent> T* Find(const std::string& name)
    {
        T* found = nullptr;
        RunOnMessageThread([&] { found = dynamic_cast<T*>(mBuilder->FindComponentByName(name)); });
        return found;
    }

    bool Showing(const std::string& name)
    {
        bool shown = false;
        RunOnMessageThread(
            [&]
            {
                auto* component = mBuilder->FindComponentByName(name);
                shown = component != nullptr && component->isShowing();
            });
        return shown;
    }

    /// A click of the pointer at the middle of the named component (or at a point of it).
    void Click(const std::string& name, std::optional<juce::Point<int>> at = std::nullopt)
    {
        RunOnMessageThread(
            [&]
            {
                auto* target = mBuilder->FindComponentByName(name);
                ASSERT_NE(target, nullptr) << name;
                ASSERT_TRUE(target->isShowing()) << name;
                mPointer->ClickAt(*target, at.value_or(target->getLocalBounds().getCentre()));
            });
        Settle();
    }
    void Click(juce::Component& target)
    {
        RunOnMessageThread([&] { mPointer->ClickAt(target, target.getLocalBounds().getCentre()); });
        Settle();
    }

    /// A drag with the pointer: pressed at `from` of the component, moved in
    /// even steps to `to` (in the component's coordinates, which may lie
    /// outside it) with the message loop running between the moves, as a
    /// hand does, and released there. The X pointer stays at the press until
    /// the release: the server would report its moves with no button held.
    /// The path is taken in the root view's coordinates before the press: a
    /// drop (an early one included, when the server ends the drag) may
    /// rebuild and delete the dragged component.
    void Drag(juce::Component& target, juce::Point<int> from, juce::Point<int> to)
    {
        juce::Component* root = nullptr;
        RunOnMessageThread(
            [&]
            {
                root = mController->GetEditor().GetRootView();
                from = root->getLocalPoint(&target, from);
                to = root->getLocalPoint(&target, to);
                mPointer->MoveTo(*root, from);
                mPointer->MoveTo(*root, from, true);
            });
        Settle();
        for (int step = 1; step <= kDragSteps; ++step)
        {
            const juce::Point<int> at = from + (to - from) * step / kDragSteps;
            RunOnMessageThread([&] { mPointer->MoveTo(*root, at, true, false); });
            Settle();
        }
        RunOnMessageThread([&] { mPointer->MoveTo(*root, to, false); });
        Settle();
    }

    bool WaitFor(const std::function<bool()>& done)
    {
        for (int tries = 0; tries < kWaitTries; ++tries)
        {
            Settle();
            bool met = false;
            RunOnMessageThread([&] { met = done(); });
            if (met)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs));
        }
        return false;
    }

    /// The toolbar menu opened with a click on its button, then the item
    /// with that text chosen with the menu's keys, as a user does.
    void ChooseFromMenu(const std::string& text)
    {
        int position = 0;
        RunOnMessageThread(
            [&]
            {
                position = EnabledItemPosition(
                    mBuilder->GetToolbarComponents().GetToolbarPreset()->BuildMainMenu(), text);
            });
        ASSERT_GT(position, 0) << "the menu offers " << text;
        Click(kMenuButton);
        juce::Component* menu = nullptr;
        WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; });
        ASSERT_NE(menu, nullptr) << "the toolbar's menu shows";
        RunOnMessageThread([&] { PressDownKeysThenReturn(*menu, position); });
        Settle();
    }

    /// The open pop-up menu's window, the deepest when there are several; null when none shows.
    static juce::Component* OpenMenuWindow()
    {
        const std::vector<juce::Component*> windows = MenuWindows();
        return windows.empty() ? nullptr : windows.back();
    }

    /// Whether the named button shows its toggled (lit) state.
    bool Lit(const std::string& name)
    {
        bool lit = false;
        RunOnMessageThread(
            [&]
            {
                if (auto* button = dynamic_cast<JuceQuenmarLib::Button*>(mBuilder->FindComponentByName(name)))
                    lit = button->GetToggleState();
            });
        return lit;
    }
    /// The GUI built again where it shows, as a skin chosen from the toolbar's menu does.
    void Rebuild()
    {
        ASSERT_TRUE(mController->GetEditor().ReloadGUI());
        mBuilder = mController->GetEditor().FindSlotUIBuilder(0);
        ASSERT_NE(mBuilder, nullptr);
        mPointer = std::make_unique<PanelPointer>(*mController->GetEditor().GetRootView(), mDisplay);
        Settle();
    }

    /// The editor's part of the screen, once its next frames are drawn, into
    /// pictures/FILE under the working folder.
    juce::Image Picture(const std::string& file)
    {
        for (int i = 0; i < kPictureFrames; ++i)
        {
            Settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs));
        }
        std::filesystem::create_directories("pictures");
        const std::string shot = (std::filesystem::current_path() / "pictures" / file).string();
        const std::string command = "import -window root -crop " + std::to_string(mSize.getWidth()) + "x" +
                                    std::to_string(mSize.getHeight()) + "+0+0 " + shot;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return juce::ImageFileFormat::loadFrom(juce::File(juce::String(shot)));
    }

    /// Every text the named view draws, read through its tree (none when it is not found).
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

    /// The named component's bounds on the screen (the editor sits at its top left).
    juce::Rectangle<int> ScreenBounds(const std::string& name)
    {
        juce::Rectangle<int> bounds;
        RunOnMessageThread(
            [&]
            {
                if (auto* component = mBuilder->FindComponentByName(name))
                    bounds = component->getScreenBounds();
            });
        return bounds;
    }

    /// A preset file of the instrument in the factory or the user's folder,
    /// known to the browser's database and listed (this program's user
    /// folders hold no bank of their own); its path.
    std::filesystem::path WritePreset(const std::string& name, const std::string& bank, bool factory,
                                      const std::string& designer, const std::string& type = "Keys")
    {
        JuceQuenmarLib::PresetBrowserController& browser =
            mController->GetPresetManager()->RequirePresetBrowserController();
        const boost::filesystem::path root = browser.GetModel().GetPresetsFolder() / "Tarvex3";
        JuceQuenmarLib::PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = bank;
        preset.mId.mType = type;
        preset.mId.mSoundDesigner = designer;
        preset.mId.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
        preset.mId.mIsFactory = factory;
        const boost::filesystem::path file = preset.mId.GetPresetFilePath(root, factory);
        boost::filesystem::create_directories(file.parent_path());
        EXPECT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(file, preset)) << file;
        RunOnMessageThread(
            [&]
            {
                JuceQuenmarLib::PresetPathsAndStamps stamps;
                browser.FillPathsAndStamps(stamps, JuceQuenmarLib::PresetBrowserController::kAllInstruments);
                browser.processPresetsFiles(root.generic_string(), true, stamps, "", false);
                browser.RefreshPresetList(true, false);
            });
        Settle();
        return file.string();
    }

    /// The filter's cutoff knob turned to `value`, as the musician's edit of the loaded preset.
    void TurnCutoff(float value)
    {
        const std::optional<uint32_t> id = GetParamIdFromName(mController->GetSlotInstrument(0), kCutoff);
        ASSERT_TRUE(id.has_value());
        RunOnMessageThread(
            [&] {
                mController->SetParamValue(OriginCode(ChangeOrigin::kFirstRegistered), *id,
                                           ParamValue(value));
            });
    }

    /// The file's cutoff, when it reads as a preset.
    static std::optional<float> CutoffIn(const std::filesystem::path& file)
    {
        JuceQuenmarLib::PresetData read;
        if (!std::filesystem::exists(file) ||
            !JuceQuenmarLib::PresetData::ReadPresetFile(boost::filesystem::path(file.string()), read,
                                                        JuceQuenmarLib::PresetData::eReadDefault))
            return std::nullopt;
        return read.mParams[kCutoff];
    }

    /// The name the main toolbar shows, with its edited mark.
    std::string ToolbarName()
    {
        std::string name;
        RunOnMessageThread(
            [&] { name = mBuilder->GetToolbarComponents().GetToolbarPreset()->GetShownPresetName(); });
        return name;
    }

    /// A click on the browser result list's row of the named preset.
    void ClickResultRow(const std::string& name)
    {
        auto* results = Find<JuceQuenmarLib::PresetBrowserResultList>("PRL Body");
        ASSERT_NE(results, nullptr);
        juce::Rectangle<int> bounds;
        RunOnMessageThread(
            [&]
            {
                const auto& rows = results->GetRows();
                for (std::size_t row = 0; row < rows.size(); ++row)
                    if (rows[row].mName == name)
                        bounds = results->GetRowBounds(static_cast<int>(row));
            });
        ASSERT_FALSE(bounds.isEmpty()) << name << " is listed";
        Click("PRL Body", bounds.getCentre());
    }

    /// The area lies whole on the editor's part of the screen.
    void ExpectInsideEditor(juce::Rectangle<int> area, const std::string& what = "")
    {
        const juce::Rectangle<int> editor(0, 0, mSize.getWidth(), mSize.getHeight());
        EXPECT_FALSE(area.isEmpty()) << what;
        EXPECT_TRUE(editor.contains(area))
            << what << " at " << area.toString() << " in " << editor.toString();
    }

    /// The pixels of the area whose colour passes the test.
    static int Count(const juce::Image& image, juce::Rectangle<int> area,
                     const std::function<bool(juce::Colour)>& match)
    {
        int n = 0;
        const juce::Rectangle<int> inside = area.getIntersection(image.getBounds());
        for (int y = inside.getY(); y < inside.getBottom(); ++y)
            for (int x = inside.getX(); x < inside.getRight(); ++x)
                n += match(image.getPixelAt(x, y)) ? 1 : 0;
        return n;
    }

    Display* mDisplay = nullptr;
    ::Window mParent = 0;
    int mScreenW = 0;
    int mScreenH = 0;
    RunLoopFrame mFrame;
    Steinberg::IPlugView* mView = nullptr;
    JucedUIBuilder* mBuilder = nullptr;
    Steinberg::ViewRect mSize;
    std::unique_ptr<PanelPointer> mPointer;
};

} // namespace Quenmar::WrapperLib::Testing
