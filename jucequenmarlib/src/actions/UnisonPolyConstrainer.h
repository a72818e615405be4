#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

class IPresetManager;

/// Keeps the polyphonic voices within what unison leaves: while unison is on
/// it lowers the poly-voices choice to the largest one allowed, remembers the
/// previous choice for when unison ends, and tells the GUI which choices to
/// disable ("DisableItem"). Bound to poly mode, unison voices, poly voices
/// and the unison switch, in that order. Message thread only.
class UnisonPolyConstrainer : public DeclarativeUI::ISmartComponentListener,
                              public DeclarativeUI::IViewControlled,
                              public DeclarativeUI::Signals
{
public:
    static constexpr const char* kDisableItemSignal = "DisableItem";

    /// The unison-voices parameter must be discrete with one positive voice
    /// count as the name of each value; polyVoices must not be empty
    /// (CException otherwise).
    UnisonPolyConstrainer(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                          const std::vector<int>& ids, std::vector<int> polyVoices, bool invertPolyMode,
                          IPresetManager* presetManager);
    ~UnisonPolyConstrainer() override;

    /// The creator of "unisonpolyconstrainer". Faults raise CException.
    static std::unique_ptr<UnisonPolyConstrainer>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    void UpdateViewFromModel(int paramId) override;

    const std::vector<int>& GetPolyVoicesList() const { return mPolyVoicesList; }
    const std::vector<int>& GetUnisonVoicesList() const { return mUnisonVoicesList; }
    int GetPolyVoices() const { return mPolyVoices; }
    int GetSavedPolyVoices() const { return mSavedPolyVoices; }

private:
    enum Role : std::size_t
    {
        kPolyMode,
        kUnisonVoices,
        kPolyVoicesParam,
        kUnisonSwitch,
        kRoleCount
    };

    bool IsPresetLoading() const;
    int PageOf(int paramId) const;
    void ApplyConstraint(bool force);
    /// Sets the poly-voices parameter to the choice of that index.
    void WritePolyIndex(std::size_t index);

    std::vector<int> mIds;
    std::vector<int> mPolyVoicesList;
    std::vector<int> mUnisonVoicesList;
    IPresetManager* mPresetManager;
    bool mPolyModeOn = false;
    bool mInvertPolyMode = false;
    bool mUnisonActive = true;
    int mUnisonVoices = 1;
    int mPolyVoices = 1;
    int mSavedPolyVoices = 1;
    bool mPolyVoicesUnseen = true;
    boost::signals2::signal<void(int, int)> mDisableItem;
};

} // namespace Quenmar::JuceQuenmarLib
