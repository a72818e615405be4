#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/SharedComponentMakers.h"
#include "DeclarativeCore/TagRows.h"

namespace juce
{
class Component;
}

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class ColorSelector;
class ISampleMemory;
class ISignalSlotHolder;
class ISmartComponentListener;
class SShared;
class SmartComponent;
class TagTable;

/// Turns the component and action elements of a GUI description into the
/// live widget tree and the actions of one build, and wires the named
/// signals and slots that the actions element declares.
///
/// The elements are read as they stand in the description: directives
/// ("for", "if", "with", templates...) are expanded on the fly by the child
/// walker, with the registry's constants. Every built component is registered
/// in the registry under its title before its children are built; every
/// action is owned by the node builder and registered under its title.
///
/// The GUI builder derives from it (or holds one for the whole build) and
/// overrides the extension operations to offer widgets of its own. Every
/// failure is a CException that ends the build; what was attached before the
/// failure stays in the tree. Message thread only; one build at a time.
///
/// Tags whose widget or action class this build does not have yet make
/// stand-ins (a plain component, an action without signals and slots) and
/// log a warning; the factories' tables name the class of every tag.
///
/// The shared objects (tooltips, message manager, keyboard layers) come
/// from the makers of the table's spans; a table without them builds a GUI
/// without them.
///
/// Lifetime: the node builder owns the actions and the shared tooltip
/// managers, which watch components of the tree and show in displays of
/// the tree (the message manager's); destroy the node builder before the
/// component tree it built.
class NodeBuilder : public ITagBuildContext
{
public:
    /// Accumulated microseconds per tag.
    using BuildTimes = std::map<std::string, std::int32_t>;

    /// The registry of the build outlives the node builder's use of it, and
    /// so do the tags it knows (the editor's are ComposedTagTable(), in
    /// Editor/Tags/, which links every widget subsystem).
    NodeBuilder(SShared& registry, const TagTable& tags);
    ~NodeBuilder() override;
    NodeBuilder(const NodeBuilder&) = delete;
    NodeBuilder& operator=(const NodeBuilder&) = delete;

    // ---- Entry points --------------------------------------------------------------------

    /// Builds a "components" element into a new root component called
    /// rootName (sized width x height before its children read their
    /// geometry) and returns it. On a failure the partly built tree is
    /// destroyed and its names leave the registry before the CException
    /// passes on.
    std::unique_ptr<SmartComponent> BuildComponentTree(const Node& components, const std::string& rootName,
                                                       int width, int height);
    /// Builds every child of element into parent, at depth (0 for the root's
    /// children), keeping the position constants ("PW", "PH", "PXB".."PYC") up
    /// to date between siblings. True, or a CException.
    virtual bool BuildComponentsNode(const Node& element, SmartComponent& parent, int depth);
    /// Builds one component element (and its children) into parent.
    virtual void BuildComponentNode(const Node& element, SmartComponent& parent, int depth);
    /// An "xmlfile_component": the GUI builder reads the file it names. Here:
    /// a CException (no file reading in the node builder).
    virtual void BuildXMLFileComponentNode(SmartComponent& parent, int depth, const Node& element);
    /// Builds an "actions" element: actions, "connect", "multi_connect",
    /// "accessibilitylayer" and nested "actions". True, or a CException.
    virtual bool BuildActionsNode(const Node& element);
    virtual bool BuildConnectNode(const Node& element);
    virtual bool BuildMultiConnectNode(const Node& element);

    // ---- Factories ----------------------------------------------------------------------------

    /// The component tag factory: a new widget for the tag, or null. May clear
    /// buildChildren (the widget reads its child elements itself).
    std::unique_ptr<SmartComponent> CreateComponent(const Node& element, const std::string& tag,
                                                    const std::string& name, std::uint8_t& buildChildren);
    /// The action tag factory: a new action for the tag, or null.
    std::unique_ptr<ISmartComponentListener> CreateAction(const Node& element, const std::string& tag,
                                                          const std::string& title);

    // ---- Extension operations (overridden by the GUI builders) -------------------------------

    /// Tags the factory does not know: a slider of the slider factory (true
    /// when created): CreateStandardSlider here.
    virtual bool CreateSliderComponent(std::unique_ptr<SmartComponent>& widget, const Node& element,
                                       const std::string& tag, const std::string& name);
    /// The slider for "slider", "softbar" and the slider view tags, made by
    /// the tag table's fallback (the sliders' folder brings it; true when
    /// created); false for any other tag or a table without it. A slider
    /// that cannot be built raises its CException.
    bool CreateStandardSlider(std::unique_ptr<SmartComponent>& widget, const Node& element,
                              const std::string& tag, const std::string& name);
    /// Sets buildChildren to 1 and returns null.
    virtual std::unique_ptr<SmartComponent>
    CreateUnknownComponent(const Node& element, const std::string& name, std::uint8_t& buildChildren);
    /// Null here.
    std::unique_ptr<SmartComponent> CreateExtraComponent(const Node& element,
                                                         const std::string& name) override;
    /// Action tags the factory does not know: null here.
    virtual std::unique_ptr<ISmartComponentListener> CreateCustomAction(const Node& element,
                                                                        const std::string& title);
    /// Makes widget a visible child of parent, reads its common attributes,
    /// adds it as smart child and registers it under its name. A name
    /// registered already raises "Component <name> already found.".
    virtual SmartComponent& AttachAndRegisterComponent(SmartComponent& parent,
                                                       std::unique_ptr<SmartComponent> widget,
                                                       const Node& element);
    /// An "accessibilitylayer" element of the actions: read into the
    /// build's keyboard-navigation layers (made by BuildAccessibilityLayers).
    /// Logged and skipped when the table makes no layers.
    virtual void AddAccessibilityLayer(const Node& element, const std::string& title);
    /// Makes the keyboard-navigation layers once the whole GUI is built.
    void BuildAccessibilityLayers();
    /// Null when the table makes no layers.
    IAccessibilityLayers* GetAccessibilityLayers() const { return mAccessibilityLayers.get(); }

    // ---- Lookups ----------------------------------------------------------------------------------

    /// The component named by the attribute (constants resolved); null when
    /// the attribute is absent and not required. Absent and required:
    /// "Attribute (<attributeName>) required not defined"; unknown name:
    /// "Widget (<name>) not found on node <context>".
    SmartComponent* GetComponentFromAttribute(const rapidxml::xml_attribute<>* attribute,
                                              const std::string& attributeName, const std::string& context,
                                              bool required) override;
    /// True for the components that only the first processor slot's GUI has.
    static bool IsFirstSlotOnlyComponent(const std::string& name);

    // ---- Shared components ------------------------------------------------------------------

    /// The "sharedcomponents" element: drops the previous shared objects
    /// (tooltip managers, message manager, colour selector), then builds each
    /// child. A null element only drops them. True, or a CException.
    virtual bool BuildSharedComponentsNode(const Node* element);
    /// One child of "sharedcomponents".
    virtual void BuildSharedComponent(const Node& child);
    /// Tags of the GUI builder's own; false makes the tag an error. True here
    /// (unknown tags are ignored).
    virtual bool BuildCustomSharedComponent(const Node& child);
    /// The sample memory whose index the element's "memory-index" (element,
    /// then its predefined style) names; null when none has it or the
    /// element names none.
    ISampleMemory* FindSampleMemory(const Node& element) const override;
    const std::vector<std::unique_ptr<ISampleMemory>>& GetSampleMemories() const { return mSampleMemories; }
    /// The loading elements of "sharedcomponents"; the GUI builder reads
    /// files and styles. Here: a CException naming the element.
    virtual void LoadPredefinedStylesFile(const Node& element);
    virtual void AddPredefinedStyle(const Node& element);
    virtual void LoadTemplateFile(const Node& element);
    /// End of the build: the message manager becomes a child of the
    /// component its "parent" names (root when none). A parent that does not
    /// exist is an error of the description (CException); the builder then
    /// keeps the message manager.
    void AttachMessageManager(SmartComponent& root);

    /// The bubble of "text_tooltip".
    juce::Component* GetTooltipDisplay() const { return mTooltipDisplay.get(); }
    IBuildTooltips* GetTextTooltipManager() const { return mTextTooltipManager.get(); }
    IBuildTooltips* GetParamTooltipManager() const { return mParamTooltipManager.get(); }
    /// The message manager while the builder still owns it, else null.
    SmartComponent* GetOwnedMessageManager() const { return mMessageManager.get(); }
    juce::Component* GetColourSelector() const;

    // ---- Build state ------------------------------------------------------------------------------

    SShared& GetRegistry() override { return mRegistry; }
    /// 0 for the first processor slot's GUI (the registry's slot index).
    int GetSlotIndex() const override;
    const std::string& GetProductName() const override { return mProductName; }
    void SetProductName(const std::string& name) { mProductName = name; }
    /// Option flags; kCheckBindings runs the consistency checks of built objects.
    static constexpr std::uint32_t kCheckBindings = 2u;
    std::uint32_t GetOptionFlags() const { return mOptionFlags; }
    void SetOptionFlags(std::uint32_t flags) { mOptionFlags = flags; }
    bool ChecksBindings() const override { return (mOptionFlags & kCheckBindings) != 0; }

    /// Used-tag recording (a developer switch): the component and action tags built.
    void SetRecordUsedTags(bool record) { mRecordUsedTags = record; }
    bool IsRecordingUsedTags() const { return mRecordUsedTags; }
    const std::set<std::string>& GetUsedTags() const { return mUsedTags; }
    const BuildTimes& GetComponentBuildTimes() const { return mComponentBuildTimes; }
    const BuildTimes& GetActionBuildTimes() const { return mActionBuildTimes; }

    /// How the voice-group actions copy one group's settings into another
    /// (the preset manager's copy); none: such copies are logged and skipped.
    void SetGroupSettingsCopier(GroupSettingsCopier copier) { mGroupSettingsCopier = std::move(copier); }
    const GroupSettingsCopier& GetGroupSettingsCopier() const override { return mGroupSettingsCopier; }

    /// The actions of the build, owned here, in creation order.
    std::size_t GetActionCount() const { return mActions.size(); }
    /// Tells every action, in creation order, that the whole GUI is built
    /// (ISmartComponentListener::onAllGUILoaded); the GUI builder calls it
    /// once the components have had theirs.
    void NotifyActionsAllGuiLoaded();
    /// Destroys every action (after their connections' sources are gone or
    /// before the registry forgets them); their registry entries are removed.
    void ClearActions();

    /// The "layout" and "animated-layout" actions of the last "actions"
    /// element, in creation order (owned with the other actions).
    const std::vector<ISmartComponentListener*>& GetLayouts() const { return mLayouts; }

    /// Window-resizer buttons created by the build, in order (not owned).
    const std::vector<juce::Component*>& GetWindowResizerButtons() const { return mWindowResizerButtons; }
    /// The last tutorial zone overlay created (not owned); null before and once it is gone.
    SmartComponent* GetTutoZoneSelection() const;
    /// The last tutorial action created (not owned); null before.
    ISmartComponentListener* GetTutorialAction() const { return mTutorialAction; }

    /// Catalogue entries whose GUIs offer no components beyond the factory's:
    /// unknown tags go to CreateUnknownComponent for them, to
    /// CreateExtraComponent for every other product.
    static bool HasNoExtraComponents(std::int32_t catalogueEntry);

protected:
    void RecordUsedTag(const std::string& tag);
    void AddBuildTime(BuildTimes& times, const std::string& tag, std::int64_t microseconds);

private:
    /// Takes the names of a tree whose build failed out of the registry.
    void ForgetTree(SmartComponent& root);
    struct OwnedAction;
    void RegisterAction(const std::string& title, std::unique_ptr<ISmartComponentListener> action);
    void BuildActionChild(const Node& child);
    void DropSharedComponents();
    void BuildTextTooltip(const std::string& tag);
    void BuildMessageManager(const Node& child, const std::string& tag);
    void BuildSampleMemory(const Node& child, const std::string& tag);

    SShared& mRegistry;
    const TagTable& mTags;
    std::string mProductName;
    std::uint32_t mOptionFlags = 0;
    bool mRecordUsedTags = false;
    GroupSettingsCopier mGroupSettingsCopier;
    std::set<std::string> mUsedTags;
    BuildTimes mComponentBuildTimes;
    BuildTimes mActionBuildTimes;
    std::vector<std::unique_ptr<OwnedAction>> mActions;
    std::vector<ISmartComponentListener*> mLayouts;
    std::vector<juce::Component*> mWindowResizerButtons;
    // Shared components. The managers go before the displays they show in.
    std::unique_ptr<juce::Component> mTooltipDisplay;
    std::unique_ptr<SmartComponent> mMessageManager;
    std::string mMessageManagerParent;
    std::unique_ptr<IBuildTooltips> mTextTooltipManager;
    std::unique_ptr<IBuildTooltips> mParamTooltipManager;
    std::unique_ptr<ColorSelector> mColourSelector;
    ISmartComponentListener* mTutorialAction = nullptr;
    juce::Component::SafePointer<juce::Component> mTutoZoneSelection;
    std::unique_ptr<IAccessibilityLayers> mAccessibilityLayers;
    std::vector<std::unique_ptr<ISampleMemory>> mSampleMemories;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
