#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/Layout/Flex.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// What a "dynalist" element says: how the copies are placed, the template
/// child they are copied from, how many to start with, and the connections
/// made inside every copy.
struct DynaListAttributes
{
    struct Connection
    {
        std::string src;
        std::string signal;
        std::string dest;
        std::string slot;
    };

    enum Display : int
    {
        kVertical = 0,
        kGrid = 1,
    };

    int display = kVertical;
    int padding = 0;
    std::string templateName;
    std::uint64_t initialCount = 0;
    std::vector<Connection> connections;

    /// Reads the element's attributes (from the element, else its predefined
    /// style) and the "connect" children of its "signals" child; a missing
    /// required attribute is reported with the list's name.
    static DynaListAttributes Read(const rapidxml::xml_node<>& node, const std::string& name,
                                   DeclarativeUI::SShared& shared);
};

/// A list whose elements are copies of a template child ("dynalist"), added
/// and removed at run time ("Resize", "EmplaceBack", "DeleteBack"). Each copy
/// is named with its index before the template's name, and the template's
/// connections are made inside it. The copies are stacked vertically (by the
/// Flex) or wrapped in a grid, and the list's height follows them. Message
/// thread only.
class DynaList : public DeclarativeUI::Flex, public DynaListAttributes
{
public:
    DynaList(const std::string& name, DynaListAttributes attributes);

    /// The creator of "dynalist".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    /// The list's own placement, also for the layouts the Flex starts itself.
    void Layout() override;
    bool CreateSlot(const std::string& name) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;

    void Resize(std::size_t count);
    void EmplaceBack();
    void DeleteBack();
    void Relayout(std::size_t start);

    /// A copy of the component and its smart children, named suffix + name.
    std::unique_ptr<DeclarativeUI::SmartComponent> CopyComponent(const DeclarativeUI::SmartComponent& source,
                                                                 const std::string& suffix);

    const std::vector<DeclarativeUI::SmartComponent*>& GetElements() const { return mElements; }
    DeclarativeUI::SmartComponent* GetTemplate() const { return mTemplate; }

private:
    /// Runs a change asked for by a slot, logging a description error found
    /// only then instead of letting it escape into the host's event loop.
    void ChangeFromSlot(const std::function<void()>& change);
    void RemoveLast();
    void Connect(DeclarativeUI::SmartComponent& copy, const std::string& suffix);
    DeclarativeUI::SmartComponent* FindInCopy(DeclarativeUI::SmartComponent& copy, const std::string& name);
    int Gap() const;

    DeclarativeUI::SmartComponent* mTemplate = nullptr;
    std::vector<DeclarativeUI::SmartComponent*> mElements;
    bool mBusy = false;
};

} // namespace Quenmar::JuceQuenmarLib
