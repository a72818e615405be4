#pragma once

// The editor panels a tutorial runs in, registered under the names the
// tutorial action looks for, so that a test's action can show its steps
// without a whole GUI description.

#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Tutorials/Action/TutorialAction.h"
#include "Tutorials/Views/TutoFocusComponent.h"
#include "Tutorials/Views/TutoListComponent.h"
#include "Tutorials/Views/TutoTextDisplay.h"
#include "widgets/viewport/ZoomableComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::Testing
{

class TutorialPanels
{
public:
    /// Which panels the test brings itself (registered under their names).
    enum Own : unsigned
    {
        kNone = 0u,
        kOwnOverlayAndDisplay = 1u,
    };

    explicit TutorialPanels(DeclarativeUI::SShared& registry, unsigned own = kNone,
                            const std::string& action = "Tutorial")
        : mRegistry(registry), mMain(action + TutorialAction::kMainSuffix),
          mTitle(action + TutorialAction::kTitleSuffix),
          mList(TutorialAction::kListName, TutorialTextFormats{}, registry),
          mViewport(TutorialAction::kViewportName, ZoomableComponent::Settings{})
    {
        Register(mMain);
        Register(mTitle);
        Register(mList);
        Register(mViewport);
        if ((own & kOwnOverlayAndDisplay) != 0)
            return;
        mFocus = std::make_unique<TutoFocusComponent>(action + TutorialAction::kFocusSuffix, &registry);
        mDisplay = std::make_unique<TutoTextDisplay>(action + TutorialAction::kTextDisplaySuffix,
                                                     TutorialTextFormats{});
        Register(*mFocus);
        Register(*mDisplay);
    }
    ~TutorialPanels()
    {
        for (const std::string& name : mNames)
            mRegistry.GetComponents().erase(name);
    }
    TutorialPanels(const TutorialPanels&) = delete;
    TutorialPanels& operator=(const TutorialPanels&) = delete;

    DeclarativeUI::SShared& mRegistry;
    std::vector<std::string> mNames;
    DeclarativeUI::SmartComponent mMain;
    DeclarativeUI::SmartComponent mTitle;
    TutoListComponent mList;
    ZoomableComponent mViewport;
    std::unique_ptr<TutoFocusComponent> mFocus;
    std::unique_ptr<TutoTextDisplay> mDisplay;

private:
    void Register(DeclarativeUI::SmartComponent& panel)
    {
        const std::string name = panel.getName().toStdString();
        mRegistry.GetComponents()[name] = &panel;
        mNames.push_back(name);
    }
};

} // namespace Quenmar::JuceQuenmarLib::Testing
