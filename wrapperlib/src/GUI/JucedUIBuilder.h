#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Editor/Builder/UIBuilder.h"
#include "PresetBrowser/Views/ToolbarComponentsCache.h"
#include "Undo/IUndoSystemGetter.h"
#include "wrapperlib/src/GUI/JucedToolbarLink.h"
#include "wrapperlib/src/GuiParams/GuiParamControllerGenerator.h"

namespace Quenmar::WrapperLib
{

class IParamManager;
class ParamMappingMgr;

/// The UI builder of the plug-in's editor: the generic builder with the
/// plug-in's answers. Its widgets get plug-in parameter controllers, the
/// parameter names of the GUI description are resolved among the parameters
/// of the instrument in its slot (ids offset by the slot), and it writes the
/// developers' parameter list. Message thread only.
class JucedUIBuilder : public JuceQuenmarLib::DeclarativeUI::UIBuilder,
                       public JuceQuenmarLib::IUndoSystemGetter
{
public:
    using IParameterController = JuceQuenmarLib::DeclarativeUI::IParameterController;
    using IViewControlled = JuceQuenmarLib::DeclarativeUI::IViewControlled;
    using IViewOwner = JuceQuenmarLib::DeclarativeUI::IViewOwner;

    static constexpr const char* kParamListFile = "/param.txt";
    static constexpr int kParamListColumn = 20;
    static constexpr const char* kMidiHelperMarker = "MIDI CC helper ";
    static constexpr const char* kParamSelectorTag = "param-selector";
    static constexpr const char* kMacroContentPanelTag = "macro-content-panel";

    JucedUIBuilder(IParamManager& manager, ParamMappingMgr* mappings,
                   JuceQuenmarLib::IPresetManager* presetManager,
                   JuceQuenmarLib::DeclarativeUI::SmartComponent* root, std::uint32_t slot);
    ~JucedUIBuilder() override;

    // IParameterControllerGenerator
    std::unique_ptr<IParameterController> CreateParamController(int paramId, IViewOwner* owner,
                                                                IViewControlled* view) override;
    void RetargetParamController(IParameterController& controller, int paramId,
                                 IViewControlled* view) override;
    // IUndoSystemGetter: the plug-in's undo history, for widgets that group
    // several edits into one step (a patch cable's drag). Null when the
    // parameter manager keeps none.
    void AddUndoSystemListener(JuceQuenmarLib::IUndoSystem::Listener* listener) override;
    void RemoveUndoSystemListener(JuceQuenmarLib::IUndoSystem::Listener* listener) override;
    JuceQuenmarLib::IUndoSystem* GetUndoSystem() override;

    /// The plug-in's own tags: "param-selector" and "macro-content-panel"
    /// (null for any other tag: the generic factory goes on).
    std::unique_ptr<JuceQuenmarLib::DeclarativeUI::SmartComponent>
    CreateComponent(const Node& element, const std::string& tag, const std::string& name) override;

    /// The debug tool's window for this editor's GUI.
    std::unique_ptr<JuceQuenmarLib::DeclarativeUI::DebugToolWindow>
    CreateDebugWindow(bool openWidgetEditor) override;

    /// Writes the parameter list to the desktop folder (non-zero: with the MIDI helpers).
    void DumpParams(int includeMidiHelpers) override;
    /// The parameter list's text (what DumpParams writes).
    std::string MakeParamList(bool includeMidiHelpers) const;

    /// A name of the slot's instrument: its id + slot × 1,000,000; unknown
    /// names throw in strict mode and give -1 otherwise.
    int ResolveParamId(const std::string& componentName, const std::string& parameterText,
                       bool& internal) override;

    /// NKS hosts poll the editor's size less often.
    void SetNksHost(bool nks) { mNksHost = nks; }
    bool IsNksHost() const { return mNksHost; }
    /// Before the build: its widgets learn it as they are made.
    void SetStandaloneHost(bool standalone)
    {
        mStandaloneHost = standalone;
        GetShared().SetStandalone(standalone);
    }
    /// The controller's host family (1 Live, 7 Pro Tools, ...), which the
    /// preset toolbar's menu reads.
    void SetHostKind(int kind) { mHostKind = kind; }
    /// Where the toolbar's "Save as Opening Preset" writes: the file the instance opens with.
    void SetOpeningPresetPath(std::string path) { mOpeningPresetPath = std::move(path); }
    int GetHostKind() const { return mHostKind; }
    bool IsStandaloneHost() const { return mStandaloneHost; }
    std::uint32_t GetInstrumentId() const;
    /// The option word given to SetFlags (kept: the strict flag is read here).
    void SetBuildFlags(std::uint32_t flags)
    {
        mBuildFlags = flags;
        SetFlags(flags);
    }

    /// Keeps the preset-toolbar components of the built GUI and gives the
    /// toolbar its link to this builder (sizes, skins, developer items).
    void KeepBuiltComponents() override;
    /// The skin stored in the slot's settings ("__SKIN__"), which the menu's theme items write.
    std::optional<std::string> GetStoredSkin() const override;
    const JuceQuenmarLib::DeclarativeUI::ToolbarComponentsCache& GetToolbarComponents() const
    {
        return mToolbarComponents;
    }
    /// Shows the preset browser panel (the toolbar's browse button's work) when it is closed;
    /// whether it shows. False without a preset toolbar.
    bool OpenPresetBrowser() const;

    /// The text the editor shows when the installed resources are of another build.
    void SetVersionError(const std::string& text) { mVersionError = text; }
    /// The build's error, else the version error (empty: none).
    std::string GetErrorText() const { return GetLastError().empty() ? mVersionError : GetLastError(); }

private:
    IParamManager& mManager;
    ParamMappingMgr* mMappings;
    GuiParamControllerGenerator mControllers;
    std::uint32_t mBuildFlags = 0;
    bool mNksHost = false;
    bool mStandaloneHost = false;
    int mHostKind = 0;
    std::string mOpeningPresetPath;
    std::string mVersionError;
    JuceQuenmarLib::DeclarativeUI::ToolbarComponentsCache mToolbarComponents;
    JucedToolbarLink mToolbarLink{*this};
};

} // namespace Quenmar::WrapperLib
