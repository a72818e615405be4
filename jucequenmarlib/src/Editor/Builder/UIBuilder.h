#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include <juce_gui_basics/juce_gui_basics.h>

#include "xml/xml_tools.h"
#include "DeclarativeCore/ComponentScales.h"
#include "DeclarativeCore/GuiScaleSource.h"
#include "DeclarativeCore/IParameterControllerGenerator.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"

namespace Quenmar::JuceQuenmarLib
{
class ALookAndFeel;
class IMidiAssignmentManager;
class IPresetManager;
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class IParameterController;
class ISmartComponentListener;
class NodeBuilder;
class TagTable;
class DebugToolWindow;
class IDebugToolController;
class SmartComponent;

/// One size the editor can be shown at: name and image-set path are
/// percentages ("100%"), width and height the root's size at that scale.
struct ResolutionEntry
{
    std::string name;
    std::string path;
    int width = 0;
    int height = 0;
};

/// A parsed GUI file: the text its tree points into, and the tree.
struct GuiDocument
{
    std::string text;
    xml_tools::Document document;
    xml_tools::Node* GetRoot() const { return document.first_node(); }
};

/// Told after every successful change of the GUI resolution.
class IResolutionListener
{
public:
    virtual ~IResolutionListener() = default;
    virtual void ResolutionChanged() = 0;
};

/// Builds one GUI description into a tree of SmartComponents under a root the
/// caller owns, and is the parameter-controller generator of its widgets. It
/// reads the root element's children in a fixed order (constants,
/// look-and-feel, resolutions, predefined styles, shared components,
/// templates, components, actions), pulls in sub-files, expands arrays and
/// loops, and runs the post-build phases. Every failure of a build is caught,
/// kept as the last error and logged; the build then returns false. One
/// builder serves one build, on the message thread.
class UIBuilder : public IParameterControllerGenerator
{
public:
    using Node = rapidxml::xml_node<>;
    using Document = xml_tools::Document;

    /// tags are the rows the build knows; they outlive the builder.
    UIBuilder(const TagTable& tags, IPresetManager* presetManager, SmartComponent* rootComponent,
              std::uint32_t slotIndex);
    ~UIBuilder() override;
    UIBuilder(const UIBuilder&) = delete;
    UIBuilder& operator=(const UIBuilder&) = delete;

    // ---- The pipeline -----------------------------------------------------------
    /// Builds guiFile (or alternateFile when given) under the root. False, with
    /// the last error set and logged, when anything failed.
    virtual bool BuildUI(const std::string& guiFile, const std::string& instrumentFolder,
                         const std::string& alternateFile, bool addResourceFolders, Node* componentsNode);
    /// Builds from one file; a given components element replaces the file's and
    /// its "actions" are then not read.
    virtual bool BuildUIFromXML(const std::string& file, Node* componentsNode);
    virtual void PrepareBuild() {}
    virtual IPresetManager* GetPresetManager() const { return mPresetManager; }
    virtual std::string GetProductName() const { return mProductName; }
    void SetProductName(const std::string& name);

    // ---- Component and action building (through the node builder) -----------
    /// Builds the element's children under parent (expanded; "params" skipped;
    /// a nested "components" built into the same parent).
    virtual bool BuildComponentsNode(const Node& element, SmartComponent& parent, int depth);
    /// Builds one component element; "xmlfile_component" pulls in a file.
    virtual bool BuildComponentNode(const Node& element, SmartComponent& parent, int depth);
    virtual bool BuildXMLFileComponentNode(SmartComponent& parent, int depth, const Node& element);
    /// Builds an "actions" element (actions, connections, nested "actions").
    virtual bool BuildActionsNode(const Node& element);
    /// A widget for a tag the node builder's table does not know; null when
    /// this builder has none either.
    virtual std::unique_ptr<SmartComponent> CreateComponent(const Node& element, const std::string& tag,
                                                            const std::string& name);
    /// A slider of the slider factory for the slider tags; false otherwise.
    virtual bool CreateSliderComponent(std::unique_ptr<SmartComponent>& widget, const Node& element,
                                       const std::string& tag, const std::string& name);
    /// An action for a tag the action factory does not know; null here.
    virtual std::unique_ptr<ISmartComponentListener> CreateCustomAction(const Node& element,
                                                                        const std::string& title);
    NodeBuilder& GetNodeBuilder() { return *mNodes; }
    /// Takes down the tooltip (text or parameter) that is showing, if any;
    /// a bubble fades after the delay.
    void HideTooltip(int delayMs);
    /// Handles a "sharedcomponents" child other than the file loaders.
    virtual bool BuildCustomSharedComponent(const Node& /*element*/) { return true; }
    virtual bool BuildSharedComponentsNode(const Node* element);
    /// Runs after every build outside the framework's own test program: a
    /// builder keeps here what it needs of the built GUI (the plug-in's, the
    /// preset toolbar's components).
    virtual void KeepBuiltComponents() {}

    /// Makes component visible under parent, reads its attributes, hands it to
    /// parent and registers it. A name already registered raises "Component
    /// <name> already found.".
    SmartComponent& AddComponent(SmartComponent& parent, std::unique_ptr<SmartComponent> component,
                                 const Node& element);
    /// The registered component named by the attribute (constants substituted).
    SmartComponent* GetComponentFromAttribute(const rapidxml::xml_attribute<>* attribute,
                                              const std::string& attributeName,
                                              const std::string& nodeDescription, bool required);
    /// The component called name in this GUI, else in the GUI its registry is linked to.
    SmartComponent* FindComponentByName(const std::string& name) const;
    void RegisterRootComponent(SmartComponent& root);
    /// Writes the recorded tags next to the GUI file (record flag only).
    void WriteUsedComponentsFile() const;

    // ---- Developer tools and about box ------------------------------------------------
    /// Shows the component "AboutPanel"; without one, logs an error and shows nothing.
    void OpenAboutBox();
    /// Opens the debug tool window (with the widget editor when asked) at
    /// (100, 100, 500, 680) and attaches its controller to every named
    /// component; nothing when it is open already, or when this builder
    /// makes no debug tool (CreateDebugWindow).
    void ShowDebugWindow(bool openWidgetEditor);
    /// Detaches the controller and destroys the window; nothing when closed.
    void CloseDebugWindow();
    DebugToolWindow* GetDebugWindow() const { return mDebugWindow.get(); }
    /// Makes controller (null: none) the listener of every named component of
    /// the build, with the root view; the previous one is detached first.
    void AttachDebugController(IDebugToolController* controller);
    IDebugToolController* GetDebugController() const { return mDebugController; }
    /// The debug tool's window, not shown yet: the tool lives above the
    /// builder, so the builders of real editors make it. Null here.
    virtual std::unique_ptr<DebugToolWindow> CreateDebugWindow(bool openWidgetEditor);
    /// Makes listener (null: none) the tutorial editor's watcher of every
    /// component of the build; the previous one is detached. A listener
    /// that is also a component then gets its InitAfterAllGUILoaded.
    void SetTutoEditorListener(ISmartComponentListener* listener);
    ISmartComponentListener* GetTutoEditorListener() const { return mTutoEditorListener; }

    // ---- GUI files ---------------------------------------------------------------
    /// Reads and parses one file; its root's "syntax_version" (default 1).
    static std::unique_ptr<GuiDocument> ReadGuiFile(const std::string& path, int& version);
    /// ReadGuiFile, refusing a version other than the main file's.
    std::unique_ptr<GuiDocument> LoadGuiFileChecked(const std::string& path) const;
    /// Finds the file in the resource folders, then LoadGuiFileChecked.
    std::unique_ptr<GuiDocument> LoadGuiFile(const std::string& name, std::string& foundPath) const;
    /// The skin the user chose last time (the stored "__SKIN__"); none by
    /// default. A stored skin that no longer exists falls back to the default one.
    virtual std::optional<std::string> GetStoredSkin() const;
    void LoadConstantsFile(const Node& element);
    void LoadPredefinedStylesFile(const Node& element);
    /// Loads the file an element names, keeps its document, reads its
    /// constants, then has read read its root, with the file as the current one.
    void ReadIncludedFile(const Node& element, std::vector<std::unique_ptr<GuiDocument>>& keep,
                          const std::function<void(const Node& root)>& read);
    void LoadTemplateFile(const Node& element);
    /// Reads a "templates" element, its "template-xml-file" children loaded
    /// where they stand among its templates.
    void ReadTemplatesNode(const Node& element);

    // ---- Constants and styles -------------------------------------------------------
    bool BuildConstantsAndMacrosNode(const Node* element, bool withBuiltIns);
    void ResetPositionConstants();
    bool BuildPredefinedStylesNode(const Node* element);
    void AddPredefinedStyle(const Node& element);
    void RemovePredefinedStyle(const Node& element);
    void BuildPredefinedStylesArray(const Node& element);
    const std::vector<std::string>& GetSkins() const { return mSkins; }
    const std::string& GetCurrentSkin() const { return mCurrentSkin; }
    /// The name a menu shows for the skin: its "display-name", else the skin's name.
    std::string GetSkinDisplayName(const std::string& skin) const;

    // ---- Resolutions -------------------------------------------------------------------
    bool BuildResolutionsNode(const Node* element);
    virtual void SetResolution(const std::string& name);
    virtual void UpdateRootCompSize();
    virtual void SelectImageSize();
    bool IncreaseResolution();
    bool DecreaseResolution();
    void SelectInitialResolution(int screenWidth, int screenHeight, float displayScale);
    const std::vector<ResolutionEntry>& GetResolutions() const { return mResolutions; }
    /// The resolution SetResolution(name) shows: the named one, or, when the
    /// root is taller than the screen below it allows, the largest that fits
    /// (the smallest when none does). A squeezed root would cut its texts.
    /// nullptr for a name that is no resolution.
    const ResolutionEntry* FindFittingResolution(const std::string& name) const;
    const std::string& GetCurrentResolution() const { return mCurrentResolution; }
    float GetGuiScale() const { return mGuiScale; }
    void AddResolutionListener(IResolutionListener* listener) { mResolutionListeners.push_back(listener); }
    void SetSelectImages(bool select) { mSelectImages = select; }

    // ---- Constants chosen by a parameter, reports --------------------------------
    static double GetDoubleConstantForParam(const Node& element, const std::string& constantName,
                                            UIBuilder& builder, SShared& shared);
    static std::string GetTextConstantForParam(const Node& element, const std::string& constantName,
                                               UIBuilder& builder, SShared& shared);

    // ---- State -----------------------------------------------------------------------------
    SShared& GetShared() { return mShared; }
    const SShared& GetShared() const { return mShared; }
    SmartComponent* GetRootComponent() const { return mRootComponent; }
    std::uint32_t GetSlotIndex() const { return mSlotIndex; }
    const std::string& GetLastError() const { return mLastError; }
    const std::string& GetCurrentXmlFile() const { return mCurrentXmlFile; }
    const std::string& GetGuiFile() const { return mGuiFile; }
    /// 2: strict parameter names; 4: record the used tags.
    static constexpr std::uint32_t kFlagStrictParams = 2;
    static constexpr std::uint32_t kFlagRecordUsedTags = 4;
    /// Also writes the word into the root and every registered component.
    void SetFlags(std::uint32_t flags);
    const std::map<std::string, std::int32_t>& GetComponentTimes() const;
    const std::map<std::string, std::int32_t>& GetActionTimes() const;
    const std::set<std::string>& GetUsedTags() const;
    bool IsRecordingUsedTags() const { return (mFlags & kFlagRecordUsedTags) != 0; }
    /// The plug-in's MIDI-assignment manager, which the MIDI-assignable
    /// widgets of the build use. A manager made for another layout than the
    /// builder's channels and controllers raises CException: its assignments
    /// would land on the wrong controllers.
    void SetMidiAssignmentManager(IMidiAssignmentManager* manager);
    /// Hosted instrument views set it (the built-in "__HOSTED__").
    void SetHosted(bool hosted) { mShared.SetHosted(hosted); }

    /// The parameter text read as a decimal id, as std::stoi reads it: no
    /// digit raises std::invalid_argument "invalid stoi argument", a value
    /// outside int std::out_of_range "stoi argument out of range". Builders
    /// that know parameters by name replace it.
    virtual int ResolveParamId(const std::string& componentName, const std::string& parameterText,
                               bool& internal);

    // IParameterControllerGenerator: builders of real GUIs make controllers.
    void DumpParams(int) override {}

protected:
    /// Display scale of the screen that shows the root (none off screen).
    virtual std::optional<float> GetRootDisplayScale() const;
    /// Gives the image manager the image-set name for "__SIZE__".
    virtual void SetImageSizeMacro(const std::string& path);
    /// Hands the GUI scale to the drawables and layouts under the root: the
    /// root's scales when the builder gave them, else to a view that owns its
    /// own (its override).
    virtual void ApplyGuiScale(float scale);
    /// The stripped path relative to the resources folder (error texts).
    std::string RelativeToResources(const std::string& path) const;
    /// The editor's application look-and-feel: the one the root draws with,
    /// else (main editor only) a new one the root owns; the library's
    /// instance when there is no root.
    ALookAndFeel& GetEditorLookAndFeel();
    /// Applies a "lookandfeel" element (or null) to the editor's look-and-feel.
    bool ApplyLookAndFeelNode(const Node* element);

private:
    void ProcessGuiFile(const std::string& name, const std::function<void(const Node&)>& callback);
    void BuildXMLFileContent(const Node& root, SmartComponent& parent, int depth, const std::string& title,
                             const std::string& fileName);
    void ApplyConstantsFile(const Node& root);
    void LoadSkins();
    bool BuildConstant(const Node& element);
    /// Stores the skin a "__SKIN__" element chose in slot 0's settings when
    /// they hold none yet.
    void StoreFirstSkin(const std::string& skin);
    void ReadSizeMacro(const Node& element);
    void ReadStylesLoop(const Node& loop);
    IParameterController* GetGuiSizeController();
    int FindResolutionIndex(const std::string& name) const;
    void ReportBuildTimes() const;
    /// Hands the root view the descendant of the root named by the components
    /// element's "opengl-bg" as its OpenGL background (none when that is no
    /// background); nothing without a name or a root view that draws one.
    void SetOpenGLBackground(const std::string& name);
    void RunPostBuildPhases();
    /// Puts the GUI's message manager into the built tree, on top of its parent's children.
    void AttachMessageManager();
    /// Gives the scale handles the build's resolutions and the switch between them.
    void ConnectScaleCorners();

    std::uint32_t mFlags = 0;
    std::string mGuiFile;
    std::string mInstrumentFolder;
    std::string mProductName;
    std::string mLastError;
    std::string mCurrentXmlFile;
    /// The found paths of the files being read, outermost first.
    std::vector<std::string> mOpenFiles;
    SmartComponent* mRootComponent;
    std::uint32_t mSlotIndex;
    SShared mShared;
    IPresetManager* mPresetManager;
    std::vector<IResolutionListener*> mResolutionListeners;
    std::int32_t mConstantsTime = 0;
    /// Builds the component and action elements; owns the actions.
    std::unique_ptr<NodeBuilder> mNodes;
    std::unique_ptr<GuiDocument> mMainDocument;
    std::vector<std::unique_ptr<GuiDocument>> mLoadedDocuments;
    std::vector<std::unique_ptr<GuiDocument>> mTemplateDocuments;
    /// Derived styles and loop/array copies of styles, kept until destruction.
    std::vector<std::unique_ptr<Document>> mExpandedNodes;
    std::vector<std::string> mSkins;
    std::map<std::string, std::string> mSkinDisplayNames;
    std::string mCurrentSkin;
    std::vector<ResolutionEntry> mResolutions;
    std::string mCurrentResolution;
    float mGuiScale = 1.0f;
    /// The scales the builder gives a root that has none of its own.
    ComponentScales mScales;
    /// Set while the root points at mScales (cleared if the root goes first).
    juce::Component::SafePointer<SmartComponent> mScaledRoot;
    /// The zoom the root's drawables, and those of every component under it,
    /// scale their fonts and lengths by (shared while mScaledRoot is set).
    GuiScaleSource mGuiScaleSource;
    int mGuiSizeParamId = ParametersAttributes::kNoParam;
    std::string mGuiSizeText;
    std::unique_ptr<IParameterController> mGuiSizeController;
    bool mChangingResolution = false;
    bool mSelectImages = true;
    int mSyntaxVersion = 1;
    IDebugToolController* mDebugController = nullptr;
    ISmartComponentListener* mTutoEditorListener = nullptr;
    /// Last member: the window goes first, while the registry still exists.
    std::unique_ptr<DebugToolWindow> mDebugWindow;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
