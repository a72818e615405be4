#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/// Shows, for the envelope the selector parameter designates, the one of
/// three panels that its type parameter names. Bound to the selector, then
/// one type per envelope. Message thread only.
class EnvelopePanelManager : public DeclarativeUI::IViewControlled,
                             public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr std::size_t kPanelCount = 3;

    /// The binding must hold the selector and one type per envelope (CException).
    EnvelopePanelManager(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<int>& ids, int envelopeCount);

    /// The creator of "envelopepanelmanager". Faults raise CException.
    static std::unique_ptr<EnvelopePanelManager>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);
    /// A fourth panel raises CException.
    void AddPanel(DeclarativeUI::SmartComponent* panel);

    void UpdateViewFromModel(int paramId) override;
    void onAllGUILoaded() override;

    int GetShownPanel() const { return mShownPanel; }
    int GetCurrentEnvelope() const { return mCurrentEnvelope; }

private:
    std::vector<int> mIds;
    int mEnvelopeCount;
    int mCurrentEnvelope = 0;
    int mShownPanel = 0;
    std::vector<DeclarativeUI::SmartComponent*> mPanels;
};

} // namespace Quenmar::JuceQuenmarLib
