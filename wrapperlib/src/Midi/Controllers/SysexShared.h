#pragma once

// The build context of one controller screen description: its constants (from
// the declarative registry), the tag rows that create components, and the
// name registry through which connections and tab groups find their ends.
// It lives as long as the built tree: it owns the tab groups. One thread at a
// time (the message thread).

#include "DeclarativeCore/SShared.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

class ISysexAction;
class OutputHWManager;
class SysexComponent;

class SysexShared : public JuceQuenmarLib::DeclarativeUI::SShared
{
public:
    using Node = rapidxml::xml_node<>;
    /// Makes the component of one element (null: the element cannot be built).
    using Creator = std::function<std::unique_ptr<SysexComponent>(SysexShared&, const Node& element,
                                                                  const std::string& title)>;

    /// The root is made by the manager, never registered by name and never activated.
    SysexShared(OutputHWManager* manager, SysexComponent& root);
    ~SysexShared() override;

    /// CException "[SYXML] '<name>' not found in components and actions." for an unknown name.
    JuceQuenmarLib::DeclarativeUI::Signals* GetSignalsOf(const std::string& name) override;
    JuceQuenmarLib::DeclarativeUI::Slots* GetSlotsOf(const std::string& name) override;

    /// A tag row; a row of a taken tag replaces it.
    void AddCreator(const std::string& tag, Creator creator) { mCreators[tag] = std::move(creator); }
    const Creator* FindCreator(const std::string& tag) const;
    /// A row of a two-line page: built with the manager, then given its screen attributes.
    template <class Page> void AddPageCreator(const std::string& tag)
    {
        AddCreator(tag,
                   [](SysexShared& builder, const Node& element,
                      const std::string& title) -> std::unique_ptr<SysexComponent>
                   {
                       if (builder.GetManager() == nullptr)
                           return nullptr;
                       auto page = std::make_unique<Page>(title, *builder.GetManager());
                       page->SetScreenAttributes(element, builder);
                       return page;
                   });
    }

    /// The component's name maps to it and its signal and slot tables.
    void RegisterComponent(SysexComponent& component);
    /// A new name maps to the action; a taken one is left alone.
    bool RegisterAction(ISysexAction& action);
    ISysexAction& AddOwnedAction(std::unique_ptr<ISysexAction> action);

    SysexComponent* FindComponent(const std::string& name) const;
    const std::map<std::string, SysexComponent*>& GetNamedComponents() const { return mNamedComponents; }
    const std::map<std::string, ISysexAction*>& GetNamedActions() const { return mNamedActions; }
    OutputHWManager* GetManager() const { return mManager; }
    SysexComponent& GetRoot() const { return mRoot; }

private:
    OutputHWManager* mManager;
    SysexComponent& mRoot;
    std::map<std::string, Creator> mCreators;
    std::map<std::string, SysexComponent*> mNamedComponents;
    std::map<std::string, ISysexAction*> mNamedActions;
    std::map<std::string, JuceQuenmarLib::DeclarativeUI::Signals*> mSignalsByName;
    std::map<std::string, JuceQuenmarLib::DeclarativeUI::Slots*> mSlotsByName;
    std::vector<std::unique_ptr<ISysexAction>> mOwnedActions;
};

} // namespace Quenmar::WrapperLib
