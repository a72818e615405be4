#pragma once

// Builds small GUI descriptions of modulation widgets over the fake
// parameter model of the slider tests.

#include <memory>
#include <string>
#include <vector>

#include "../Sliders/SliderTestSupport.h"
#include "Editor/Tags/ComposedTags.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

/// Parameters "P<id>" for ids 100..399; the fixture's builder builds trees from text.
class ModulationFixture : public SliderFixture
{
protected:
    static constexpr int kFirstId = 100;
    static constexpr int kLastId = 400;

    ModulationFixture()
    {
        for (int id = kFirstId; id < kLastId; ++id)
            mModel.Add(id, "P" + std::to_string(id)).value = 0.5f;
    }

    /// Builds the components of the text into a root of the given size and
    /// runs every built component's after-the-whole-GUI hook.
    DeclarativeUI::SmartComponent& Build(const std::string& text, int width = 600, int height = 400)
    {
        mXml.push_back(std::make_unique<SliderXml>(text));
        mRoot = mBuilder.BuildComponentTree(mXml.back()->Root(), "root", width, height);
        for (auto& [name, component] : mRegistry.GetComponents())
            if (auto* smart = dynamic_cast<DeclarativeUI::SmartComponent*>(component))
                smart->InitAfterAllGUILoaded();
        return *mRoot;
    }

    template <class Widget> Widget& Find(const std::string& name)
    {
        auto* widget = dynamic_cast<Widget*>(mRoot->FindChild(name, true));
        if (widget == nullptr)
            throw std::runtime_error("no widget " + name);
        return *widget;
    }

    /// The source step value of item k of a selector with `count` values.
    static float Step(int step, int count)
    {
        return static_cast<float>(step) / static_cast<float>(count - 1);
    }

    std::vector<std::unique_ptr<SliderXml>> mXml;
    DeclarativeUI::NodeBuilder mBuilder{mRegistry, DeclarativeUI::ComposedTagTable()};
    std::unique_ptr<DeclarativeUI::SmartComponent> mRoot;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
