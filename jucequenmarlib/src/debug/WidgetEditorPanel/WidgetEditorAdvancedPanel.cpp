#include "debug/WidgetEditorPanel/WidgetEditorAdvancedPanel.h"

#include <exception>

#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Editor/Builder/GuiNodeFinder.h"
#include "Editor/Builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "debug/WidgetEditorPanel/GuiElementWriter.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "resources/Resources.h"
#include "widgets/buttons/Button.h"
#include "widgets/textbox/CodeBox.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kTitleAttribute = "title";
constexpr char kParentSeparator = ':';

std::string EditorText(CodeBox& editor)
{
    return editor.GetEditor().getText().toStdString();
}

std::string RawTitle(const xml_tools::Node& node)
{
    const xml_tools::Attribute* title = node.first_attribute(kTitleAttribute);
    return title == nullptr ? std::string() : std::string(title->value(), title->value_size());
}

} // namespace

WidgetEditorAdvancedPanel::WidgetEditorAdvancedPanel(WidgetEditorContext context,
                                                     DeclarativeUI::SmartComponent& panelComponent)
    : WidgetEditorPanel(std::move(context), panelComponent)
{
}

WidgetEditorAdvancedPanel::~WidgetEditorAdvancedPanel()
{
    if (mComponentEditor != nullptr)
        mComponentEditor->GetEditor().removeListener(this);
    if (mStyleEditor != nullptr)
        mStyleEditor->GetEditor().removeListener(this);
    // The previewer's widgets live in the preview area: they go first, after
    // the builder that watches them.
    DropPreview();
    mPreviewer.reset();
}

void WidgetEditorAdvancedPanel::Init(const DeclarativeUI::SShared& registry)
{
    WidgetEditorPanel::Init(registry);
    mPreviewArea = &FindComponent(registry, kPreviewArea);
    if (mContext.mMakePreviewer)
        mPreviewer = mContext.mMakePreviewer(mContext.mPresetManager, *mPreviewArea);
    mComponentEditor = &FindComponentAs<CodeBox>(registry, kComponentEditor);
    mStyleEditor = &FindComponentAs<CodeBox>(registry, kStyleEditor);
    mComponentFileLabel = &FindComponent(registry, kComponentFileLabel);
    mStyleCountLabel = &FindComponent(registry, kStyleCountLabel);
    mStyleFileLabel = &FindComponent(registry, kStyleFileLabel);
    mComponentSave = &FindComponentAs<Button>(registry, kComponentSave);
    mStylePrevious = &FindComponentAs<Button>(registry, kStylePrevious);
    mStyleNext = &FindComponentAs<Button>(registry, kStyleNext);
    mStyleSave = &FindComponentAs<Button>(registry, kStyleSave);
    mEraseAll = &FindComponentAs<Button>(registry, kEraseAll);

    mPreviewArea->SetTextColour(juce::Colour(kPreviewTextColour));
    mComponentEditor->GetEditor().addListener(this);
    mStyleEditor->GetEditor().addListener(this);
    for (Button* button : {mComponentSave, mStylePrevious, mStyleNext, mStyleSave, mEraseAll})
        button->AddListener(this);
    Clear();
}

void WidgetEditorAdvancedPanel::Clear()
{
    mComponentEditor->SetCode({});
    mStyleEditor->SetCode({});
    mComponentFileLabel->SetText({});
    mStyleFileLabel->SetText({});
    mStyleCountLabel->Hide();
    for (Button* button : {mStylePrevious, mStyleNext, mComponentSave, mStyleSave, mEraseAll})
        button->Hide();
    mStyleTexts.clear();
    mComponentText.clear();
    mStyleRecords.clear();
    mComponentRecord = GuiNodeRecord();
    mStyleIndex = 0;
    mShowsTemplate = false;
    DropPreview();
    mPreviewArea->SetText(kNoWidgetText);
}

void WidgetEditorAdvancedPanel::DropPreview()
{
    // The previewer's builder holds the preview's widgets: deleting them
    // behind its back would leave it pointing at freed ones.
    if (mPreviewer != nullptr)
        mPreviewer->Clear();
    else if (mPreviewArea != nullptr)
        mPreviewArea->DeleteAllSmartChildren();
}

GuiNodeRecord WidgetEditorAdvancedPanel::FindNamedNode(const std::string& title,
                                                       const std::string& section) const
{
    GuiNodeRecord record;
    DeclarativeUI::UIBuilder* builder =
        mContext.mPresetManager != nullptr ? mContext.mPresetManager->GetUIBuilder() : nullptr;
    if (builder == nullptr)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Widget editor: the instrument has no GUI to read ", title,
                    " from");
        return record;
    }
    const std::string folder = Resources::GetInstance().GetResourcesFolder();
    DeclarativeUI::GuiNodeLocation location =
        DeclarativeUI::FindNodeInGuiFiles(folder, mModuleName + kGuiFileSuffix, title, section,
                                          record.mDocument, builder->GetShared(), false, true);
    if (location.mNode == nullptr)
    {
        record.mDocument.reset();
        return record;
    }
    record.mNode = location.mNode;
    record.mFileName = location.mFileName;
    record.mAliases = AliasMap(location.mLoopValues.begin(), location.mLoopValues.end());
    return record;
}

void WidgetEditorAdvancedPanel::LoadComponent(const std::string& name)
{
    try
    {
        mComponentRecord = FindNamedNode(name, kComponentsSection);
        mShowsTemplate = false;
        if (mComponentRecord.mNode == nullptr)
        {
            QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Widget editor: no component ", name,
                        " in the GUI files");
            return;
        }
        mComponentText = xml_tools::PrintToString(mComponentRecord.mNode);
        LoadStylesOfTree(*mComponentRecord.mNode);
    }
    catch (const std::exception& error)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Widget editor: cannot load ", name, ": ", error.what());
    }
}

void WidgetEditorAdvancedPanel::LoadStylesOfTree(const xml_tools::Node& node)
{
    LoadStylesOfNode(node);
    for (const xml_tools::Node* child = node.first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            LoadStylesOfTree(*child);
}

void WidgetEditorAdvancedPanel::LoadStylesOfNode(const xml_tools::Node& node)
{
    std::string style = xml_tools::GetStyleOrTitle(&node);
    for (std::size_t link = 0; !style.empty() && link < kMaxStyleChain; ++link)
    {
        GuiNodeRecord record = FindNamedNode(style, kStylesSection);
        if (record.mNode == nullptr)
            return;
        style = RawTitle(*record.mNode);
        mStyleTexts.push_back(xml_tools::PrintToString(record.mNode));
        mStyleRecords.push_back(std::move(record));
        const std::size_t colon = style.find(kParentSeparator);
        if (colon == std::string::npos)
            return;
        style = style.substr(colon + 1);
    }
}

void WidgetEditorAdvancedPanel::ShowComponent()
{
    mComponentEditor->SetCode(mComponentText);
    if (mComponentRecord.mNode != nullptr)
    {
        mComponentFileLabel->SetText(mComponentRecord.mFileName);
        mComponentSave->Show();
    }
    if (!mStyleTexts.empty())
    {
        mStyleEditor->SetCode(mStyleTexts.front());
        mStyleCountLabel->SetText(std::to_string(mStyleTexts.size()));
        mStyleCountLabel->Show();
        if (mStyleTexts.size() > 1)
        {
            mStylePrevious->Show();
            mStyleNext->Show();
        }
        if (!mStyleRecords.empty())
        {
            mStyleFileLabel->SetText(mStyleRecords.front().mFileName);
            mStyleSave->Show();
        }
    }
    mEraseAll->Show();
}

void WidgetEditorAdvancedPanel::SetTemplateTexts(const std::string& componentText,
                                                 const std::vector<std::string>& styleTexts)
{
    mComponentText = componentText;
    mStyleTexts = styleTexts;
    // The style editor shows the template's first style: paging starts there,
    // not at a place of the component shown before (which may lie past the
    // template's styles).
    mStyleIndex = 0;
    mShowsTemplate = true;
}

void WidgetEditorAdvancedPanel::Preview(const AliasMap& aliases)
{
    PreviewSafely(aliases);
}

void WidgetEditorAdvancedPanel::PreviewSafely(const AliasMap& aliases)
{
    if (mPreviewer == nullptr)
        return;
    try
    {
        mPreviewer->Preview(mComponentText, mStyleTexts, aliases);
    }
    catch (const std::exception& error)
    {
        DropPreview();
        mPreviewArea->SetText(error.what());
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Widget editor: preview failed: ", error.what());
    }
}

bool WidgetEditorAdvancedPanel::Save(bool component)
{
    if (mShowsTemplate)
    {
        QUENMAR_LOG(
            kGuiCategory, LogLevel::Error,
            "Widget editor: not saved, the editors hold a catalog template, not a component of the GUI");
        return false;
    }
    if (!component && mStyleIndex >= mStyleRecords.size())
        return false;
    const GuiNodeRecord& record = component ? mComponentRecord : mStyleRecords[mStyleIndex];
    if (record.mNode == nullptr)
        return false;
    const std::string text = EditorText(component ? *mComponentEditor : *mStyleEditor);
    const GuiElementWriter::Result result =
        GuiElementWriter::Save(Resources::GetInstance().GetResourcesFolder(), record.mFileName,
                               component ? kComponentsSection : kStylesSection, text);
    if (result.mOutcome == GuiElementWriter::Outcome::kFailed)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Widget editor: not saved into ", record.mFileName, ": ",
                    result.mError);
        return false;
    }
    QUENMAR_LOG(kGuiCategory, LogLevel::Notice, "Widget editor: ",
                result.mOutcome == GuiElementWriter::Outcome::kWritten ? "saved into " : "unchanged in ",
                record.mFileName);
    return true;
}

void WidgetEditorAdvancedPanel::ShowStyleAt(std::size_t index)
{
    if (index >= mStyleTexts.size())
        return;
    mStyleIndex = index;
    mStyleEditor->SetCode(mStyleTexts[index]);
    if (index < mStyleRecords.size())
        mStyleFileLabel->SetText(mStyleRecords[index].mFileName);
}

void WidgetEditorAdvancedPanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                        const juce::MouseEvent& /*event*/)
{
    if (component == mEraseAll)
    {
        Clear();
        mPanelComponent.repaint();
    }
    else if (component == mStylePrevious)
    {
        if (mStyleIndex > 0)
            ShowStyleAt(mStyleIndex - 1);
    }
    else if (component == mStyleNext)
    {
        if (mStyleIndex + 1 < mStyleTexts.size())
            ShowStyleAt(mStyleIndex + 1);
    }
    else if (component == mComponentSave)
    {
        Save(true);
    }
    else if (component == mStyleSave)
    {
        Save(false);
    }
}

void WidgetEditorAdvancedPanel::textEditorReturnKeyPressed(juce::TextEditor& /*editor*/)
{
    if (mStyleIndex < mStyleTexts.size())
    {
        mStyleTexts[mStyleIndex] = EditorText(*mStyleEditor);
        mStyleEditor->SetCode(mStyleTexts[mStyleIndex]);
    }
    mComponentText = EditorText(*mComponentEditor);
    mComponentEditor->SetCode(mComponentText);
    PreviewSafely(mComponentRecord.mAliases);
}

} // namespace Quenmar::JuceQuenmarLib::Debug
