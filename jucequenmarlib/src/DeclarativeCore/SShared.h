#pragma once

#include <algorithm>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <tsl/robin_map.h>

#include "math/ArithmeticExpression.h"
#include "error/CException.h"
#include "DeclarativeCore/ComponentTemplate.h"
#include "DeclarativeCore/ExpansionBudget.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "Utils/SSharedConstants.h"

namespace Quenmar::JuceQuenmarLib
{
class IMidiAssignmentManager;
class IPresetManager;
class ISamplesManager;
class ParamTooltipManager;
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The shared context of a built GUI or of one parameter-actions file, through
/// which actions and widgets find each other and the description's constants:
/// text constants (substituted into attribute texts), double constants (the
/// variables of arithmetic expressions), colour constants (named by colour
/// attributes), the syntax version, and for an
/// actions file its processor slot and resource folder. Used by one thread at
/// a time (the message thread for GUI builds, the initialising thread for
/// actions files); it lives only while its description is read.
class IParameterControllerGenerator;

class SShared : public SSharedConstants
{
public:
    /// Built objects by name; the registry owns none of them.
    using HolderMap = tsl::robin_map<std::string, ISignalSlotHolder*>;
    /// Further named objects that only send signals, searched last.
    using NamedSignalSource = std::pair<std::string, Signals*>;
    /// Predefined styles by name; the elements belong to documents the
    /// builder keeps for the whole build.
    using StyleMap = std::map<std::string, rapidxml::xml_node<>*>;

    /// The signals of the component called name, else of the action (an
    /// action without signals raises "Action '<name>' can't send signals."),
    /// else of the first named object, else the parent's; otherwise
    /// CException "'<name>' not found in components and actions.".
    Signals* GetSignalsOf(const std::string& name) override;
    /// The slots of the component called name, else of the action ("Action
    /// '<name>' can't receive signals."); otherwise the not-found CException.
    Slots* GetSlotsOf(const std::string& name) override;

    HolderMap& GetComponents() { return mComponents; }
    const HolderMap& GetComponents() const { return mComponents; }
    HolderMap& GetActions() { return mActions; }
    const HolderMap& GetActions() const { return mActions; }
    void AddNamedObject(const std::string& name, Signals* signals)
    {
        mNamedObjects.emplace_back(name, signals);
    }
    /// Forgets every entry of that object (it is going away).
    void RemoveNamedObject(const Signals* signals)
    {
        mNamedObjects.erase(std::remove_if(mNamedObjects.begin(), mNamedObjects.end(),
                                           [signals](const NamedSignalSource& entry)
                                           { return entry.second == signals; }),
                            mNamedObjects.end());
    }
    StyleMap& GetStyles() { return mStyles; }

    /// A registry linked to another (a part's GUI shown inside the main GUI)
    /// looks there for what it does not hold itself: its own entries always
    /// come first, so a linked registry answers every name it knows as before.
    /// Null (the default): no fallback. Not owned; the caller unlinks before
    /// the parent goes.
    void SetParent(SShared* parent) { mParent = parent; }
    SShared* GetParent() const { return mParent; }
    /// The component called name (a null entry counts as none), else the
    /// parent's; null when neither has it.
    ISignalSlotHolder* FindComponent(const std::string& name) const;

    /// The component called name. Missing or null: CException "[<context>]
    /// Mandatory component <name> not found. <detail>" (the bracketed context
    /// and the detail only when not empty).
    ISignalSlotHolder* GetRequiredComponent(const std::string& name, const std::string& context,
                                            const std::string& detail) const;
    /// GetRequiredComponent cast to T; a component of another class raises the
    /// same form with " has wrong type." in place of " not found.".
    template <class T>
    T* GetRequiredComponentAs(const std::string& name, const std::string& context,
                              const std::string& detail) const
    {
        T* component = dynamic_cast<T*>(GetRequiredComponent(name, context, detail));
        if (component == nullptr)
            QUENMAR_THROW(RequiredComponentMessage(name, " has wrong type.", context, detail));
        return component;
    }

    /// True unless the double constant "IS_USING_PLAYLISTS" exists with a
    /// value other than 1.
    bool IsUsingPlaylists() const;

    /// The style named by the element's "predefined-style" (constants
    /// substituted); null for a null element or one without the attribute.
    /// An unknown name raises "Style <name> not existing".
    rapidxml::xml_node<>* GetPredefinedStyleNode(const rapidxml::xml_node<>* element) const;
    /// The style named by the attribute's value (constants substituted); null
    /// for a null attribute; an unknown name raises "Style <name> not existing".
    rapidxml::xml_node<>* GetStyleNodeFromAttribute(const rapidxml::xml_attribute<>* attribute) const;
    /// The attribute's text (element first, then style) with the constants
    /// substituted, split at any of the separator characters; empty when absent.
    std::vector<std::string> GetAttributeAsList(const rapidxml::xml_node<>* element,
                                                const rapidxml::xml_node<>* style, const std::string& name,
                                                const std::string& separators) const;

    /// The element's attribute, else its predefined style's, with the
    /// constants substituted; empty when neither has it.
    std::string GetStyledAttribute(const rapidxml::xml_node<>& element, const char* name) const;

    /// The element's own attribute (no style) with the string constants
    /// substituted; with the braced syntax a reference to an unknown name
    /// stays as written. Absent: CException "[<context>: ]Attribute (<name>)
    /// required not defined".
    std::string GetRequiredAttributeValue(const std::string& name, const rapidxml::xml_node<>* element,
                                          const std::string& context) const;

    const ExpressionHashConstants& GetDoubleConstants() const { return mDoubleConstants; }
    ExpressionHashConstants& GetDoubleConstants() { return mDoubleConstants; }

    /// Adds a double constant. A name that exists raises CException "Double
    /// constant <name>already exists !" unless ignoreIfExists, which keeps the
    /// old value.
    void AddDoubleConstant(const std::string& name, double value, bool ignoreIfExists);
    /// Adds a text constant. A name that exists raises CException "String
    /// constant <name> already exists !" unless ignoreIfExists (old value
    /// kept). With the bare syntax (version 1) a name that is part of another
    /// name, or the reverse, raises "Conflict in constant names (one is a
    /// substring of the other): <name> vs <other> ".
    void AddStringConstant(const std::string& name, const std::string& value, bool ignoreIfExists);

    /// Colour constants: name -> 32-bit ARGB.
    using ColourConstants = std::map<std::string, std::uint32_t>;
    const ColourConstants& GetColourConstants() const { return mColourConstants; }
    /// Adds a colour constant. A name that exists raises CException "Color
    /// constant <name> already exists !" unless ignoreIfExists (old value kept).
    void AddColourConstant(const std::string& name, std::uint32_t argb, bool ignoreIfExists);

    /// Loop variables and temporary bindings change and remove their constants.
    void SetStringConstant(const std::string& name, const std::string& value)
    {
        mStringConstants[name] = value;
    }
    void SetDoubleConstant(const std::string& name, double value) { mDoubleConstants[name] = value; }
    void RemoveStringConstant(const std::string& name) { mStringConstants.erase(name); }
    void RemoveDoubleConstant(const std::string& name) { mDoubleConstants.erase(name); }

    int GetSyntaxVersion() const { return mSyntaxVersion; }
    /// Version 2 and above select braced references ("${NAME}") and lift the
    /// substring rule of the bare notation.
    void SetSyntaxVersion(int version)
    {
        mSyntaxVersion = version;
        mBracedSyntax = version > 1;
    }

    // ---- Parameters of the widgets ---------------------------------------------

    /// Turns a parameter name of a component into its id (-1: unknown). The
    /// flag says whether to look among internal parameters; a resolver may
    /// correct it for a known name.
    using ParamIdResolver =
        std::function<int(const std::string& componentName, const std::string& paramName, bool& internal)>;
    void SetParamIdResolver(ParamIdResolver resolver) { mParamIdResolver = std::move(resolver); }
    /// The resolver's answer; -1 without resolver.
    int ResolveParamName(const std::string& componentName, const std::string& paramName,
                         bool& internal) const;
    IParameterControllerGenerator* GetParamControllerGenerator() const { return mParamControllerGenerator; }
    void SetParamControllerGenerator(IParameterControllerGenerator* generator)
    {
        mParamControllerGenerator = generator;
    }
    /// The parameter tooltip manager that bound widgets register with; the
    /// builder owns it. Null: bound widgets get no parameter tooltip.
    ParamTooltipManager* GetTooltipManager() const { return mTooltipManager; }
    void SetTooltipManager(ParamTooltipManager* manager) { mTooltipManager = manager; }
    /// Build switches; kStrictParamLookup makes an unknown parameter name an error.
    static constexpr std::uint32_t kStrictParamLookup = 1u;
    /// Actions that look components up after the build leave a missing one
    /// empty instead of failing (tools and partial GUIs).
    static constexpr std::uint32_t kTolerateMissingComponents = 2u;
    std::uint32_t GetBuildFlags() const { return mBuildFlags; }
    void SetBuildFlags(std::uint32_t flags) { mBuildFlags = flags; }

    /// Adds the "item_list(<param>)" form to the string constants: such a
    /// text (after substitution) becomes the item names of that discrete
    /// parameter joined with ",".
    std::string ResolveConstants(const std::string& text) const override;

    /// Widgets check that they lie inside their parent (on unless a tool turns it off).
    bool IsCheckingComponentBounds() const { return mCheckComponentBounds; }
    void SetCheckComponentBounds(bool check) { mCheckComponentBounds = check; }
    /// The build runs inside a host ("hide-if-hosted", "disable-if-hosted").
    bool IsHosted() const { return mHosted; }
    void SetHosted(bool hosted) { mHosted = hosted; }
    /// The build is for the stand-alone application, whose extras (audio
    /// settings) the GUI shows only there; its widgets learn it as they are made.
    bool IsStandalone() const { return mStandalone; }
    void SetStandalone(bool standalone) { mStandalone = standalone; }

    // ---- Component templates ------------------------------------------------

    using TemplateMap = std::unordered_map<std::string, ComponentTemplateDefinition>;
    TemplateMap& GetComponentTemplates() { return mComponentTemplates; }
    const TemplateMap& GetComponentTemplates() const { return mComponentTemplates; }
    /// True while some template body is being expanded.
    bool IsInsideTemplate() const { return mInsideTemplate; }
    void SetInsideTemplate(bool inside) { mInsideTemplate = inside; }
    /// Instances being expanded, one inside the other.
    int GetTemplateDepth() const { return mTemplateDepth; }
    void SetTemplateDepth(int depth) { mTemplateDepth = depth; }
    /// What the loops, arrays and template instances of the build may still
    /// repeat (the GUI builder starts it for each build).
    ExpansionBudget& GetExpansionBudget() { return mExpansionBudget; }

    /// Reads a colour text (a colour expression of the look-and-feel) as ARGB.
    using ColourReader = std::function<std::uint32_t(const SShared&, const std::string&)>;
    /// The GUI builder installs the look-and-feel's reader; without one a
    /// colour text must be a colour constant's name or a hexadecimal ARGB
    /// ("0xAARRGGBB", "#AARRGGBB" or bare hex digits).
    void SetColourReader(ColourReader reader) { mColourReader = std::move(reader); }
    std::uint32_t ReadColour(const std::string& text) const;

    /// Removes a colour constant (a template's colour attribute).
    void RemoveColourConstant(const std::string& name) { mColourConstants.erase(name); }
    void SetColourConstant(const std::string& name, std::uint32_t argb) { mColourConstants[name] = argb; }

    /// Expands an array element (or an element with "replace"/"group"
    /// children): each copy's children go to the callback, filtered by name.
    using ArrayExpander =
        std::function<void(const rapidxml::xml_node<>& array, std::string_view filter,
                           const std::function<void(rapidxml::xml_node<>&)>& callback, bool defineDoubles)>;
    /// The GUI builder installs its expander; without one arrays are refused.
    void SetArrayExpander(ArrayExpander expander) { mArrayExpander = std::move(expander); }
    const ArrayExpander& GetArrayExpander() const { return mArrayExpander; }

    uint32_t GetSlotIndex() const { return mSlotIndex; }
    void SetSlotIndex(uint32_t slot) { mSlotIndex = slot; }
    const std::string& GetResourceFolder() const { return mResourceFolder; }
    void SetResourceFolder(const std::string& folder) { mResourceFolder = folder; }
    /// The folder of the GUI description file being built (empty outside a GUI build).
    const std::string& GetGuiFolder() const { return mGuiFolder; }
    void SetGuiFolder(const std::string& folder) { mGuiFolder = folder; }
    /// The instrument's preset manager and the samples manager of the slot
    /// the GUI is built for; either may be null. Not owned.
    IPresetManager* GetPresetManager() const { return mPresetManager; }
    void SetPresetManager(IPresetManager* manager) { mPresetManager = manager; }
    ISamplesManager* GetSamplesManager() const { return mSamplesManager; }
    /// For the widgets that show samples and the sample memories: the samples
    /// manager, made by the provider on the first request when none was set,
    /// so a GUI without them never makes one. May still be null.
    ISamplesManager* RequireSamplesManager();
    using SamplesManagerProvider = std::function<ISamplesManager*()>;
    void SetSamplesManagerProvider(SamplesManagerProvider provider)
    {
        mSamplesManagerProvider = std::move(provider);
    }
    /// The plug-in instance's MIDI assignment manager; null when the GUI is
    /// built without a plug-in controller. Not owned.
    IMidiAssignmentManager* GetMidiAssignmentManager() const { return mMidiAssignmentManager; }
    void SetMidiAssignmentManager(IMidiAssignmentManager* manager) { mMidiAssignmentManager = manager; }
    void SetSamplesManager(ISamplesManager* manager) { mSamplesManager = manager; }

private:
    static std::string RequiredComponentMessage(const std::string& name, const std::string& body,
                                                const std::string& context, const std::string& detail);

    ExpressionHashConstants mDoubleConstants;
    ColourConstants mColourConstants;
    int mSyntaxVersion = 1;
    uint32_t mSlotIndex = 0;
    std::string mResourceFolder;
    std::string mGuiFolder;
    IPresetManager* mPresetManager = nullptr;
    ISamplesManager* mSamplesManager = nullptr;
    SamplesManagerProvider mSamplesManagerProvider;
    IMidiAssignmentManager* mMidiAssignmentManager = nullptr;
    StyleMap mStyles;
    HolderMap mComponents;
    HolderMap mActions;
    std::vector<NamedSignalSource> mNamedObjects;
    SShared* mParent = nullptr;
    ParamIdResolver mParamIdResolver;
    IParameterControllerGenerator* mParamControllerGenerator = nullptr;
    ParamTooltipManager* mTooltipManager = nullptr;
    std::uint32_t mBuildFlags = 0;
    bool mCheckComponentBounds = true;
    bool mHosted = false;
    bool mStandalone = false;
    TemplateMap mComponentTemplates;
    bool mInsideTemplate = false;
    int mTemplateDepth = 0;
    ExpansionBudget mExpansionBudget;
    ColourReader mColourReader;
    ArrayExpander mArrayExpander;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
