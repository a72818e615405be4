#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class ISampleMemory;
class ISmartComponentListener;
class SShared;
class SmartComponent;
struct ActionTagRow;
struct ComponentTagRow;
struct SharedComponentMakers;

/// What a tag's creator may ask of the build that runs it: the few calls
/// the widgets need, so that a widget folder knows its creators and never
/// the builder.
class ITagBuildContext
{
public:
    using Node = rapidxml::xml_node<>;
    /// How the voice-group actions copy one group's settings into another.
    using GroupSettingsCopier = std::function<void(int source, int destination)>;

    virtual ~ITagBuildContext() = default;

    /// The registry of the build.
    virtual SShared& GetRegistry() = 0;
    /// 0 for the first processor slot's GUI.
    virtual int GetSlotIndex() const = 0;
    virtual const std::string& GetProductName() const = 0;
    /// A widget the GUI builder offers for the element in place of the
    /// factory's; null when it has none.
    virtual std::unique_ptr<SmartComponent> CreateExtraComponent(const Node& element,
                                                                 const std::string& name) = 0;
    /// The component the attribute names (constants resolved); null when the
    /// attribute is absent and not required, else a CException.
    virtual SmartComponent* GetComponentFromAttribute(const rapidxml::xml_attribute<>* attribute,
                                                      const std::string& attributeName,
                                                      const std::string& context, bool required) = 0;
    virtual const GroupSettingsCopier& GetGroupSettingsCopier() const = 0;
    /// The sample memory the element's "memory-index" names; null when none has it.
    virtual ISampleMemory* FindSampleMemory(const Node& /*element*/) const { return nullptr; }
    /// Whether built objects run their consistency checks (tabbed groups' bindings).
    virtual bool ChecksBindings() const = 0;
};

/// What a component construction receives.
struct ComponentCreation
{
    ITagBuildContext& mContext;
    const rapidxml::xml_node<>& mElement;
    const std::string& mTag;
    const std::string& mName;
    /// Cleared by widgets that read their child elements themselves.
    std::uint8_t& mBuildChildren;
    const ComponentTagRow& mRow;
};

/// Makes the widget of one tag (null when the construction gives none).
using ComponentCreator = std::unique_ptr<SmartComponent> (*)(const ComponentCreation&);

/// One tag of the component tag factory. A row without a creator names a
/// widget class this build does not have: the tag makes a plain stand-in
/// component and logs that the class is not available.
struct ComponentTagRow
{
    const char* mTag;
    /// The widget class the tag makes.
    const char* mClassName;
    ComponentCreator mCreate;
    std::uint32_t mFlags;
    /// The tag hash descriptions written elsewhere use for this widget, when
    /// only that hash is known and not its text: an element whose tag hashes
    /// to it makes the widget too. 0 for none (mTag alone names the row).
    std::uint64_t mKnownHash = 0;
};

namespace ComponentTagFlags
{
/// The widget reads its child elements itself: they are not built as components.
constexpr std::uint32_t kClearsChildren = 1u;
/// The widget is one of the window-resizer buttons the builder keeps.
constexpr std::uint32_t kWindowResizer = 2u;
/// The widget is the tutorial editor's zone overlay, which the builder keeps.
constexpr std::uint32_t kTutoZoneSelection = 4u;
} // namespace ComponentTagFlags

/// What an action construction receives.
struct ActionCreation
{
    ITagBuildContext& mContext;
    const rapidxml::xml_node<>& mElement;
    const std::string& mTag;
    const std::string& mTitle;
    const ActionTagRow& mRow;
};

using ActionCreator = std::unique_ptr<ISmartComponentListener> (*)(const ActionCreation&);

/// One tag of the action tag factory. A row without a creator names an
/// action class this build does not have: the tag makes a stand-in action
/// (no signals, no slots) and logs that the class is not available.
struct ActionTagRow
{
    const char* mTag;
    const char* mClassName;
    ActionCreator mCreate;
};

/// A run of rows that one folder owns (a view of its array, never a copy).
template <class Row> class TagRowSpan
{
public:
    constexpr TagRowSpan() = default;
    template <std::size_t Count>
    constexpr TagRowSpan(const Row (&rows)[Count]) // NOLINT: an array is meant to convert
        : mBegin(rows), mSize(Count)
    {
    }
    constexpr const Row* begin() const { return mBegin; }
    constexpr const Row* end() const { return mBegin + mSize; }
    constexpr std::size_t size() const { return mSize; }

private:
    const Row* mBegin = nullptr;
    std::size_t mSize = 0;
};

/// Makes the widget of a tag that no row names, for a family of tags a
/// folder recognises itself (the sliders' views). False when the tag is not
/// of the family; usedNames, when given, collects the classes it made.
using FallbackComponentCreator = bool (*)(std::unique_ptr<SmartComponent>& widget, ITagBuildContext& context,
                                          const rapidxml::xml_node<>& element, const std::string& tag,
                                          const std::string& name, std::set<std::string>* usedNames);

/// The tags of one widget subsystem: its component rows and its action rows.
struct TagSpans
{
    TagRowSpan<ComponentTagRow> mComponents;
    TagRowSpan<ActionTagRow> mActions;
    /// Tried, in the spans' order, for a tag no row names; none by default.
    FallbackComponentCreator mFallback = nullptr;
    /// The shared objects this subsystem makes; the first span that offers
    /// one kind makes it. None by default.
    const SharedComponentMakers* mSharedComponents = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
