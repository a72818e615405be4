#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/// Shows one of two panels (each with an optional companion preset
/// component) after the switch parameter of the envelope that the selector
/// parameter designates. Bound to the selector, then one switch per
/// envelope. Message thread only.
class MsegPanelManager : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr std::size_t kPanelCount = 2;

    /// The binding must hold the selector and one switch per envelope
    /// (CException otherwise).
    MsegPanelManager(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<int>& ids, int envelopeCount);
    ~MsegPanelManager() override;

    /// The creator of "msegpanelmanager". Faults raise CException.
    static std::unique_ptr<MsegPanelManager>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    /// Fails past the second panel or preset component (CException).
    void AddPanel(DeclarativeUI::SmartComponent* panel);
    void AddPresets(DeclarativeUI::SmartComponent* presets);
    /// Only with both panels: shows panel p and its preset component, hides the other pair.
    void ShowPanel(int panel);

    void UpdateViewFromModel(int paramId) override;
    void onAllGUILoaded() override;
    /// A panel or preset component going away stops the switching for good.
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    int GetShownPanel() const { return mShownPanel; }
    int GetSelectedEnvelope() const { return mSelectedEnvelope; }

private:
    std::vector<int> mIds;
    int mShownPanel = 0;
    int mSelectedEnvelope = 0;
    int mEnvelopeCount = 0;
    std::vector<DeclarativeUI::SmartComponent*> mPanels;
    std::vector<DeclarativeUI::SmartComponent*> mPresets;
};

} // namespace Quenmar::JuceQuenmarLib
