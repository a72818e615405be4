#pragma once

// The browser views' window fixture: a browser controller over the fixture's
// preset files and a preset manager, the views built from a GUI description
// into a real window, and clicks sent through the window's peer (the X
// pointer follows them). The views go before the manager they listen to.
#include "../SmartComponent/MenuWindows.h"
#include "../SmartComponent/ServerPointer.h"
#include "../Buttons/ButtonTestSupport.h"
#include "BrowserControllerFixture.h"
#include "Preset/PresetManager.h"
#include "widgets/panels/MessagePopup.h"

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace Quenmar::JuceQuenmarLib::Testing
{

class BrowserWindowFixture : public ButtonFixture
{
protected:
    ~BrowserWindowFixture() override
    {
        // A case that stopped mid-drag leaves no button held for the next.
        ::Quenmar::JuceQuenmarLib::Testing::HoldServerButton(false);
        juce::PopupMenu::dismissAllActiveMenus();
        DeclarativeUI::Testing::PumpMessages(50);
        mRoot->DeleteAllSmartChildren();
        mWindow.reset();
        mDesktop.removeFromDesktop();
        mManager.SetPresetDatabase(nullptr);
        mManager.SetPresetBrowserController(nullptr);
    }

    std::shared_ptr<PresetBrowserController> MakeController()
    {
        return std::make_shared<PresetBrowserController>(mFile.Path(), &mManager,
                                                         std::vector<std::string>{"Tarvex3"});
    }

    /// Writes the fixture's preset files (and `extraPresets`), fills the
    /// database and gives the preset manager the controller. With
    /// `otherThread` the controller is made and filled there: the message
    /// thread is then not its maker.
    void FillBrowser(bool otherThread = false,
                     const std::vector<PresetDatabaseTest::FixturePreset>& extraPresets = {})
    {
        const auto fill = [this, &extraPresets]
        {
            if (mController == nullptr)
                mController = MakeController();
            for (const auto* presets : {&PresetDatabaseTest::kPresets, &extraPresets})
                for (const PresetDatabaseTest::FixturePreset& entry : *presets)
                    PresetDatabaseTest::WriteFixturePreset(mController->GetModel().GetPresetsFolder(), entry);
            mController->Init(false);
        };
        if (otherThread)
        {
            mController.reset();
            std::thread maker(fill);
            maker.join();
        }
        else
            fill();
        mManager.SetPresetBrowserController(mController);
        mRegistry.SetPresetManager(&mManager);
    }

    /// Builds the description into the window, lets `finish` complete its
    /// widgets (their passes after the whole GUI is built), hides the
    /// message pop-up when there is one, and shows the window.
    void ShowWindow(const std::string& description, int width, int height,
                    const std::function<void()>& finish = {}, int settleMs = 200)
    {
        mWindow = mBuilder.BuildComponentTree(Parse(description), "window", width, height);
        mWindow->SetBackgroundColour(juce::Colour(0xFF181818u));
        if (finish)
            finish();
        if (auto* message = dynamic_cast<MessagePopup*>(mWindow->FindChild("MessagePopup", true)))
            message->Hide();
        mDesktop.setBounds(30, 20, width, height);
        mDesktop.addAndMakeVisible(mWindow.get());
        DeclarativeUI::Testing::ShowFocused(mDesktop, juce::ComponentPeer::windowIsTemporary);
        DeclarativeUI::Testing::PumpMessages(settleMs);
    }

    template <class Widget> Widget& Find(const std::string& name)
    {
        auto* widget = dynamic_cast<Widget*>(mWindow->FindChild(name, true));
        if (widget == nullptr)
            throw std::runtime_error("no " + name);
        return *widget;
    }
    MessagePopup& Message() { return Find<MessagePopup>("MessagePopup"); }

    void SendMouse(juce::Point<float> position, juce::ModifierKeys mods)
    {
        ::Quenmar::JuceQuenmarLib::Testing::SendPeerMouse(mDesktop, position, mods, mTime += 50);
    }

    /// A press and release at the point of the component, its centre by default.
    void Click(juce::Component& component, std::optional<juce::Point<int>> at = std::nullopt)
    {
        const juce::Point<float> point =
            mWindow->getLocalPoint(&component, at.value_or(component.getLocalBounds().getCentre())).toFloat();
        SendMouse(point, {});
        SendMouse(point, juce::ModifierKeys::leftButtonModifier);
        SendMouse(point, {});
        mTime += 1000;
        DeclarativeUI::Testing::PumpMessages(30);
    }

    /// The pointer goes where no widget reacts to it.
    void ParkPointer()
    {
        SendMouse({static_cast<float>(mWindow->getWidth() - 1), static_cast<float>(mWindow->getHeight() - 1)},
                  {});
    }

    static juce::Component* ShownMenuWindow() { return DeclarativeUI::Testing::ShownMenuWindow(); }
    static bool IsMenuShown() { return ShownMenuWindow() != nullptr; }

    void Snapshot(const std::string& file)
    {
        SavePng(mDesktop.createComponentSnapshot(mDesktop.getLocalBounds()), file);
    }

    PresetDatabaseTest::TempDatabase mFile;
    PresetManager mManager;
    std::shared_ptr<PresetBrowserController> mController = MakeController();
    juce::Component mDesktop;
    std::unique_ptr<DeclarativeUI::SmartComponent> mWindow;
    std::int64_t mTime = 1000;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
