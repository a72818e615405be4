#pragma once

#include <string>

#include "DeclarativeCore/IViewControlled.h"
#include "actions/TabbedGroup.h"

namespace Quenmar::JuceQuenmarLib
{

/// A tabbed group kept in step with a discrete parameter: the parameter's
/// value index is the shown page; tab clicks and its slots write the
/// parameter. Its page slots re-apply the parameter's page. Message thread only.
class TabbedGroupControlled : public TabbedGroup, public DeclarativeUI::IViewControlled
{
public:
    TabbedGroupControlled(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                          int paramId);

    /// One page: the parameter has two values; else one value per page (CException).
    void CheckParameterBinding() override;
    /// Ignores its arguments: shows the parameter's page.
    void SetActivePage(int index, bool byClick) override;
    void OnTabTriggered(SmartComponent* component) override;
    void ReadAttributes(const Node& element, DeclarativeUI::SShared& registry) override;

    void UpdateViewFromModel(int paramId) override;
    void onAllGUILoaded() override;

    /// The parameter's value as a page: the value index, 0 without values.
    int GetParameterPage() const;
    /// Writes page index to the parameter as one edit, with notification.
    void WriteParameterPage(int index);

protected:
    bool FollowsParameter() const { return !(mLoaded && mNoChangeAfterInit); }
    void WriteParameterValue(float value);

    int mParamId;
    bool mLoaded = false;
    bool mNoChangeAfterInit = false;
};

} // namespace Quenmar::JuceQuenmarLib
