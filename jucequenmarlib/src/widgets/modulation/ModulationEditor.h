#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/Layout/MouseEnterGroup.h"
#include "widgets/OpenGLRenderedSmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A component that can be dragged onto the modulation drop targets; the
/// targets accept a drag only when its source component is one.
class IDragSource
{
public:
    virtual ~IDragSource() = default;
    /// The drag operation is over.
    virtual void EndDrag() = 0;
    virtual std::uint8_t GetSourceIndex() const = 0;
    /// A drag of this source runs and its last position lies inside `component`.
    virtual bool IsDragOver(const juce::Component& component) const = 0;
};

/// The numbers every modulation editor reads from its element.
struct ModulationEditorAttributes
{
    ModulationEditorAttributes(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                               const std::string& name, const DeclarativeUI::SShared& shared);

    unsigned int nbSrc = 0;
    /// Source cells of a source editor; slots per destination in the slot layout.
    unsigned int srcLimit = 0;
    unsigned int nbDest = 0;
};

/// The base of the pop-up editors that open while the mouse rests on a
/// modulation source or destination (their owner): 50 ms after the owner
/// reports a hover the editor opens for it, it stays open while the mouse
/// travels between owner and editor, and it closes 50 ms after the mouse
/// left both. Message thread only.
class IModulationEditor : public ModulationEditorAttributes,
                          public OpenGLRenderedSmartComponent,
                          public DeclarativeUI::MouseEnterGroup,
                          public juce::MultiTimer
{
public:
    /// A panel component that opens a modulation editor on hover.
    class OwnerComp
    {
    public:
        virtual bool IsHovered() const = 0;
        /// The source index of a drag source, the destination index of a drop destination.
        virtual int GetIndex() const = 0;
        /// The owner's bounds in the coordinates of its editor's parent.
        virtual juce::Rectangle<int> GetBounds() const = 0;
        virtual ~OwnerComp() = default;
        virtual juce::Component& GetComponent() = 0;
    };

    enum TimerId : int
    {
        kOpenTimer = 0,
        kCloseTimer = 1,
    };
    static constexpr int kOpenDelayMs = 50;
    static constexpr int kCloseDelayMs = 50;
    static constexpr const char* kOwnerChangedSignal = "OwnerChanged";

    IModulationEditor(const rapidxml::xml_node<>& node, const std::string& name,
                      DeclarativeUI::SShared& shared);
    ~IModulationEditor() override;

    /// Lays the editor out for the current owner and shows it, or hides it
    /// when there is nothing to show.
    virtual void OpenForOwner() = 0;

    /// The mouse entered `owner`: the editor opens for it 50 ms later.
    void SetOwner(OwnerComp* owner);
    /// The mouse left the owner: the editor closes 50 ms later unless the
    /// mouse is over the owner or the editor by then.
    void ScheduleClose();

    bool IsHovered() const { return mHovered; }
    /// The editor looks hovered while the mouse is over it or any of its
    /// children, not only over its own background.
    bool IsHighlighted() const override { return mHovered; }
    OwnerComp* GetOwnerComp() const { return mOwner; }
    int GetOwnerIndex() const { return mOwnerIndex; }
    juce::Rectangle<int> GetOwnerBounds() const { return mOwnerBounds; }
    /// Used by the drop destinations, which drive a drag preview themselves.
    void SetOwnerDirectly(OwnerComp* owner, int index, juce::Rectangle<int> bounds);

    bool CreateSignal(const std::string& name) override;
    void timerCallback(int timerId) override;
    void OnMouseEnterGroup(const juce::MouseEvent& event) override;
    void OnMouseExitGroup(const juce::MouseEvent& event) override;

protected:
    /// Whether the mouse, given in the editor's coordinates, lies over the owner.
    bool IsOverOwnerBounds(const juce::MouseEvent& event) const;
    void SetHovered(bool hovered) { mHovered = hovered; }

private:
    OwnerComp* mOwner = nullptr;
    juce::Rectangle<int> mOwnerBounds;
    int mOwnerIndex = 0;
    bool mHovered = false;
    std::unique_ptr<boost::signals2::signal<void()>> mOwnerChanged;
};

} // namespace Quenmar::JuceQuenmarLib
