#pragma once

// The fixture of the controller screen tests: a real hardware output manager
// whose front end records every parameter change and display message, small
// components that journal what they send and the signals they emit, and
// descriptions built from text as the controller's file.
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/Controllers/SysexButton.h"
#include "wrapperlib/src/Midi/Controllers/SysexScreen.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"
#include "wrapperlib/src/Midi/Controllers/SysexTabGroup.h"
#include "wrapperlib/src/Midi/Controllers/SysexUIBuilder.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3BrowseFiltersScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3BrowsePresetsScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Browser.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Format.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3MoreMenu.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3PlaylistView.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3ParamControlScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Popup.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Screen2L.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3SysexButton.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3SysexButtonControlled.h"

#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"
#include "error/CException.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/FilterControllers.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace Quenmar;
using namespace Quenmar::WrapperLib;

using Node = rapidxml::xml_node<>;

std::string Text(int value)
{
    return std::to_string(value);
}
std::string Text(const std::string& value)
{
    return value;
}

/// Records what a component sends and the named signals it emits.
struct Journal
{
    std::vector<std::string> mEntries;
    void Add(std::string entry) { mEntries.push_back(std::move(entry)); }
    std::vector<std::string> Take() { return std::exchange(mEntries, {}); }
};

/// A component whose content is its name and text, sent up the tree.
class TextComponent : public SysexComponent
{
public:
    TextComponent(std::string name, Journal& journal) : SysexComponent(std::move(name)), mJournal(journal) {}
    void SetOnRequest(bool on) { mDisplayOnRequest = on; }
    void Request() { mDisplayRequested = true; }
    bool HandleControllerEvent(const ControllerEvent& event) override
    {
        mJournal.Add(mName + " event " + std::to_string(static_cast<int>(event.mKind)));
        return mConsumes;
    }
    bool mConsumes = false;

protected:
    void DisplayImpl() override
    {
        mJournal.Add(mName + ":" + mText);
        SendToRoot(mName + ":" + mText);
    }
    Journal& mJournal;
};

/// A browser over six states that remembers the state and the refreshes asked of it.
class TestBrowser : public MidiControllerBrowser
{
public:
    TestBrowser(std::string name, OutputHWManager& manager, Journal& journal)
        : MidiControllerBrowser(std::move(name), manager), mJournal(journal)
    {
    }
    int64_t GetState() const override { return mState; }
    void SetState(int64_t state, bool fromHistory) override
    {
        const int64_t from = mState;
        mState = state;
        ChangeState(from, state, fromHistory);
    }
    int64_t GetStateCount() const override { return 6; }
    void RefreshController(bool force) override
    {
        mJournal.Add(std::string("refresh ") + (force ? "1" : "0"));
    }
    void OnStateEntered(int64_t to) override
    {
        if (mUpdateOnEnter)
            UpdateFromPreset(JuceQuenmarLib::PresetDataId());
        (void)to;
    }
    bool mUpdateOnEnter = false;

protected:
    void DisplayImpl() override { mJournal.Add("browser display"); }

private:
    int64_t mState = 0;
    Journal& mJournal;
};

/// A page that sends its text.
class TestPage : public SysexScreen
{
public:
    TestPage(std::string name, OutputHWManager& manager, Journal& journal)
        : SysexScreen(std::move(name), manager), mJournal(journal)
    {
    }
    void UpdateContent(bool display) override { mJournal.Add(mName + " update " + (display ? "1" : "0")); }
    bool HandleControllerEvent(const ControllerEvent& event) override
    {
        mJournal.Add(mName + " event " + std::to_string(static_cast<int>(event.mKind)));
        return false;
    }

protected:
    void DisplayImpl() override { SendToRoot(mText); }
    Journal& mJournal;
};

/// A button that shows its state.
class TestButton : public SysexButton
{
public:
    TestButton(std::string name, Journal& journal)
        : SysexButton(std::move(name), std::nullopt), mJournal(journal)
    {
    }

protected:
    void DisplayImpl() override { mJournal.Add(mName + (mToggled ? " lit" : " dark")); }
    Journal& mJournal;
};

class SysexScreensTest : public ::testing::Test
{
protected:
    SysexScreensTest()
    {
        HardwareFrontEnd frontEnd;
        frontEnd.mFindParam = [this](const std::string& name)
        {
            const auto found = mParamIds.find(name);
            return found != mParamIds.end() ? found->second : kNoParam;
        };
        frontEnd.mSetParam = [this](int32_t id, const ParamValue& value)
        {
            if (value.IsFloat())
            {
                mFloats.emplace_back(id, value.GetFloat());
                mValues[id] = value.GetFloat();
                return;
            }
            const uint8_t* bytes = nullptr;
            size_t length = 0;
            value.GetData(bytes, length);
            mDisplays.emplace_back(reinterpret_cast<const char*>(bytes), length);
        };
        frontEnd.mMaxDataLength = [this](int32_t) { return mDisplaySize; };
        frontEnd.mPresetManager = [this] { return mPresets.get(); };
        frontEnd.mBrowseFilter = [this](int32_t steps, float, bool relative)
        { mJournal.Add("browse filter " + std::to_string(steps) + (relative ? " relative" : "")); };
        frontEnd.mSetSplitPointShortcut = [this](bool held)
        { mJournal.Add(std::string("split point shortcut ") + (held ? "1" : "0")); };
        frontEnd.mToggleCurrentPresetLike = [this] { mJournal.Add("toggle like"); };
        frontEnd.mValidateFilter = [this](bool pressed)
        { mJournal.Add(std::string("validate filter ") + (pressed ? "1" : "0")); };
        frontEnd.mFindResource = [this](const std::string& relative)
        {
            const auto found = mResources.find(relative);
            return found != mResources.end() ? found->second : std::string();
        };
        frontEnd.mParamValue = [this](int32_t id) { return ParamValue(mValues[id]); };
        frontEnd.mPopupParam = [](int32_t id) -> std::optional<HardwareFrontEnd::PopupParam>
        {
            HardwareFrontEnd::PopupParam param;
            if (id == kModeParam)
                param.mValueTexts = {"Off", "On"};
            else if (id == kCutoffParam)
                param.mToDisplay = [](float v) { return v * 100.0f; }, param.mUnit = "%",
                param.mPrecision = 0;
            else
                return std::nullopt;
            return param;
        };
        frontEnd.mListenToParam = [this](int32_t id, IParamListener& listener)
        { mListeners[id] = &listener; };
        frontEnd.mDefaultValue = [](int32_t) { return 0.25f; };
        frontEnd.mApplyRelativeChange = [this](int32_t id, int32_t steps, float)
        { mValues[id] += 0.01f * static_cast<float>(steps); };
        mManager = std::make_unique<OutputHWManager>(std::move(frontEnd));
        mManager->SetCreatorRows([this](SysexShared& shared) { AddRows(shared); });
    }

    void AddRows(SysexShared& shared)
    {
        shared.AddCreator("text", [this](SysexShared&, const Node&, const std::string& title)
                          { return std::make_unique<TextComponent>(title, mJournal); });
        shared.AddCreator("browser", [this](SysexShared& builder, const Node&, const std::string& title)
                          { return std::make_unique<TestBrowser>(title, *builder.GetManager(), mJournal); });
        shared.AddCreator("page", [this](SysexShared& builder, const Node&, const std::string& title)
                          { return std::make_unique<TestPage>(title, *builder.GetManager(), mJournal); });
        shared.AddCreator("button",
                          [this](SysexShared& builder, const Node& element, const std::string& title)
                          {
                              auto button = std::make_unique<TestButton>(title, mJournal);
                              button->SetAttributes(element, builder);
                              return button;
                          });
        shared.AddCreator("nothing", [](SysexShared&, const Node&, const std::string&)
                          { return std::unique_ptr<SysexComponent>(); });
    }

    /// Builds the description as the controller's file; the answer of BuildSysexBrowser.
    bool Build(const std::string& components, const std::string& actions = "",
               const std::string& constants = "", const std::string& controller = "Keys")
    {
        const std::string text =
            "<rootnode>" + constants + "<syxcomponents>" + components + "</syxcomponents>" +
            (actions.empty() ? "" : "<actions>" + actions + "</actions>") + "</rootnode>";
        mResources["controllers/browser/" + controller + "-generated.xml"] = Write(controller + ".xml", text);
        return mManager->BuildSysexBrowser(controller, true);
    }
    template <class T> T& Get(const std::string& name)
    {
        SysexShared* shared = mManager->GetSysexShared();
        EXPECT_NE(shared, nullptr);
        auto* component = dynamic_cast<T*>(shared->FindComponent(name));
        EXPECT_NE(component, nullptr) << name;
        return *component;
    }
    TestBrowser& Browser() { return *dynamic_cast<TestBrowser*>(mManager->GetControllerBrowser()); }
    /// Records a named signal of a built object.
    template <class... Args> void Listen(const std::string& object, const std::string& signal)
    {
        auto* signals = mManager->GetSysexShared()->GetSignalsOf(object);
        JuceQuenmarLib::DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(signals->GetSignal(signal, entry)) << signal;
        auto* typed = boost::any_cast<boost::signals2::signal<void(Args...)>*>(entry.mValue);
        mConnections.emplace_back(typed->connect(
            [this, object, signal](Args... value)
            {
                std::string entryText = object + "." + signal;
                ((entryText += " " + Text(value)), ...);
                mJournal.Add(entryText);
            }));
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = (mFolder.Path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    Testing::TempFolder mFolder;
    Journal mJournal;
    static constexpr int32_t kCutoffParam = 20;
    static constexpr int32_t kModeParam = 21;
    std::map<std::string, int32_t> mParamIds{{OutputHWManager::kDisplayParam, 7},
                                             {OutputHWManager::kSendSoftConnectParam, 8},
                                             {"Cutoff", kCutoffParam},
                                             {"Mode", kModeParam}};
    std::map<int32_t, float> mValues;
    std::map<int32_t, IParamListener*> mListeners;
    std::vector<std::string> mDisplays;
    std::vector<std::pair<int32_t, float>> mFloats;
    size_t mDisplaySize = 256;
    std::map<std::string, std::string> mResources;
    /// None unless a test makes one.
    std::unique_ptr<JuceQuenmarLib::PresetManager> mPresets;
    std::unique_ptr<OutputHWManager> mManager;
    std::vector<boost::signals2::scoped_connection> mConnections;
};

using Entries = std::vector<std::string>;

} // namespace
