#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
} // namespace DeclarativeUI

/// Over a numbered family of parameters: when the master moves, the linked
/// members follow by the same step, to the same value, or keeping their
/// difference; written, or in signal mode emitted. Message thread only.
class LinkedComponentParamDispatcher : public DeclarativeUI::ISmartComponentListener,
                                       public DeclarativeUI::IViewControlled,
                                       public DeclarativeUI::Signals,
                                       public DeclarativeUI::Slots
{
public:
    static constexpr const char* kUpdateSignal = "lcpd_updateparam";
    static constexpr float kUnknown = -1.0f;
    enum LinkState : int
    {
        kUnlinked = 0,
        kLinked = 1,
        kMaster = 3,
    };
    struct Settings
    {
        bool signalMode = false;
        bool absoluteLink = false;
        bool keepDifference = false;
    };

    LinkedComponentParamDispatcher(const std::string& title,
                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<int>& ids, const Settings& settings);

    /// The creator of "linkedcompparamdispatcher". Faults raise CException.
    static std::unique_ptr<LinkedComponentParamDispatcher>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    void SetStatus(int index, int state);
    void MasterChanged(int paramId, float value);
    void UpdateViewFromModel(int paramId) override;

    int GetMaster() const { return mMaster; }
    const std::map<int, float>& GetLinked() const { return mLinked; }

private:
    int mMaster = -1;
    std::map<int, float> mLinked;
    float mMasterValue = kUnknown;
    Settings mSettings;
    boost::signals2::signal<void(int, float)> mUpdate;
};

} // namespace Quenmar::JuceQuenmarLib
