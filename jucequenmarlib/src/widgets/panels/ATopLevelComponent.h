#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/Layout/ReferencePosition.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/OpenGLRenderedSmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// A panel shown over the rest of the editor (pop-ups, message boxes,
/// in-editor windows). While it shows, a transparent panel covers its whole
/// parent (darkened when asked) and catches the clicks outside it, and the
/// panel holds the keyboard focus; it closes on a click outside or on Escape
/// when its options say so, or through its owner. It is centred in its
/// parent, or placed by a reference position kept as fractions of the
/// parent's size so that it follows resizes. Message thread only.
class ATopLevelComponent : public OpenGLRenderedSmartComponent,
                           public DeclarativeUI::ISmartComponentListener,
                           public ReferencePositionHandler
{
public:
    using Node = rapidxml::xml_node<>;

    // Option bits.
    static constexpr std::uint8_t kCloseOnClick = 1;
    static constexpr std::uint8_t kCloseOnEscape = 2;
    static constexpr std::uint8_t kDarkeningParent = 8;
    static constexpr std::uint8_t kCenterOnOpening = 16;
    static constexpr std::uint8_t kCaptureAllKeys = 32;
    static constexpr std::uint32_t kDefaultDarkening = 0x80000000;
    static constexpr const char* kTransparentPanelSuffix = "_TransparentPanel";

    ATopLevelComponent(const std::string& name, std::uint8_t options);
    ~ATopLevelComponent() override;

    /// The options, darkening colour, reference position and overlay switch
    /// of the element (then of its predefined style).
    virtual void ReadAttributes(const Node& node, const std::string& name, DeclarativeUI::SShared& shared);

    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    void Show() override;
    void Hide() override;
    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentMoved(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    /// Centres the panel or applies its reference position.
    void PlacePanel();
    /// Uses another resolved reference until the next hide; an invalid
    /// placement is logged and the panel stays where it was.
    void SetReferencePosition(const std::string& name);

    std::uint8_t GetOptions() const { return mOptions; }
    void SetOptions(std::uint8_t options) { mOptions = options; }
    juce::Colour GetDarkeningColour() const { return mDarkeningColour; }
    bool IsTransparentOverlayDisabled() const { return mDisableTransparentOverlay; }
    DeclarativeUI::SmartComponent& GetTransparentPanel() { return mTransparentPanel; }
    DeclarativeUI::SmartComponent* GetParentSmartComponent() const { return mParentComponent; }
    const ReferencePosition& GetConfiguredPosition() const { return mConfiguredPosition; }

protected:
    bool HasOption(std::uint8_t bit) const { return (mOptions & bit) != 0; }

private:
    bool HasResolvedReference() const { return !mReferencePosition.mReferences.empty(); }
    void CoverParent();
    void FollowPreviousFocus(DeclarativeUI::SmartComponent* component);

    std::shared_ptr<boost::signals2::signal<void()>> mOpenFinished;
    DeclarativeUI::SmartComponent mTransparentPanel;
    DeclarativeUI::SmartComponent* mParentComponent = nullptr;
    DeclarativeUI::SmartComponent* mPreviousFocus = nullptr;
    std::uint8_t mOptions;
    juce::Colour mDarkeningColour{kDefaultDarkening};
    bool mDisableTransparentOverlay = false;
    ReferencePosition mConfiguredPosition;
};

} // namespace Quenmar::JuceQuenmarLib
