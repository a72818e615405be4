#pragma once

// Fixture of the panel tests: a GUI description built by the real node
// builder into a window under Xvfb, with a parameter model, the log
// captured, and synthetic mouse and key events.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "Editor/Tags/ComposedTags.h"
#include "../WidgetsText/ModelParameters.h"
#include "error/CException.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "DeclarativeCore/SShared.h"
#include "graphics/AFont.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::Testing::PumpMessages;
using DeclarativeUI::Testing::PumpMessagesUntil;

/// One build of a description: its registry, node builder and root window.
struct BuiltGui
{
    explicit BuiltGui(ModelGenerator& model) { mRegistry.SetParamControllerGenerator(&model); }
    ~BuiltGui()
    {
        mBuilder.reset();
        mRoot.reset();
    }

    /// Builds the components (and the actions, when given) into a root of that size on the desktop.
    void Build(const std::string& components, const std::string& actions = {}, int width = 400,
               int height = 300)
    {
        mRoot = mBuilder->BuildComponentTree(Parse(components), "root", width, height);
        mRoot->SetBackgroundColour(juce::Colour(0xFF202428));
        if (!actions.empty())
            mBuilder->BuildActionsNode(Parse(actions));
        mRoot->setTopLeftPosition(40, 40);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        PumpMessages(100);
    }

    /// Runs what the GUI builder runs once the whole GUI is built.
    void FinishBuild()
    {
        for (const auto& entry : mRegistry.GetComponents())
            if (auto* component = dynamic_cast<SmartComponent*>(entry.second))
                component->InitAfterAllGUILoaded();
        mBuilder->NotifyActionsAllGuiLoaded();
        mBuilder->BuildAccessibilityLayers();
    }

    rapidxml::xml_node<>& Parse(const std::string& text)
    {
        mTexts.push_back(std::make_unique<std::vector<char>>(text.begin(), text.end()));
        mTexts.back()->push_back('\0');
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        return *mDocuments.back()->first_node();
    }

    template <class T> T& Find(const std::string& name)
    {
        SmartComponent* found = mRoot->FindChild(name, true);
        if (found == nullptr)
            throw std::runtime_error("no component " + name);
        return dynamic_cast<T&>(*found);
    }

    std::vector<std::unique_ptr<std::vector<char>>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<>>> mDocuments;
    DeclarativeUI::SShared mRegistry;
    std::unique_ptr<DeclarativeUI::NodeBuilder> mBuilder =
        std::make_unique<DeclarativeUI::NodeBuilder>(mRegistry, DeclarativeUI::ComposedTagTable());
    std::unique_ptr<SmartComponent> mRoot;
};

class PanelsTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    ~PanelsTest() override { AFont::Destroy(); }

    /// The CException text of a build; empty when it builds.
    std::string BuildError(const std::string& components, const std::string& actions = {})
    {
        BuiltGui gui(mModel);
        try
        {
            gui.Build(components, actions);
            gui.FinishBuild();
        }
        catch (const CException& error)
        {
            return error.what();
        }
        return {};
    }

    static juce::MouseEvent MouseEvent(juce::Component& component, juce::Point<int> at, juce::Point<int> down,
                                       juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
    {
        juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(source, at.toFloat(), modifiers, juce::MouseInputSource::defaultPressure, 0,
                                0, 0, 0, &component, &component, now, down.toFloat(), now, 1, false);
    }

    /// A press and release at a point of the component, as the mouse makes them.
    static void Click(juce::Component& component, juce::Point<int> at)
    {
        // The pointer is not moved: the component is told the mouse is over it.
        auto* smart = dynamic_cast<SmartComponent*>(&component);
        if (smart != nullptr)
            smart->SetSimulatedHover(true);
        const juce::Component::SafePointer<juce::Component> alive(&component);
        component.mouseDown(MouseEvent(component, at, at));
        if (alive != nullptr)
            component.mouseUp(MouseEvent(component, at, at, juce::ModifierKeys()));
        if (alive != nullptr && smart != nullptr)
            smart->SetSimulatedHover(false);
    }

    /// A drag from one point to another of the component, in steps.
    static void Drag(juce::Component& component, juce::Point<int> from, juce::Point<int> to)
    {
        component.mouseDown(MouseEvent(component, from, from));
        constexpr int kSteps = 4;
        for (int step = 1; step <= kSteps; ++step)
            component.mouseDrag(MouseEvent(component, from + (to - from) * step / kSteps, from));
        component.mouseUp(MouseEvent(component, to, from, juce::ModifierKeys()));
    }

    static bool Key(juce::Component& component, int code, juce::ModifierKeys modifiers = {})
    {
        return component.keyPressed(juce::KeyPress(code, modifiers, 0));
    }

    ModelGenerator mModel;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
