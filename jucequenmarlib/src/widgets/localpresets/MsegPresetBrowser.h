#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "LocalPresets/LocalPresetManager.h"

namespace Quenmar::JuceQuenmarLib
{

class IMessagePopup;
class IUndoSystem;

namespace DeclarativeUI
{
class SShared;
}

/// A strip of preset buttons for one module: a fixed number of slot
/// placeholders ("<name>_Slot1"...) shows a window onto a longer row of
/// preset buttons ("<name>_Preset1"...), scrolled by "<name>_ScrollLeft"
/// and "<name>_ScrollRight". A click on a preset button loads that preset of
/// the linked local preset manager into the module the bound parameter
/// selects, as one undo step; a failure shows the manager's error in the
/// shared "MessagePopup". Emits "PresetLoaded" after every load and its undo
/// and redo. Message thread only.
class MsegPresetBrowser : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::SmartViewOwner,
                          public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::ISmartComponentListener,
                          public LocalPresetManager::GuiHandler
{
public:
    static constexpr const char* kPresetLoadedSignal = "PresetLoaded";
    static constexpr const char* kTransactionName = "MSEG Envelope : Preset Load";
    static constexpr const char* kMessagePopupName = "MessagePopup";

    MsegPresetBrowser(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                      int targetParamId, unsigned scrollStep, bool indexAtZero);
    ~MsegPresetBrowser() override;

    /// The creator of "msegpresetbrowser".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    /// Loads the preset button's preset into the target, as one undo step.
    void LoadPreset(std::size_t preset);
    void ScrollLeft();
    void ScrollRight();

    unsigned GetFirstVisible() const { return mFirstVisible; }
    int GetTargetIndex() const { return mTargetIndex; }
    std::size_t GetSlotCount() const { return mSlots.size(); }
    std::size_t GetPresetButtonCount() const { return mPresets.size(); }
    DeclarativeUI::SmartComponent* GetScrollLeftButton() const { return mScrollLeft; }
    DeclarativeUI::SmartComponent* GetScrollRightButton() const { return mScrollRight; }
    DeclarativeUI::SmartComponent* GetPresetButton(std::size_t index) const { return mPresets.at(index); }

private:
    void UpdateSlots();
    void ReportLoadFailure();
    IUndoSystem* FindUndoSystem() const;
    std::vector<DeclarativeUI::SmartComponent*> CollectNumbered(const std::string& suffix);

    std::vector<DeclarativeUI::SmartComponent*> mSlots;
    std::vector<DeclarativeUI::SmartComponent*> mPresets;
    DeclarativeUI::SmartComponent* mScrollLeft = nullptr;
    DeclarativeUI::SmartComponent* mScrollRight = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    unsigned mFirstVisible = 0;
    int mTargetIndex = 0;
    int mTargetParamId;
    unsigned mScrollStep;
    bool mIndexAtZero;
    /// The build's registry, for the pop-up lookup once the GUI is built.
    const DeclarativeUI::SShared* mRegistry = nullptr;
    boost::signals2::signal<void()> mPresetLoaded;
};

} // namespace Quenmar::JuceQuenmarLib
