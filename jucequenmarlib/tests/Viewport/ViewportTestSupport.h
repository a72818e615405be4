#pragma once

// Fixtures of the viewport and list tests: a GUI session with the bundled
// fonts, a builder over the composed tag table, a window on the screen and
// synthetic mouse events delivered to the components a user would reach.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../SmartComponent/ServerPointer.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DeclarativeCore/SShared.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "graphics/AFont.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::Testing::PumpMessages;
using DeclarativeUI::Testing::PumpMessagesUntil;

class ViewportTestBase : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    static constexpr int kScreenX = 40;
    static constexpr int kScreenY = 40;

    ~ViewportTestBase() override
    {
        if (mRoot != nullptr)
            mRoot->DeleteAllSmartChildren();
        mRoot.reset();
        mBuilder.reset();
        AFont::Destroy();
    }

    /// Builds the elements inside a root of the size and shows it on the screen.
    SmartComponent& Build(const std::string& elements, int width, int height)
    {
        const std::string text = "<components>" + elements + "</components>";
        mText.assign(text.begin(), text.end());
        mText.push_back('\0');
        mDocument.clear();
        mDocument.parse<0>(mText.data());
        mRoot = mBuilder->BuildComponentTree(*mDocument.first_node(), "root", width, height);
        for (const auto& entry : mRegistry.GetComponents())
            if (auto* component = dynamic_cast<SmartComponent*>(entry.second))
                component->InitAfterAllGUILoaded();
        Show(width, height);
        return *mRoot;
    }

    void Show(int width, int height)
    {
        mRoot->SetBackgroundColour(juce::Colour(0xFF101214));
        mRoot->setSize(width, height);
        mRoot->setTopLeftPosition(kScreenX, kScreenY);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        // The real pointer stays off the window: only the test's events reach the widgets.
        ::Quenmar::JuceQuenmarLib::Testing::MoveServerPointer(juce::Point<int>{1270, 790});
        PumpMessages(150);
    }

    template <class T> T& Find(const std::string& name)
    {
        auto found = mRegistry.GetComponents().find(name);
        EXPECT_NE(found, mRegistry.GetComponents().end()) << name;
        return dynamic_cast<T&>(*found->second);
    }

    static juce::MouseEvent Event(juce::Component& component, juce::Point<int> at, juce::Point<int> down,
                                  juce::ModifierKeys mods, juce::Time time = juce::Time::getCurrentTime())
    {
        juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent(source, at.toFloat(), mods, juce::MouseInputSource::defaultPressure, 0, 0, 0,
                                0, &component, &component, time, down.toFloat(), time, 1, false);
    }

    /// Press, moves and release on the component, each move an event with the mods.
    static void Drag(juce::Component& component, juce::Point<int> from, juce::Point<int> to,
                     juce::ModifierKeys mods)
    {
        const juce::ModifierKeys pressed = mods.withFlags(juce::ModifierKeys::leftButtonModifier);
        component.mouseDown(Event(component, from, from, pressed));
        constexpr int kSteps = 4;
        for (int i = 1; i <= kSteps; ++i)
            component.mouseDrag(Event(component, from + (to - from) * i / kSteps, from, pressed));
        component.mouseUp(Event(component, to, from, mods));
    }

    /// The number of colours in an area of the window, to tell drawn from blank.
    int ColourCount(juce::Component& component)
    {
        const juce::Image image = component.createComponentSnapshot(component.getLocalBounds());
        std::set<juce::uint32> colours;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                colours.insert(image.getPixelAt(x, y).getARGB());
        return static_cast<int>(colours.size());
    }

    void Screenshot(const std::string& name, int width, int height)
    {
        PumpMessages(150);
        const std::filesystem::path screen = PictureFolder() / name;
        std::filesystem::remove(screen);
        EXPECT_EQ(std::system(("import -window root -crop " + std::to_string(width) + "x" +
                               std::to_string(height) + "+" + std::to_string(kScreenX) + "+" +
                               std::to_string(kScreenY) + " " + screen.string())
                                  .c_str()),
                  0);
    }

    DeclarativeUI::SShared mRegistry;
    std::unique_ptr<DeclarativeUI::NodeBuilder> mBuilder =
        std::make_unique<DeclarativeUI::NodeBuilder>(mRegistry, DeclarativeUI::ComposedTagTable());
    std::vector<char> mText;
    rapidxml::xml_document<> mDocument;
    std::unique_ptr<SmartComponent> mRoot;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
