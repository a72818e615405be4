#pragma once

#include <memory>
#include <string>

#include "DeclarativeUI/Layout/MouseEnterGroup.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// A container that reports, as named signals, when the mouse enters or
/// leaves it or any of its descendants, the whole subtree counting as one
/// area: "MouseEnterVoid", "MouseExitVoid" and "MouseIsOverGroup" (1 or 0).
/// The signals exist only once a connection asks for them by name. The slot
/// "DisableMouseEvents" (int) silences them while its argument is not 0; the
/// group keeps tracking meanwhile. Message thread only.
class SmartComponentMouseGroup : public SmartComponent, public MouseEnterGroup
{
public:
    static constexpr const char* kEnterSignal = "MouseEnterVoid";
    static constexpr const char* kExitSignal = "MouseExitVoid";
    static constexpr const char* kOverSignal = "MouseIsOverGroup";
    static constexpr const char* kDisableSlot = "DisableMouseEvents";

    explicit SmartComponentMouseGroup(const std::string& name);
    ~SmartComponentMouseGroup() override;

    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;
    void OnMouseEnterGroup(const juce::MouseEvent& event) override;
    void OnMouseExitGroup(const juce::MouseEvent& event) override;
    /// Listeners start from "not over".
    void InitAfterAllGUILoaded() override;

    bool AreMouseEventsEnabled() const { return mMouseEventsEnabled; }

private:
    bool mMouseEventsEnabled = true;
    std::shared_ptr<VoidSignal> mMouseEnterVoid;
    std::shared_ptr<VoidSignal> mMouseExitVoid;
    std::shared_ptr<IntSignal> mMouseIsOverGroup;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
