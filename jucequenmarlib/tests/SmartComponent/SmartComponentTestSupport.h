#pragma once

// Fixtures of the widget-base tests: a JUCE GUI session with the bundled
// fonts in a resource folder, a capture of the library's log, a recording
// listener and helpers that wire a component's signals and slots by name.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeUI/SmartComponent.h"
#include "MessagePump.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{

/// The whole screen as the X server shows it, captured again until `drawn`
/// holds for the picture or `limitMilliseconds` have passed: a loaded machine
/// may put a window on the screen later than any fixed wait. The last picture
/// is returned either way (kept under pictures/ as `file`), so the test's own
/// checks tell what is missing.
template <class Drawn>
juce::Image ScreenOnceDrawn(const std::string& file, Drawn drawn, int limitMilliseconds = 15000)
{
    constexpr int kCaptureWaitMs = 250;
    const std::filesystem::path path = JuceQuenmarLib::Testing::PictureFolder() / file;
    juce::Image screen;
    for (int waited = 0; waited < limitMilliseconds; waited += kCaptureWaitMs)
    {
        PumpMessages(kCaptureWaitMs);
        std::filesystem::remove(path);
        if (std::system(("import -window root " + path.string()).c_str()) != 0)
            continue;
        screen = juce::ImageFileFormat::loadFrom(juce::File(juce::String(path.string())));
        if (screen.isValid() && drawn(screen))
            break;
    }
    return screen;
}

/// Puts `window` on the desktop and waits until the process has the focus: a
/// JUCE menu shows only while its process has the focus, and the X server
/// gives it to a new window some time after it is mapped. True when it came.
inline bool ShowFocused(juce::Component& window, int styleFlags)
{
    window.addToDesktop(styleFlags);
    window.setVisible(true);
    window.toFront(true);
    return PumpMessagesUntil([] { return juce::Process::isForegroundProcess(); });
}

/// Tells the toolkit, as the window's peer does for the X server's pointer
/// motion, that the mouse is now at `point` of the window (on the desktop):
/// the components the mouse left and the one it entered get their exit and
/// enter events, and so do the mouse listeners registered on them. The
/// shared X pointer itself stays where it is.
inline void MoveMouseInWindow(juce::Component& window, juce::Point<float> point)
{
    juce::ComponentPeer* peer = window.getPeer();
    ASSERT_NE(peer, nullptr) << "the window is not on the desktop";
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, point, juce::ModifierKeys(),
                           juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
}

inline const char* kSmartLogConfiguration =
    "LogInRelease 1\ngui debug\ngui_event info\ninternal debug\ndescription debug\n";

/// A GUI session, a resource folder with DejaVu fonts and the log captured.
class SmartComponentTest : public JuceQuenmarLib::Testing::ResourceFolderTest
{
protected:
    SmartComponentTest()
    {
        const std::filesystem::path fonts = mResources / "fonts";
        std::filesystem::create_directories(fonts);
        for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
            std::filesystem::copy_file(std::filesystem::path(TARVEX_GENERATED_FONTS_DIR) / name,
                                       fonts / name);
    }

    static std::unique_ptr<SmartComponent> Make(const std::string& name, juce::Rectangle<int> bounds)
    {
        auto component = std::make_unique<SmartComponent>(name);
        component->setBounds(bounds);
        return component;
    }

    /// Makes a child, adds it to the parent's JUCE children and smart records.
    static SmartComponent& AddChild(SmartComponent& parent, const std::string& name,
                                    juce::Rectangle<int> bounds)
    {
        std::unique_ptr<SmartComponent> child = Make(name, bounds);
        parent.addAndMakeVisible(child.get());
        return *parent.AddSmartChild(std::move(child));
    }

    /// True when a logged message ends with the text (located messages
    /// start with their source place).
    bool LoggedEndingWith(const std::string& text) const
    {
        for (const std::string& message : mSmartLog.Messages())
            if (message.size() >= text.size() &&
                message.compare(message.size() - text.size(), text.size(), text) == 0)
                return true;
        return false;
    }

    Quenmar::Testing::SingletonLogCapture mSmartLog{kSmartLogConfiguration};
};

/// Records slot calls of any wired component as text lines.
class Recorder : public Signals, public Slots
{
public:
    Recorder()
    {
        RegisterSlot<>("Void", std::function<void()>([this] { mCalls.push_back("void"); }));
        RegisterSlot<int>("Int",
                          std::function<void(int)>([this](int v) { mCalls.push_back(std::to_string(v)); }));
        RegisterSlot<const std::string&>("Text", std::function<void(const std::string&)>(
                                                     [this](const std::string& t) { mCalls.push_back(t); }));
    }

    /// Connects a signal of the component to a slot of this recorder, each
    /// call recorded as the prefix followed by the argument.
    bool Listen(SmartComponent& component, const std::string& signal, const std::string& prefix)
    {
        SignalSlotEntry entry;
        if (!component.GetSignal(signal, entry))
            return false;
        const std::string slotName = "Record" + prefix + signal;
        switch (entry.mType)
        {
        case e_void_void:
            RegisterSlot<>(slotName, std::function<void()>([this, prefix] { mCalls.push_back(prefix); }));
            break;
        case e_void_int:
            RegisterSlot<int>(slotName,
                              std::function<void(int)>([this, prefix](int v)
                                                       { mCalls.push_back(prefix + std::to_string(v)); }));
            break;
        case e_void_string:
            RegisterSlot<const std::string&>(
                slotName, std::function<void(const std::string&)>([this, prefix](const std::string& t)
                                                                  { mCalls.push_back(prefix + t); }));
            break;
        default:
            return false;
        }
        return SignalConnector(component, *this).Connect(signal, slotName);
    }

    std::vector<std::string> mCalls;
};

/// Drives a component's slots by name from signals of every signature.
class Driver : public Signals
{
public:
    Driver()
    {
        RegisterSignal<>("Void", &mVoid);
        RegisterSignal<int>("Int", &mInt);
        RegisterSignal<double>("Double", &mDouble);
        RegisterSignal<const std::string&>("Text", &mText);
        RegisterSignal<const std::string&, int>("TextInt", &mTextInt);
        RegisterSignal<const std::string&, double>("TextDouble", &mTextDouble);
        RegisterSignal<const std::string&, const std::string&>("TextText", &mTextText);
    }

    boost::signals2::signal<void()> mVoid;
    boost::signals2::signal<void(int)> mInt;
    boost::signals2::signal<void(double)> mDouble;
    boost::signals2::signal<void(const std::string&)> mText;
    boost::signals2::signal<void(const std::string&, int)> mTextInt;
    boost::signals2::signal<void(const std::string&, double)> mTextDouble;
    boost::signals2::signal<void(const std::string&, const std::string&)> mTextText;
};

/// Records every notification it receives as a text line.
class RecordingListener : public ISmartComponentListener
{
public:
    explicit RecordingListener(std::string name = "Recorder_Listener")
        : ISmartComponentListener(std::move(name))
    {
    }

    void onSmartComponentClicked(SmartComponent* c, const juce::MouseEvent&) override { Note("clicked", c); }
    void onSmartComponentDoubleClicked(SmartComponent* c, const juce::MouseEvent&) override
    {
        Note("double", c);
    }
    void onSmartComponentMouseEnter(SmartComponent* c, const juce::MouseEvent&) override { Note("enter", c); }
    void onSmartComponentMouseExit(SmartComponent* c, const juce::MouseEvent&) override { Note("exit", c); }
    void onSmartComponentMouseDown(SmartComponent* c, const juce::MouseEvent&) override { Note("down", c); }
    void onSmartComponentMouseUp(SmartComponent* c, const juce::MouseEvent&) override { Note("up", c); }
    void onSmartComponentMouseDrag(SmartComponent* c, const juce::MouseEvent&) override { Note("drag", c); }
    void onSmartComponentFocusGained(SmartComponent* c) override { Note("focus", c); }
    void onSmartComponentReturnKey(SmartComponent* c) override { Note("return", c); }
    void onSmartComponentResized(SmartComponent* c) override { Note("resized", c); }
    void onSmartComponentMoved(SmartComponent* c) override { Note("moved", c); }
    bool onSmartComponentArrowKey(SmartComponent* c, bool up) override
    {
        Note(up ? "arrow-up" : "arrow-down", c);
        return mAnswer;
    }
    bool onSmartComponentEscapeKey(SmartComponent* c) override
    {
        Note("escape", c);
        return mAnswer;
    }
    bool canSmartComponentChangeVisibility(SmartComponent* c, bool visible) override
    {
        Note(visible ? "can-show" : "can-hide", c);
        return mAllowVisibility;
    }
    void onSmartComponentVisibilityChanged(SmartComponent* c, bool showing) override
    {
        Note(showing ? "showing" : "hidden", c);
    }
    void onSmartComponentDeleted(SmartComponent* c) override { Note("deleted", c); }

    void Note(const std::string& what, SmartComponent* component)
    {
        mEvents.push_back(what + ":" + component->getName().toStdString());
    }

    std::vector<std::string> mEvents;
    bool mAnswer = false;
    bool mAllowVisibility = true;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
