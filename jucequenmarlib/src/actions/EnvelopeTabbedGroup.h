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

/// Shows one of three envelope tabs chosen by a selector parameter; in
/// synced mode a fourth tab replaces the third while the sync parameter is
/// on. Message thread only.
class EnvelopeTabbedGroup : public DeclarativeUI::IViewControlled,
                            public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr std::size_t kTabCount = 3;
    static constexpr std::size_t kSyncedTabCount = 4;

    EnvelopeTabbedGroup(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                        const std::vector<int>& ids, bool synced,
                        std::vector<DeclarativeUI::SmartComponent*> tabs);

    /// The creator of "env_tabbed_group". Faults raise CException.
    static std::unique_ptr<EnvelopeTabbedGroup>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    void UpdateViewFromModel(int paramId) override;
    void onAllGUILoaded() override;

    int GetShownTab() const { return mShownTab; }

private:
    void ShowSyncedTab();

    std::vector<int> mIds;
    bool mSynced;
    std::vector<DeclarativeUI::SmartComponent*> mTabs;
    int mShownTab = 0;
    bool mSyncOn = false;
};

} // namespace Quenmar::JuceQuenmarLib
