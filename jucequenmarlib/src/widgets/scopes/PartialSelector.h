#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/lists/SCList.h"

namespace Quenmar::JuceQuenmarLib
{

class ComponentFlasher;

/// How a partial selector shows its items.
struct PartialSelectorLook
{
    int mCount = 12;
    bool mUsesAlphas = false;
    bool mUsesImages = false;
    bool mFlashPartial = false;
    juce::Colour mDefaultColour{0};
    juce::Colour mHoverColour{0};
    juce::Colour mSelectedColour{0};
    juce::Colour mActiveColour{0};
    std::string mImagePath;
    std::string mDefaultImage;
    std::string mSelectedImage;
    std::string mDisabledImage;
    std::string mActiveImage;
};

/// A row of numbered items on parameters ("partialselector"): the active
/// item (a discrete parameter, index k is item k - 1), one on/off parameter
/// per item, and two optional groups that disable items. Each item shows
/// its state by an image or a colour, and the state is announced by
/// "PartialSelect_ItemStatus"; items can blink. Message thread only.
class PartialSelector : public SCList,
                        public DeclarativeUI::SmartViewOwner,
                        public DeclarativeUI::IViewControlled,
                        public juce::Timer
{
public:
    static constexpr int kStatusDefault = 0;
    static constexpr int kStatusDisabled = 0;
    static constexpr int kStatusOn = 1;
    static constexpr int kStatusHover = 2;
    static constexpr int kStatusActive = 3;
    static constexpr int kBlinkingItems = 12;
    static constexpr int kBlinkMs = 800;
    static constexpr int kBlinkPeriodMs = 200;
    static constexpr int kBlinkActiveMs = 900;
    static constexpr int kBlinkActivePeriodMs = 300;

    PartialSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<int>& ids, const PartialSelectorLook& look);
    ~PartialSelector() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                    const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void timerCallback() override;

    /// The item made active by the user: announced, written to the active
    /// parameter, and the on/off parameters rewritten from the selection.
    void SetLastActive(int item);
    /// Gives the item the look of its state and announces the state.
    void UpdateItem(int item);
    void Blink(int item);
    void BlinkActive();

    int GetCount() const { return mLook.mCount; }
    int GetBlinkRemaining(int item) const { return mBlinkRemaining.at(static_cast<std::size_t>(item)); }

private:
    /// The looks of an item, in the order they are decided.
    enum class ItemState
    {
        Active,
        On,
        Disabled,
        Hover,
        Default
    };
    ItemState StateOf(int item) const;
    static int StatusOf(ItemState state);

    float ValueAt(std::size_t position) const;
    bool IsBound(std::size_t position) const;
    int ActiveIndex() const;
    float GroupValue(int offset, int item) const;
    bool IsHovered(int item) const;
    int ItemCount() const { return static_cast<int>(GetItems().size()); }
    DeclarativeUI::SmartComponent* ItemAt(int item) const;
    void RecomputeAnyGroupC();
    /// The list's selection made anew from the active item and the on flags.
    void SelectFromParameters(bool notify);
    std::string ImageOf(int item, const std::string& suffix) const;

    std::vector<int> mParamIds;
    std::array<int, kBlinkingItems> mBlinkRemaining{};
    std::unique_ptr<ComponentFlasher> mFlasher;
    int mGroupBOffset;
    int mGroupCOffset;
    boost::signals2::signal<void(int, int)> mItemStatusSignal;
    boost::signals2::signal<void(int)> mLastActiveSignal;
    bool mAnyGroupCSet = false;
    PartialSelectorLook mLook;
    std::vector<juce::Colour> mOverlayColours;
    std::vector<juce::Colour> mBackgroundColours;
    int mTimerPeriodMs = 0;
    /// True while SetLastActive writes the selection to the parameters.
    bool mWritingSelection = false;
};

} // namespace Quenmar::JuceQuenmarLib
