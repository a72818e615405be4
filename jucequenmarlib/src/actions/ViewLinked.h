#pragma once

#include <cstdint>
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

class IPresetManager;

namespace DeclarativeUI
{
class SShared;
struct ParametersAttributes;
} // namespace DeclarativeUI

/// Passes a change of one of its parameters on to the others while the link
/// is on: the same value, or keeping the list in increasing order. Writing
/// its own parameters calls it back at once, hence the updating guard.
/// Message thread only.
class ViewLinked : public DeclarativeUI::ISmartComponentListener,
                   public DeclarativeUI::IViewControlled,
                   public DeclarativeUI::Slots,
                   public DeclarativeUI::Signals
{
public:
    enum class SynchronousMode : std::int32_t
    {
        Notified = 0,
        Increasing = 1,
        DiscreteIncreasing = 2,
    };
    enum class LinkAffinity : std::int32_t
    {
        Min = 0,
        Max = 1,
        Reset = 2,
        None = 3,
    };

    ViewLinked(const std::string& title, IPresetManager* presetManager,
               DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids,
               SynchronousMode mode);

    /// The creator of "view_linked"; faults raise CException.
    static std::unique_ptr<ViewLinked> Create(const rapidxml::xml_node<>& element, const std::string& title,
                                              IPresetManager* presetManager,
                                              DeclarativeUI::SShared& registry);
    static SynchronousMode GetSynchronousModeFromXml(const rapidxml::xml_node<>& element);

    void UpdateViewFromModel(int paramId) override;
    void SetLinkActive(int value);
    /// Slot "CheckLink".
    void CheckLink(int index, int value);

    bool IsLinkActive() const { return mLinkActive; }
    const std::vector<int>& GetLinkedParamIds() const { return mLinkedParamIds; }

protected:
    /// Reads the attributes after the mode into a freshly built link.
    template <class Link>
    static std::unique_ptr<Link> CreateVL(const rapidxml::xml_node<>& element, const std::string& title,
                                          IPresetManager* presetManager, DeclarativeUI::SShared& registry,
                                          const std::vector<int>& ids);
    void ReadAttributes(const rapidxml::xml_node<>& element, const std::string& title,
                        const std::vector<int>& ids);
    std::vector<int>& LinkedParamIds() { return mLinkedParamIds; }
    IPresetManager* GetPresetManager() const { return mPresetManager; }
    bool IsUpdating() const { return mUpdating; }

private:
    void PassOn(int changedIdx);
    void ApplyAffinity();

    bool mUpdating = false;
    std::vector<int> mLinkedParamIds;
    LinkAffinity mAffinity = LinkAffinity::None;
    std::vector<std::uint8_t> mResetOnUnlink;
    IPresetManager* mPresetManager;
    SynchronousMode mSynchronousMode;
    bool mLinkActive = true;
    bool mConditionEnabled = false;
    bool mIgnoreUpdates = false;
    std::int32_t mConditionIdx = 0;
    boost::signals2::signal<void(int)> mIsLinkedAlready;
};

/// A link that a controlling parameter switches on (above 0) and off.
class ViewLinkedControlled : public ViewLinked
{
public:
    ViewLinkedControlled(const std::string& title, IPresetManager* presetManager,
                         DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids,
                         SynchronousMode mode);

    /// The creator of "view_linked_controlled": "param" names the controlling parameter.
    static std::unique_ptr<ViewLinkedControlled> Create(const rapidxml::xml_node<>& element,
                                                        const std::string& title,
                                                        IPresetManager* presetManager,
                                                        DeclarativeUI::SShared& registry);

    void UpdateViewFromModel(int paramId) override;
    int GetControlParamId() const { return mControlParamId; }

private:
    std::int32_t mControlParamId = -1;
};

} // namespace Quenmar::JuceQuenmarLib
