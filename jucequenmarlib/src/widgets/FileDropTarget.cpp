#include "widgets/FileDropTarget.h"

#include <filesystem>
#include <locale>
#include <regex>
#include <system_error>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/StateColours.h"
#include "widgets/OpenGLRenderedSmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kWildcardSpecials = "\\^.$()[]*+?/;";
constexpr auto kPatternFlags = std::regex::ECMAScript | std::regex::icase;

/// The pattern compares letters without their case as ASCII does: the global locale a host may set
/// would make 'I' and 'i' differ (Turkish).
std::regex CaseBlindPattern(const std::string& text)
{
    std::regex pattern;
    pattern.imbue(std::locale::classic());
    pattern.assign(text, kPatternFlags);
    return pattern;
}

std::string Text(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style, const char* name,
                 DeclarativeUI::SShared& shared)
{
    return XMLUtils::ResolveConstants(shared, XMLUtils::GetStringAttribute(name, &node, style, ""));
}

} // namespace

std::string FileDropTargetAttributes::WildcardToRegex(const std::string& wildcard)
{
    std::string result;
    for (const char c : wildcard)
    {
        if (std::string_view(kWildcardSpecials).find(c) == std::string_view::npos)
            result += c;
        else if (c == ';')
            result += '|';
        else if (c == '*')
            result += ".*";
        else if (c == '?')
            result += '.';
        else
            result += std::string("\\") + c;
    }
    return result;
}

FileDropTargetAttributes FileDropTargetAttributes::FromXML(const rapidxml::xml_node<>& node,
                                                           DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    FileDropTargetAttributes attributes;
    attributes.acceptFile = XMLUtils::GetBoolAttribute("accept-file", &node, style, true, constants);
    attributes.acceptFolder = XMLUtils::GetBoolAttribute("accept-folder", &node, style, false, constants);
    attributes.acceptMultiple = XMLUtils::GetBoolAttribute("accept-multiple", &node, style, false, constants);
    attributes.useBgColor = XMLUtils::GetBoolAttribute("use-bg-color", &node, style, false, constants);
    attributes.useOpenGLOverlay =
        XMLUtils::GetBoolAttribute("use-opengl-overlay", &node, style, false, constants);
    attributes.dragColour =
        ReadColourAttribute("fg-color-drag", &node, style, shared, juce::Colour(0x00000000));
    attributes.dragText = Text(node, style, "drag-text", shared);
    const std::string wildcard = Text(node, style, "wildcard", shared);
    const std::string regex = Text(node, style, "regex", shared);
    if (!wildcard.empty() && !regex.empty())
        QUENMAR_THROW("filedroptarget: pattern and regex are mutually exclusive.");
    try
    {
        if (!wildcard.empty())
            attributes.pattern = CaseBlindPattern(WildcardToRegex(wildcard));
        else if (!regex.empty())
            attributes.pattern = CaseBlindPattern(regex);
    }
    catch (const std::regex_error& error)
    {
        const bool fromWildcard = !wildcard.empty();
        QUENMAR_THROW(std::string(fromWildcard ? "Bad wildcard in filedroptarget: \""
                                               : "Bad regex in filedroptarget: \"") +
                      (fromWildcard ? wildcard : regex) + "\" : " + error.what());
    }
    attributes.hasPattern = !wildcard.empty() || !regex.empty();
    return attributes;
}

FileDropTarget::FileDropTarget(const std::string& name, FileDropTargetAttributes attributes)
    : SmartComponentOver(name), FileDropTargetAttributes(std::move(attributes))
{
    RegisterSignal<const std::string&>("FileDropped", &mFileDropped);
    RegisterSignal<const std::string&, int, int>("FileDroppedCoords", &mFileDroppedCoords);
    RegisterSignal<>("FileDroppedVoid", &mFileDroppedVoid);
    RegisterSignal<const std::string&>("MultipleFilesDropped", &mMultipleFilesDropped);
}

FileDropTarget::~FileDropTarget() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> FileDropTarget::Create(const rapidxml::xml_node<>& node,
                                                                      const std::string& name,
                                                                      DeclarativeUI::SShared& shared)
{
    return std::make_unique<FileDropTarget>(name, FileDropTargetAttributes::FromXML(node, shared));
}

juce::Colour FileDropTarget::HighlightedColour() const
{
    return useBgColor ? GetBackground().GetColour() : GetOverlay().GetColour();
}

void FileDropTarget::SetHighlightedColour(juce::Colour colour)
{
    if (useBgColor)
        GetBackground().SetColour(colour);
    else
        GetOverlay().SetColour(colour);
}

void FileDropTarget::UpdateAfterChildrenLoading()
{
    SmartComponentOver::UpdateAfterChildrenLoading();
    mSavedColour = HighlightedColour();
    mSavedText = GetText();
    if (!useOpenGLOverlay)
        return;
    auto overlay = std::make_unique<OpenGLRenderedSmartComponent>(getName().toStdString() + "_OpenGLOverlay");
    // Over the whole target with the target's look and effects, and its render context; its
    // drawable falls back on the target's for what it sets nothing of its own.
    ApplyOverlayBounds(*overlay, *this);
    overlay->SetParentDrawable(this);
    if (useBgColor)
        overlay->GetBackground().SetColour(dragColour);
    else
        overlay->GetOverlay().SetColour(dragColour);
    overlay->SetText(dragText);
    mOverlay = overlay.get();
    addChildComponent(overlay.get());
    AddSmartChild(std::move(overlay));
    mOverlay->setVisible(false);
}

bool FileDropTarget::IsAcceptable(const std::string& path) const
{
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::symlink_status(path, error).type();
    if (acceptFile && !acceptFolder && type != std::filesystem::file_type::regular)
        return false;
    if (acceptFolder && !acceptFile && type != std::filesystem::file_type::directory)
        return false;
    switch (type)
    {
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::fifo:
    case std::filesystem::file_type::socket:
    case std::filesystem::file_type::unknown:
        return false;
    default:
        break;
    }
    return type != std::filesystem::file_type::regular || !hasPattern || std::regex_match(path, pattern);
}

bool FileDropTarget::isInterestedInFileDrag(const juce::StringArray& files)
{
    if (isCurrentlyBlockedByAnotherModalComponent())
        return false;
    if (!acceptFile && !acceptFolder)
        return false;
    if (files.size() > 1 && !acceptMultiple)
        return false;
    for (const juce::String& file : files)
        if (!IsAcceptable(file.toStdString()))
            return false;
    return true;
}

void FileDropTarget::fileDragEnter(const juce::StringArray& /*files*/, int /*x*/, int /*y*/)
{
    if (mOverlay != nullptr)
    {
        mOverlay->setVisible(true);
        return;
    }
    SetHighlightedColour(dragColour);
    SetText(dragText);
    repaint();
}

void FileDropTarget::fileDragExit(const juce::StringArray& /*files*/)
{
    if (mOverlay != nullptr)
    {
        mOverlay->setVisible(false);
        return;
    }
    SetHighlightedColour(mSavedColour);
    SetText(mSavedText);
    repaint();
}

void FileDropTarget::filesDropped(const juce::StringArray& files, int x, int y)
{
    fileDragExit(files);
    const juce::Component::SafePointer<juce::Component> alive(this);
    for (const juce::String& file : files)
    {
        const std::string path = file.toStdString();
        mFileDropped(path);
        if (alive == nullptr)
            return;
        mFileDroppedCoords(path, x, y);
        if (alive == nullptr)
            return;
    }
    mFileDroppedVoid();
    if (alive == nullptr)
        return;
    mMultipleFilesDropped(files.joinIntoString(";").toStdString());
}

} // namespace Quenmar::JuceQuenmarLib
