#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "debug/WidgetEditorPanel/IComponentPreviewer.h"
#include "debug/WidgetEditorPanel/WidgetEditorPanel.h"
#include "xml/xml_tools.h"

namespace Quenmar::JuceQuenmarLib
{
class Button;
class CodeBox;
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib::Debug
{

/// Where a component or a style of the instrument's GUI was found: its
/// element (in the document the record owns), the GUI file that holds it
/// (relative to the resources folder) and that file's alias map.
struct GuiNodeRecord
{
    std::unique_ptr<xml_tools::TextDocument> mDocument;
    xml_tools::Node* mNode = nullptr;
    std::string mFileName;
    AliasMap mAliases;
};

/// The widget editor's text panel: the XML definition of one component of
/// the instrument's GUI and of the predefined styles it uses, edited as text
/// with a live preview, and saved back into the GUI files they came from.
/// Message thread only.
class WidgetEditorAdvancedPanel : public WidgetEditorPanel, public juce::TextEditor::Listener
{
public:
    static constexpr const char* kPreviewArea = "widget-previewer";
    static constexpr const char* kComponentEditor = "component-editor";
    static constexpr const char* kComponentFileLabel = "component-editor-filename";
    static constexpr const char* kComponentSave = "component-editor-save";
    static constexpr const char* kStyleEditor = "style-editor";
    static constexpr const char* kStyleCountLabel = "style-editor-button-notifications";
    static constexpr const char* kStyleFileLabel = "style-editor-filename";
    static constexpr const char* kStylePrevious = "style-editor-previous";
    static constexpr const char* kStyleNext = "style-editor-next";
    static constexpr const char* kStyleSave = "style-editor-save";
    static constexpr const char* kEraseAll = "erase-all-button";
    static constexpr const char* kNoWidgetText = "No widget to show";
    static constexpr std::uint32_t kPreviewTextColour = 0xFFD3D3D3;
    static constexpr const char* kComponentsSection = "components";
    static constexpr const char* kStylesSection = "predefined-styles";
    static constexpr const char* kGuiFileSuffix = "_gui.xml";
    /// A style chain longer than this is taken for a loop and cut.
    static constexpr std::size_t kMaxStyleChain = 32;

    WidgetEditorAdvancedPanel(WidgetEditorContext context, DeclarativeUI::SmartComponent& panelComponent);
    ~WidgetEditorAdvancedPanel() override;

    void Init(const DeclarativeUI::SShared& registry) override;

    /// Empties both editors, labels, texts and records and hides the buttons
    /// that need content; the preview area shows kNoWidgetText.
    void Clear();
    /// Reads the named component of the instrument's GUI and the styles it
    /// uses (depth first, each style followed by those it inherits from).
    void LoadComponent(const std::string& name);
    /// Puts the texts into the editors and shows the buttons that apply.
    void ShowComponent();
    /// Writes the component editor's text (component) or the style editor's
    /// text (style) into the GUI file it came from. True when the file holds
    /// it afterwards; failures are logged and leave the file as it was.
    bool Save(bool component);
    /// Texts of a catalog template: shown over the records of the component
    /// selected before, which are kept but can no longer be saved into.
    void SetTemplateTexts(const std::string& componentText, const std::vector<std::string>& styleTexts);
    /// Previews the present texts with the alias map given.
    void Preview(const AliasMap& aliases);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;

    const std::string& GetComponentText() const { return mComponentText; }
    const std::vector<std::string>& GetStyleTexts() const { return mStyleTexts; }
    std::size_t GetStyleRecordCount() const { return mStyleRecords.size(); }
    std::size_t GetStyleIndex() const { return mStyleIndex; }
    const GuiNodeRecord& GetComponentRecord() const { return mComponentRecord; }

private:
    GuiNodeRecord FindNamedNode(const std::string& title, const std::string& section) const;
    void LoadStylesOfNode(const xml_tools::Node& node);
    void LoadStylesOfTree(const xml_tools::Node& node);
    void ShowStyleAt(std::size_t index);
    void PreviewSafely(const AliasMap& aliases);
    /// Empties the preview area through the previewer, builder first.
    void DropPreview();

    DeclarativeUI::SmartComponent* mPreviewArea = nullptr;
    std::unique_ptr<IComponentPreviewer> mPreviewer;
    CodeBox* mComponentEditor = nullptr;
    DeclarativeUI::SmartComponent* mComponentFileLabel = nullptr;
    Button* mComponentSave = nullptr;
    CodeBox* mStyleEditor = nullptr;
    DeclarativeUI::SmartComponent* mStyleCountLabel = nullptr;
    DeclarativeUI::SmartComponent* mStyleFileLabel = nullptr;
    Button* mStylePrevious = nullptr;
    Button* mStyleNext = nullptr;
    Button* mStyleSave = nullptr;
    Button* mEraseAll = nullptr;

    GuiNodeRecord mComponentRecord;
    std::string mComponentText;
    std::vector<GuiNodeRecord> mStyleRecords;
    std::vector<std::string> mStyleTexts;
    std::size_t mStyleIndex = 0;
    /// Set while the texts are a catalog template's rather than the records'.
    bool mShowsTemplate = false;
};

} // namespace Quenmar::JuceQuenmarLib::Debug
