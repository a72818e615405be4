#pragma once

// A patch panel of three inputs and three outputs over a parameter model of
// fake controllers: inputs bound to parameters 1 to 3, six steps each
// ("v0".."v5"), steps 0 and 1 the panel's own routing (none-index 1),
// outputs standing for steps 2, 3 and 4.

#include <string>

#include "../Buttons/ButtonTestSupport.h"
#include "widgets/cables/CableJacks.h"
#include "widgets/cables/CableManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

class CableFixture : public ButtonFixture
{
protected:
    static constexpr int kSteps = 6;
    static constexpr int kNone = 1;

    CableFixture()
    {
        for (int id = 1; id <= 3; ++id)
            mModel.Discrete(id, kSteps, Value(kNone));
    }

    /// A fresh, empty panel for the next case of a table.
    void ResetRoot()
    {
        mRoot = std::make_unique<DeclarativeUI::SmartComponent>("root");
        mRoot->setSize(kRootWidth, kRootHeight);
        mRegistry.GetComponents().clear();
        for (auto& entry : mModel.mParams)
            entry.second.view = nullptr;
    }

    static float Value(int step) { return static_cast<float>(step) / static_cast<float>(kSteps - 1); }

    static std::string PanelXml(const std::string& managerExtra = {}, const std::string& children = {})
    {
        return "<components><cablemanager title=\"Patch\" x=\"0\" y=\"0\" w=\"400\" h=\"300\" "
               "nb-inputs=\"3\" "
               "nb-outputs=\"3\" none-index=\"1\" " +
               managerExtra +
               ">"
               "<multiple_params param=\"1\"/><multiple_params param=\"2\"/><multiple_params param=\"3\"/>" +
               children +
               "<smartcomponent title=\"Module A\" x=\"0\" y=\"0\" w=\"200\" h=\"300\">"
               "<cableinput title=\"Patch In 1\" param=\"1\" none-index=\"1\" bypass-index=\"0\" x=\"20\" "
               "y=\"20\" w=\"20\" h=\"20\"/>"
               "<cableinput title=\"Patch In 2\" param=\"2\" none-index=\"1\" x=\"20\" y=\"80\" w=\"20\" "
               "h=\"20\"/>"
               "<cableinput title=\"Patch In 3\" param=\"3\" x=\"20\" y=\"140\" w=\"20\" h=\"20\"/>"
               "</smartcomponent>"
               "<smartcomponent title=\"Module B\" x=\"200\" y=\"0\" w=\"200\" h=\"300\">"
               "<cableoutput title=\"Patch Out 1\" out-target=\"v2\" cable-color=\"FFFF0000\" x=\"100\" "
               "y=\"20\" "
               "w=\"20\" h=\"20\"/>"
               "<cableoutput title=\"Patch Out 2\" out-target=\"v3\" x=\"100\" y=\"80\" w=\"20\" h=\"20\"/>"
               "<cableoutput title=\"Patch Out 3\" out-target=\"v4\" x=\"100\" y=\"140\" w=\"20\" h=\"20\"/>"
               "</smartcomponent>"
               "</cablemanager></components>";
    }

    CableManager& BuildPanel(const std::string& managerExtra = {}, const std::string& children = {})
    {
        mBuilder.BuildComponentsNode(Parse(PanelXml(managerExtra, children)), *mRoot, 0);
        auto* manager = dynamic_cast<CableManager*>(mRoot->FindChild("Patch", false));
        if (manager == nullptr)
            throw std::runtime_error("no cable manager");
        return *manager;
    }

    /// The build error of a description; empty when it builds.
    std::string PanelError(const std::string& xml)
    {
        try
        {
            mBuilder.BuildComponentsNode(Parse(xml), *mRoot, 0);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }

    int Step(int id) const
    {
        const ModelParam& param = mModel.mParams.at(id);
        return std::clamp(static_cast<int>(param.value * kSteps), 0, kSteps - 1);
    }

    DeclarativeUI::SmartComponent& Jack(const std::string& name) { return *mRoot->FindChild(name, true); }

    /// A mouse event on the jack at a point of the panel (manager coordinates).
    static juce::MouseEvent At(CableManager& manager, DeclarativeUI::SmartComponent& jack,
                               juce::Point<int> point, bool right = false)
    {
        const juce::Point<int> local = jack.getLocalPoint(&manager, point);
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = static_cast<float>(local.x);
        spec.mY = static_cast<float>(local.y);
        spec.mEventComponent = &jack;
        spec.mModifiers =
            right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        return DeclarativeUI::MakeMouseEvent(spec);
    }

    static juce::Point<int> Centre(CableManager& manager, juce::Component& jack)
    {
        return manager.getLocalArea(&jack, jack.getLocalBounds()).getCentre();
    }

    /// Presses the jack, drags to the point and releases there.
    void Drag(CableManager& manager, const std::string& from, juce::Point<int> to, bool right = false)
    {
        DeclarativeUI::SmartComponent& jack = Jack(from);
        const juce::Point<int> start = Centre(manager, jack);
        jack.mouseDown(At(manager, jack, start, right));
        jack.mouseDrag(At(manager, jack, start + juce::Point<int>(3, 3), right));
        jack.mouseDrag(At(manager, jack, to, right));
        jack.mouseUp(At(manager, jack, to, right));
    }

    void DragTo(CableManager& manager, const std::string& from, const std::string& to)
    {
        Drag(manager, from, Centre(manager, Jack(to)));
    }
};

} // namespace Quenmar::JuceQuenmarLib::Testing
