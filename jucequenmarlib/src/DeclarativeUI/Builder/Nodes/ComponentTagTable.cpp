#include "DeclarativeUI/Builder/Nodes/ComponentTagTable.h"

#include <unordered_map>

#include "DeclarativeUI/Builder/Nodes/NodeBuilder.h"
#include "DeclarativeUI/Builder/Nodes/StandIns.h"
#include "DeclarativeUI/Builder/Nodes/TagHash.h"
#include "DeclarativeUI/Layout/DropComponentMouseGroup.h"
#include "DeclarativeUI/Layout/Flex.h"
#include "DeclarativeUI/Layout/SmartComponentMouseGroup.h"
#include "DeclarativeUI/Layout/SmartComponentOver.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Midi/MidiAssignmentResultList.h"
#include "Midi/QuenmarToolbarMidiConfig.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "PresetBrowser/Views/PresetBrowser.h"
#include "PresetBrowser/Views/PresetBrowserResultList.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"
#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/buttons/CircularButton.h"
#include "widgets/buttons/IButtonFactory.h"
#include "widgets/buttons/WindowResizerButton.h"
#include "widgets/panels/AWindow.h"
#include "widgets/panels/CornerResizers.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/QuenmarDialog.h"
#include "dialogs/BrowserComboboxMessagePopup.h"
#include "dialogs/ProgressBarPopup.h"
#include "dialogs/SampleMissingPopup.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/OpenGLRenderedSmartComponent.h"
#include "widgets/cables/CableJacks.h"
#include "widgets/cables/CableManager.h"
#include "widgets/cables/EffectPedals.h"
#include "widgets/cables/ModuleManager.h"
#include "widgets/cables/Stomps.h"
#include "widgets/combobox/BrowserCombobox.h"
#include "widgets/combobox/Combobox.h"
#include "widgets/editors/CurveEditor.h"
#include "widgets/editors/TimeRuler.h"
#include "widgets/editors/ZoomRuler.h"
#include "widgets/envelopes/LoopableMultipointEnvelopEditor.h"
#include "widgets/localpresets/MsegPresetBrowser.h"
#include "widgets/combobox/ComboboxCustom.h"
#include "widgets/displays/ParamLabel.h"
#include "widgets/editors/NoteCurveEditor.h"
#include "widgets/editors/VelocityCurveEditor.h"
#include "widgets/displays/Spinner.h"
#include "PresetBrowser/Views/EditableButton.h"
#include "PresetBrowser/Views/EditableSmartFilledComponent.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"
#include "PresetBrowser/Views/SmartFilledTypes.h"
#include "PresetBrowser/Views/SmartFilledWithImage.h"
#include "widgets/displays/VelmoraWaveDrawer.h"
#include "widgets/displays/WaveformDisplay.h"
#include "widgets/localpresets/LocalPresetComboboxBrowser.h"
#include "widgets/StreamFeedbackTracer.h"
#include "widgets/modulation/DestinationEditors.h"
#include "widgets/modulation/DraggableModulationContainer.h"
#include "widgets/modulation/ModulationDragDest.h"
#include "widgets/modulation/ModulationDragSource.h"
#include "widgets/modulation/VoiceModulator.h"
#include "widgets/modulation/ModulationDragTarget.h"
#include "widgets/modulation/SourceEditorWithMatrix.h"
#include "widgets/modulation/SourceEditorWithSlots.h"
#include "widgets/textbox/AutoScrollLabel.h"
#include "widgets/textbox/CodeBox.h"
#include "DeclarativeUI/Builder/Nodes/PanelTags.h"
#include "widgets/textbox/TextBox.h"
#include "widgets/keyboards/Keyboard.h"
#include "widgets/highlight/HighlightContainer.h"
#include "widgets/highlight/HighlightOverlay.h"
#include "widgets/keyboards/EightPositionsKeyboard.h"
#include "widgets/keyboards/KeyboardSelector.h"
#include "widgets/keyboards/RangeSelector.h"
#include "widgets/keyboards/SoftKeyboard.h"
#include "widgets/sliders/DoubleSlider.h"
#include "widgets/sliders/HoverableSlider.h"
#include "widgets/sliders/Joystick.h"
#include "widgets/sliders/JoystickPath.h"
#include "widgets/sliders/Slider.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace ComponentTagFlags;

/// Products whose secondary-slot GUIs keep older widgets.
constexpr const char* kLegacySlotProduct = "Tinelle V";
constexpr const char* kCompactToolbarProduct = "Drovan V";

std::unique_ptr<SmartComponent> StandIn(const ComponentCreation& creation)
{
    return MakeStandInComponent(creation.mTag, creation.mRow.mClassName, creation.mName);
}

/// A plain SmartComponent: the tag's class is the widget base itself.
std::unique_ptr<SmartComponent> Plain(const ComponentCreation& creation)
{
    return std::make_unique<SmartComponent>(creation.mName);
}

std::unique_ptr<SmartComponent> OpenGLRendered(const ComponentCreation& creation)
{
    return std::make_unique<OpenGLRenderedSmartComponent>(creation.mName);
}

std::unique_ptr<SmartComponent> TwoAxisJoystick(const ComponentCreation& creation)
{
    return Joystick::Create(creation.mElement, creation.mName, nullptr, creation.mBuilder.GetRegistry());
}

std::unique_ptr<SmartComponent> PathOfPoints(const ComponentCreation& creation)
{
    return JoystickPath::Create(creation.mElement, creation.mName, creation.mBuilder.GetRegistry());
}

/// An empty placeholder whose children are not built: what a secondary
/// slot's GUI has where the main GUI has a widget of its own.
std::unique_ptr<SmartComponent> Placeholder(const ComponentCreation& creation)
{
    creation.mBuildChildren = 0;
    return std::make_unique<SmartComponent>(creation.mName);
}

bool IsSecondarySlot(const ComponentCreation& creation)
{
    return creation.mBuilder.GetSlotIndex() != 0;
}

bool IsLegacySecondarySlot(const ComponentCreation& creation)
{
    return IsSecondarySlot(creation) && creation.mBuilder.GetProductName() == kLegacySlotProduct;
}

/// Widgets of the main slot only ("presetbrowser", "preset-viewer").
std::unique_ptr<SmartComponent> MainSlotOnly(const ComponentCreation& creation)
{
    return IsSecondarySlot(creation) ? Placeholder(creation) : StandIn(creation);
}

/// The MIDI configuration toolbar belongs to the main slot's GUI; the other
/// slots get a plain component in its place.
std::unique_ptr<SmartComponent> MidiConfigToolbar(const ComponentCreation& creation)
{
    if (IsSecondarySlot(creation))
        return Plain(creation);
    return QuenmarToolbarMidiConfig::Create(creation.mElement, creation.mName,
                                            creation.mBuilder.GetRegistry());
}

std::unique_ptr<SmartComponent> PresetSavePopup(const ComponentCreation& creation)
{
    return IsLegacySecondarySlot(creation) ? Placeholder(creation) : StandIn(creation);
}

/// "param-eq" and "velocitycurveeditor": their deprecated forms in the
/// legacy product's secondary slots.
std::unique_ptr<SmartComponent> DeprecatedInLegacySlot(const ComponentCreation& creation)
{
    if (!IsLegacySecondarySlot(creation))
        return StandIn(creation);
    const std::string deprecated = std::string("Deprecated") + creation.mRow.mClassName;
    return MakeStandInComponent(creation.mTag, deprecated, creation.mName);
}

/// The velocity curve editor; the legacy product's secondary slots keep its deprecated form.
std::unique_ptr<SmartComponent> VelocityCurve(const ComponentCreation& creation)
{
    if (IsLegacySecondarySlot(creation))
        return DeprecatedInLegacySlot(creation);
    return VelocityCurveEditor::Create(creation.mElement, creation.mName, creation.mBuilder.GetRegistry());
}

/// The main slot's builder may offer its own toolbar first.
std::unique_ptr<SmartComponent> ToolbarPreset(const ComponentCreation& creation)
{
    if (!IsSecondarySlot(creation))
    {
        if (std::unique_ptr<SmartComponent> extra =
                creation.mBuilder.CreateExtraComponent(creation.mElement, creation.mName))
            return extra;
    }
    else if (creation.mBuilder.GetProductName() == kCompactToolbarProduct)
    {
        creation.mBuildChildren = 0;
        return StandIn(creation);
    }
    return BrowserToolbarPreset::Create(creation.mElement, creation.mName, creation.mBuilder.GetRegistry());
}

/// "presetbrowser": the browser panel of the main slot; without a browser
/// controller (a preset database that could not be opened) a stand-in.
std::unique_ptr<SmartComponent> PresetBrowserPanel(const ComponentCreation& creation)
{
    if (IsSecondarySlot(creation))
        return MainSlotOnly(creation);
    if (std::unique_ptr<SmartComponent> panel =
            PresetBrowser::Create(creation.mElement, creation.mName, creation.mBuilder.GetRegistry()))
        return panel;
    return StandIn(creation);
}

/// Widgets made from their name alone.
template <class Widget> std::unique_ptr<SmartComponent> Named(const ComponentCreation& creation)
{
    return std::make_unique<Widget>(creation.mName);
}

/// Widgets whose creator reads the element with the build's registry.
template <class Widget> std::unique_ptr<SmartComponent> FromRegistry(const ComponentCreation& creation)
{
    return Widget::Create(creation.mElement, creation.mName, creation.mBuilder.GetRegistry());
}

/// "editablebutton": the browser's button with an editable label.
std::unique_ptr<SmartComponent> EditableButtonKind(const ComponentCreation& creation)
{
    return CreateEditableButton(creation.mElement, creation.mName, creation.mBuilder.GetRegistry());
}

/// "ibutton": the factory picks the button kind from the element.
std::unique_ptr<SmartComponent> IButtonKind(const ComponentCreation& creation)
{
    return IButtonFactory::Create(creation.mElement, creation.mName, creation.mBuilder.GetRegistry());
}

/// The flex container, its main axis given by the tag.
std::unique_ptr<SmartComponent> FlexHorizontal(const ComponentCreation& creation)
{
    return Flex::Create(&creation.mElement, creation.mName, creation.mBuilder.GetRegistry(), true);
}

std::unique_ptr<SmartComponent> FlexVertical(const ComponentCreation& creation)
{
    return Flex::Create(&creation.mElement, creation.mName, creation.mBuilder.GetRegistry(), false);
}

// One line per tag. A null creator marks a widget class this build does not
// have yet; giving the line its creator is all a new widget needs here.
const std::vector<ComponentTagRow> kRows = {
    // The widget base and its direct relatives.
    {"dropcomponentmousegroup", "DropComponentMouseGroup", Named<DropComponentMouseGroup>, 0},
    {"flex-horizontal", "Flex", FlexHorizontal, 0},
    {"flex-vertical", "Flex", FlexVertical, 0},
    {"label", "SmartComponent", Plain, 0},
    {"smartcomponent", "SmartComponent", Plain, 0},
    {"tuto_title", "SmartComponent", Plain, 0},
    {"smartcomponentmousegroup", "SmartComponentMouseGroup", Named<SmartComponentMouseGroup>, 0},
    {"smartcomponentover", "SmartComponentOver", Named<SmartComponentOver>, 0},
    // The builder's own widgets.
    {"cpumeter", "CpuMeter", nullptr, 0},
    // Widget foundations.
    {"button", "Button", FromRegistry<Button>, 0},
    {"icon-button", "Button", FromRegistry<Button>, 0},
    {"buttoncontrolled", "ButtonControlled", FromRegistry<ButtonControlled>, 0},
    {"icon-buttoncontrolled", "ButtonControlled", FromRegistry<ButtonControlled>, 0},
    {"circularbutton", "CircularButton", FromRegistry<CircularButton>, 0},
    {"codebox", "CodeBox", FromRegistry<CodeBox>, 0},
    {"combobox", "Combobox", FromRegistry<Combobox>, 0},
    {"combobox-custom", "ComboboxCustom", FromRegistry<ComboboxCustom>, 0},
    {"ibutton", "IButton", IButtonKind, 0},
    {"textbox", "TextBox", FromRegistry<TextBox>, 0},
    {"text-box", "TextBox", FromRegistry<TextBox>, 0},
    // Sliders and knobs.
    {"double_knob", "DoubleSlider", FromRegistry<DoubleSlider>, kClearsChildren},
    {"double_fader", "DoubleSlider", FromRegistry<DoubleSlider>, kClearsChildren},
    {"hoverable_knob", "HoverableSlider", FromRegistry<HoverableSlider>, kClearsChildren},
    {"joystick", "Joystick", TwoAxisJoystick, 0},
    {"joystick-path", "JoystickPath", PathOfPoints, 0},
    {"knob", "Slider", FromRegistry<Slider>, kClearsChildren},
    {"fader", "Slider", FromRegistry<Slider>, kClearsChildren},
    {"opengl_knob", "OpenGLSlider", nullptr, kClearsChildren},
    // Editor window and dialogs.
    {"aboutpanel", "AboutPanel", nullptr, 0},
    {"circularstatusbar", "CircularStatusBar", PanelTags::CreateStatusBar, 0},
    {"combobox-popup", "BrowserComboboxMessagePopup", FromRegistry<BrowserComboboxMessagePopup>, 0},
    {"curve-editor", "CurveEditor", FromRegistry<CurveEditor>, 0},
    {"dialog", "QuenmarDialog", PanelTags::CreateDialog, 0},
    {"message-popup", "MessagePopup", FromRegistry<MessagePopup>, 0},
    {"okcanceldialog", "OkCancelDialog", FromRegistry<OkCancelDialog>, 0},
    {"preset-save-popup", "PresetSavePopup", PresetSavePopup, 0},
    {"progressbar", "ProgressBar", PanelTags::CreateStatusBar, 0},
    {"progressbar-popup", "ProgressBarPopup", FromRegistry<ProgressBarPopup>, 0},
    {"resizablecornercomponent", "ResizableCornerComponent", PanelTags::CreateResizableCorner, 0},
    {"sample-missing-popup", "SampleMissingPopup", FromRegistry<SampleMissingPopup>, 0},
    {"scalecornercomponent", "ScaleCornerComponent", FromRegistry<ScaleCornerComponent>, 0},
    {"statusbar", "StatusBar", PanelTags::CreateStatusBar, 0},
    {"text-input-popup", "TextInputPopup", FromRegistry<TextInputPopup>, 0},
    {"toplevel", "ATopLevelComponent", PanelTags::CreateTopLevel, 0},
    {"window", "AWindow", FromRegistry<AWindow>, 0},
    // Panel controls and patch cables.
    {"cableinput", "CableInput", FromRegistry<CableInput>, 0},
    {"cablemanager", "CableManager", FromRegistry<CableManager>, 0},
    {"cableoutput", "CableOutput", FromRegistry<CableOutput>, 0},
    {"effect-pedals", "EffectPedals", FromRegistry<EffectPedals>, 0},
    {"eight-positions-keyboard", "EightPositionsKeyboard", FromRegistry<EightPositionsKeyboard>, 0},
    {"highlight_overlay", "HighlightOverlay", FromRegistry<HighlightOverlay>, 0},
    {"highlightcontainer", "HighlightContainer", FromRegistry<HighlightContainer>, 0},
    {"keyboard", "Keyboard", FromRegistry<Keyboard>, 0},
    {"keyboardselector", "KeyboardSelector", FromRegistry<KeyboardSelector>, 0},
    {"localpresetcombobrowser", "LocalPresetComboboxBrowser", FromRegistry<LocalPresetComboboxBrowser>, 0},
    {"localpresetcombobrowser_controlled", "LocalPresetComboboxBrowserControlled",
     FromRegistry<LocalPresetComboboxBrowserControlled>, 0},
    {"loopablemultisegment", "LoopableMultipointEnvelopEditor", FromRegistry<LoopableMultipointEnvelopEditor>,
     0},
    {"modulemanager", "ModuleManager", FromRegistry<ModuleManager>, 0},
    {"msegpresetbrowser", "MsegPresetBrowser", FromRegistry<MsegPresetBrowser>, 0},
    {"notecurveeditor", "NoteCurveEditor", FromRegistry<NoteCurveEditor>, 0},
    {"param-label", "ParamLabel", FromRegistry<ParamLabel>, 0},
    {"rangeselector", "RangeSelector", FromRegistry<RangeSelector>, 0},
    {"soft-keyboard", "SoftKeyboardWithImages", FromRegistry<SoftKeyboard>, 0},
    {"spinner", "Spinner", FromRegistry<Spinner>, 0},
    {"stackable_cableinput", "StackableCableInput", FromRegistry<StackableCableInput>, 0},
    {"stackable_cableoutput", "StackableCableOutput", FromRegistry<StackableCableOutput>, 0},
    {"stomp-cable", "StompCable", FromRegistry<StompCable>, 0},
    {"stomps", "Stomps", FromRegistry<Stomps>, 0},
    {"timeruler", "TimeRuler", FromRegistry<TimeRuler>, 0},
    {"velmora-wavedrawer", "VelmoraWaveDrawer", FromRegistry<VelmoraWaveDrawer>, 0},
    {"velocitycurveeditor", "VelocityCurveEditor", VelocityCurve, 0},
    {"waveformdisplay", "WaveformDisplay", FromRegistry<WaveformDisplay>, 0},
    {"zoomruler", "ZoomRuler", FromRegistry<ZoomRuler>, 0},
    // Visual displays.
    {"circular-bands-view", "CircularBandsViewer", nullptr, 0},
    {"curve-small-view", "CurveSmallView", nullptr, 0},
    {"distortion-screen", "DistortionScreen", nullptr, 0},
    {"env-follower-visualizer", "EnvFollowerVisualizer", nullptr, 0},
    {"eq_spectrum", "EQSpectrum", nullptr, 0},
    {"feedbacktracer", "FeedbackTracer", nullptr, 0},
    {"filterscreen_cluster", "ClusterFilterScreen", nullptr, 0},
    {"filterscreen_comb", "CombFilterScreen", nullptr, 0},
    {"filterscreen_formant", "FormantFilterScreen", nullptr, 0},
    {"filterscreen_lofi", "LoFiFilterScreen", nullptr, 0},
    {"filterscreen_multimode", "MultiModeBiquadScreen", nullptr, 0},
    {"filterscreen_ovalis", "OvalisFilterScreen", nullptr, 0},
    {"filterscreen_phaser", "PhaserFilterScreen", nullptr, 0},
    {"filterscreen_surgeon", "SurgeonFilterScreen", nullptr, 0},
    {"filterscreen_zeta20", "Zeta20FilterScreen", nullptr, 0},
    {"glower", "Glower", nullptr, 0},
    {"graduation", "GraduationComponent", nullptr, 0},
    {"grainshapescreen", "GrainShapeScreen", nullptr, 0},
    {"highlightmenu", "HighlightMenu", nullptr, 0},
    {"lfoscreen", "LfoShapeScreen", nullptr, 0},
    {"matrixhighlight", "MatrixHighlight", nullptr, 0},
    {"matrixline", "MatrixLine", nullptr, 0},
    {"multibandeq", "MultiBandEQ", nullptr, kClearsChildren},
    {"shadower", "Shadower", nullptr, 0},
    {"spectrum", "Spectrum", nullptr, 0},
    {"streamfeedbacktracer", "StreamFeedbackTracer", FromRegistry<StreamFeedbackTracer>, 0},
    {"syncedtimeruler", "SyncedTimeRuler", nullptr, 0},
    {"trancegateshapescreen", "TranceGateShapeScreen", nullptr, 0},
    {"vocalfilter", "VocalFilterComponentXY", nullptr, 0},
    {"xypad", "XYPad", nullptr, 0},
    {"xyparameterpin", "XYParameterPin", nullptr, 0},
    // Macros and modulation.
    {"destination-editor-with-matrix", "DestinationEditorWithMatrix",
     FromRegistry<DestinationEditorWithMatrix>, 0},
    {"destination-editor-with-slots", "DestinationEditorWithSlots", FromRegistry<DestinationEditorWithSlots>,
     0},
    {"draggable_modulation_container", "DraggableModulationContainer",
     FromRegistry<DraggableModulationContainer>, 0},
    {"modulation-drag-target", "ModulationDragTarget", FromRegistry<ModulationDragTarget>, 0},
    {"modulation_drag_dest", "ModulationDragDestComponent", FromRegistry<ModulationDragDestComponent>, 0},
    {"modulation_drag_source", "ModulationDragSource", FromRegistry<ModulationDragSource>, 0},
    {"modulation_drag_source_display", "ModulationDragSourceDisplay",
     FromRegistry<ModulationDragSourceDisplay>, 0},
    {"source-editor-with-matrix", "SourceEditorWithMatrix", FromRegistry<SourceEditorWithMatrix>, 0},
    {"source-editor-with-slots", "SourceEditorWithSlots", FromRegistry<SourceEditorWithSlots>, 0},
    {"voicemodulator", "VoiceModulator", FromRegistry<VoiceModulator>, 0},
    // MIDI assignment and MIDI output.
    {"autoscroll-label", "AutoScrollLabel", Named<AutoScrollLabel>, 0},
    {"midiassignmentresultlist", "MidiAssignmentResultList", FromRegistry<MidiAssignmentResultList>, 0},
    {"midiassignmentresultlistheader", "MidiAssignmentResultListHeader",
     FromRegistry<MidiAssignmentResultListHeader>, 0},
    {"toolbar_midiconfig", "QuenmarToolbarMidiConfig", MidiConfigToolbar, 0},
    // Preset browser views.
    {"activefilterscomponent", "ActiveFiltersComponent", nullptr, 0},
    {"browser_toolbar_preset", "BrowserToolbarPreset", ToolbarPreset, 0},
    {"browsercombobox", "BrowserCombobox", Named<BrowserCombobox>, 0},
    {"droppresetcomponent", "DropPresetComponent", nullptr, 0},
    {"editablebutton", "EditableButton", EditableButtonKind, 0},
    {"editablesmartfilledcomponent", "EditableSmartFilledComponent",
     FromRegistry<EditableSmartFilledComponent>, 0},
    {"preset-viewer", "PresetInfoViewer", MainSlotOnly, 0},
    {"presetbrowser", "PresetBrowser", PresetBrowserPanel, 0},
    {"presetbrowserresultlist", "PresetBrowserResultList", FromRegistry<PresetBrowserResultList>, 0},
    {"presetbrowserresultlistheader", "PresetBrowserResultListHeader", nullptr, 0},
    {"presetloader", "PresetLoaderComponent", nullptr, 0},
    {"presetmultiloader", "PresetMultiLoaderComponent", nullptr, 0},
    {"search-result-dialog", "SearchResultDialog", nullptr, 0},
    {"simple_browser_toolbar_preset", "SimpleBrowserToolbarPreset", nullptr, 0},
    {"simplefilledcomponent", "SimpleFilledComponent", FromRegistry<SimpleFilledComponent>, 0},
    {"smartfilledbankimage", "SmartFilledBankImage", FromRegistry<SmartFilledWithImage>, 0},
    {"smartfilledbanklist", "SmartFilledBankList", nullptr, 0},
    {"smartfilledcomponent", "SmartFilledComponent", FromRegistry<SimpleFilledComponent>, 0},
    {"smartfilledicon", "SmartFilledIcon", nullptr, 0},
    {"smartfilledtypes", "SmartFilledTypes", FromRegistry<SmartFilledTypes>, 0},
    {"smartfilledwithimage", "SmartFilledWithImage", FromRegistry<SmartFilledWithImage>, 0},
    {"smartsearchbar", "SmartSearchBar", nullptr, 0},
    {"smartsearchbarpresetbrowser", "SmartSearchBarPresetBrowser", FromRegistry<SmartSearchBarPresetBrowser>,
     0},
    // Playlists and tags.
    {"liveplaylistcomponent", "PlaylistLiveComponent", nullptr, 0},
    {"liveplaylistpanel", "PlaylistLivePanel", nullptr, 0},
    {"newplaylistbutton", "NewPlaylistButton", nullptr, 0},
    {"playlistcomponent", "PlaylistComponent", nullptr, 0},
    {"playlistsmenu", "PlaylistsMenu", nullptr, 0},
    {"tagslistcomponent", "TagsListComponent", nullptr, 0},
    // Envelope and shape editors.
    {"adsrenvelope", "ADSREnvelope", nullptr, 0},
    {"basiccurveeditor", "BasicCurveEditor", nullptr, 0},
    {"copyicon", "CopyIcon", nullptr, 0},
    {"envelopeeditor", "EnvelopeEditor", nullptr, kClearsChildren},
    {"envelopemixer", "EnvelopeMixer", nullptr, 0},
    {"glanimatedimage", "GLAnimatedImage", nullptr, 0},
    {"histogram", "Histogram", nullptr, 0},
    {"modulation-curve", "ModulationCurve", nullptr, kClearsChildren},
    {"multisegment", "BasicMultiPointEnvelopEditor", nullptr, 0},
    {"opengl-smartcomponent", "OpenGLRenderedSmartComponent", OpenGLRendered, 0},
    {"opengl_oscilloscope", "OpenGLOscilloscope", nullptr, 0},
    {"oscilloscope", "Oscilloscope", nullptr, 0},
    {"param-eq", "ParamEQ", DeprecatedInLegacySlot, 0},
    {"paramdata-functioneditor", "ParamDataFunctionEditor", nullptr, 0},
    {"partialselector", "PartialSelector", nullptr, 0},
    {"reverb-screen", "ReverbScreen", nullptr, 0},
    {"rhythmic-pattern-editor", "RhythmicPatternEditor", nullptr, 0},
    {"ribbon", "Ribbon", nullptr, 0},
    {"step-sequencer", "StepSequencer", nullptr, 0},
    {"trance-gate-sequencer-editor", "TranceGateSequencerEditor", nullptr, 0},
    // Piano rolls and velocity editors.
    {"browsablevelocityeditor", "BrowsableVelocityEditor", nullptr, 0},
    {"freepianoroll", "FreePianoRoll<1024>", nullptr, 0},
    {"freepianoroll-rangedisplay", "FreePianoRollRangeDisplay<1024>", nullptr, 0},
    {"freevelocityroll", "FreeVelocityRoll<1024>", nullptr, 0},
    {"pianoroll", "PianoRoll", nullptr, 0},
    {"pianoruler", "PianoRuler", nullptr, 0},
    {"velocityroll", "VelocityRollWithFloatParams", nullptr, 0},
    {"mseg-regen-multisegment", "MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>", nullptr, 0},
    {"mseg-regen-loopablemultisegment", "MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>", nullptr,
     0},
    // General-purpose widgets.
    {"blurable-component", "BlurableComponent", nullptr, 0},
    {"confirmationbutton", "ConfirmationButton", nullptr, 0},
    {"copyblockcomp", "CopyBlockComponent", nullptr, 0},
    {"cursor", "Cursor", nullptr, 0},
    {"custom-shaped-component", "CustomShapedComponent", nullptr, 0},
    {"dispersion_panel", "DispersionPanel", nullptr, 0},
    {"draggable_slot", "DraggableSlot", nullptr, 0},
    {"draggable_slot_container", "DraggableSlotContainer", nullptr, 0},
    {"dynalist", "DynaList", nullptr, 0},
    {"file_navigator", "FileNavigator", nullptr, 0},
    {"filedroptarget", "FileDropTarget", nullptr, 0},
    {"imagevumeter", "ImageVuMeter", nullptr, 0},
    {"led", "Led", nullptr, 0},
    {"liveclock", "LiveClock", nullptr, 0},
    {"logger_output", "LoggerOutputView", nullptr, 0},
    {"mini_file_browser", "MiniFileBrowser", nullptr, kClearsChildren},
    {"modbutton", "ModulableButton", nullptr, 0},
    {"paramtext", "ParamTextDisplay", nullptr, 0},
    {"scales", "Scales", nullptr, 0},
    {"sclist", "SCList", nullptr, 0},
    {"softvumeter", "SoftVuMeter", nullptr, kClearsChildren},
    {"text-layout", "TextLayout", nullptr, 0},
    {"undosystemdisplay", "UndoSystemDisplay", nullptr, 0},
    {"undosystemdisplaylist", "UndoSystemDisplayList", nullptr, 0},
    {"velocityviewer", "VelocityViewer", nullptr, 0},
    {"vumeter", "VuMeter", nullptr, 0},
    {"vumeterclip", "VuMeterClip", nullptr, 0},
    {"vumeterpeak", "VuMeterPeakDisplay", nullptr, 0},
    {"webbrowser", "WebBrowser", nullptr, 0},
    {"windowresizerbutton", "WindowResizerButton", FromRegistry<WindowResizerButton>, kWindowResizer},
    {"windowresizerbuttoncontrolled", "WindowResizerButtonControlled",
     FromRegistry<WindowResizerButtonControlled>, kWindowResizer},
    {"zoomablecomponent", "ZoomableComponent", nullptr, 0},
    {"zoomableheader", "ZoomableHeader", nullptr, 0},
    // Samples.
    {"discretesampleviewer", "DiscreteSampleViewer", nullptr, 0},
    {"newsamplebanklist", "NewSampleBankList", nullptr, 0},
    {"newsamplebrowser", "NewSampleBrowser", nullptr, 0},
    {"newsamplelist", "NewSampleList", nullptr, 0},
    {"samplebanklist", "SampleBankList", nullptr, 0},
    {"samplebrowser", "SampleBrowser", nullptr, 0},
    {"samplefolderexplorer", "SampleFolderExplorer", nullptr, 0},
    {"samplelist", "SampleList", nullptr, 0},
    {"sampleloader", "SampleLoader", nullptr, 0},
    {"samplemarker", "SampleMarker", nullptr, 0},
    {"sampleviewer", "SampleViewer", nullptr, 0},
    {"samplewaveformviewer", "SampleWaveformViewer", nullptr, 0},
    // Multi-column file browser.
    {"MCBBrowserlistcontainer", "MCBBrowserListContainer", nullptr, 0},
    {"MCBBrowsertextitem", "MCBBrowserItem", nullptr, 0},
    {"MCBDispatcher", "MCBDispatcher", nullptr, 0},
    {"MCBFileBrowser", "MCBFileBrowser", nullptr, 0},
    {"MCBItemseparator", "MCBSeparator", nullptr, 0},
    {"MCBToolbarBrowser", "MCBToolbarBrowser", nullptr, 0},
    // Sound store.
    {"pack-info-viewer", "PackInfoViewer", nullptr, 0},
    {"purchasablepacksfilter", "PurchasablePacksFilter", nullptr, 0},
    {"soundstore", "SoundStore", nullptr, 0},
    {"storeresultlist", "StoreResultList", nullptr, 0},
    {"storeresultlistheader", "StoreResultListHeader", nullptr, 0},
    // Tutorials.
    {"tuto-list", "TutoListComponent", nullptr, kClearsChildren},
    {"tuto_focus_component", "TutoFocusComponent", nullptr, 0},
    {"tuto_text_display", "TutoTextDisplay", nullptr, kClearsChildren},
    // Developer and sound-design tools.
    {"tuto_zones_selection", "TutoZoneSelection", nullptr, kClearsChildren},
};

using RowIndex = std::unordered_map<std::uint64_t, const ComponentTagRow*>;

RowIndex MakeIndex()
{
    RowIndex index;
    for (const ComponentTagRow& row : kRows)
        index.emplace(TagHash(row.mTag), &row);
    return index;
}

} // namespace

const std::vector<ComponentTagRow>& GetComponentTagRows()
{
    return kRows;
}

const ComponentTagRow* FindComponentTagRow(std::string_view tag)
{
    static const RowIndex sIndex = MakeIndex();
    if (tag.empty())
        return nullptr;
    const auto found = sIndex.find(TagHash(tag));
    return found == sIndex.end() ? nullptr : found->second;
}

std::unique_ptr<SmartComponent> CreateFromRow(const ComponentCreation& creation)
{
    const ComponentCreator create = creation.mRow.mCreate != nullptr ? creation.mRow.mCreate : StandIn;
    std::unique_ptr<SmartComponent> widget = create(creation);
    if ((creation.mRow.mFlags & kClearsChildren) != 0)
        creation.mBuildChildren = 0;
    return widget;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
