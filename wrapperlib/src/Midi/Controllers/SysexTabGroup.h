#pragma once

// Binds several screen buttons to tabs: one tab is active at a time (the
// default one after building), its button is lit, and the components that
// belong to a tab are shown while it is active and hidden otherwise. The
// buttons and components belong to the tree and outlive the group.
// Message thread only.

#include "wrapperlib/src/Midi/Controllers/ISysexAction.h"

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Quenmar::WrapperLib
{

class SysexButton;
class SysexComponent;

class SysexTabGroup : public ISysexAction
{
public:
    static constexpr int64_t kNone = -1;

    explicit SysexTabGroup(std::string name);
    ~SysexTabGroup() override;

    /// "all-off-idx", then the "default" and "controller" children.
    void SetAttributes(const rapidxml::xml_node<>& node, SysexShared& builder);
    void ParseControllerChild(const rapidxml::xml_node<>& node, SysexShared& builder);
    void SetState(int64_t index, bool exclusive, bool notify);
    void OnAllBuilt(SysexShared& builder) override;

    int64_t GetCurrent() const { return mCurrent; }
    int64_t GetDefault() const { return mDefault; }
    size_t GetTabCount() const { return mTabs.size(); }

private:
    struct TabInfo
    {
        std::set<SysexComponent*> mComponents;
        std::unique_ptr<boost::signals2::signal<void(int)>> mActivated;
    };
    static void SetComponentVisible(SysexComponent& component, bool visible);

    std::vector<SysexButton*> mTabs;
    std::map<SysexButton*, TabInfo> mTabInfo;
    int64_t mCurrent = kNone;
    int64_t mDefault = 0;
    int64_t mAllOffIndex = kNone;
    boost::signals2::signal<void(int)> mStateChanged;
    /// The buttons outlive the group: their signals must not call it once it is gone.
    std::vector<boost::signals2::scoped_connection> mButtonConnections;
};

} // namespace Quenmar::WrapperLib
