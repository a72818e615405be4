#pragma once

// An area onto which files or folders are dragged from the desktop
// ("filedroptarget"). It accepts a drag from the kind, number and names of
// the items, highlights itself while an acceptable drag hovers (a colour and
// a text, or an overlay component), and announces every dropped path through
// its signals. Message thread only (JUCE delivers drag and drop there).

#include <memory>
#include <regex>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/Layout/SmartComponentOver.h"

namespace Quenmar::JuceQuenmarLib
{

/// What the element says about the drags it accepts and its highlight.
struct FileDropTargetAttributes
{
    bool acceptFile = true;
    bool acceptFolder = false;
    bool acceptMultiple = false;
    bool useBgColor = false;
    bool useOpenGLOverlay = false;
    bool hasPattern = false;
    /// Matched against a file's whole path, ignoring case.
    std::regex pattern;
    juce::Colour dragColour{0x00000000};
    std::string dragText;

    /// CException for a wildcard and a regex together or one that does not compile.
    static FileDropTargetAttributes FromXML(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);
    /// A wildcard ("*.wav;*.aif") as a regular expression.
    static std::string WildcardToRegex(const std::string& wildcard);
};

class FileDropTarget : public DeclarativeUI::SmartComponentOver,
                       public FileDropTargetAttributes,
                       public juce::FileDragAndDropTarget
{
public:
    FileDropTarget(const std::string& name, FileDropTargetAttributes attributes);
    ~FileDropTarget() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    SmartComponent* GetOverlayComponent() const { return mOverlay; }

    void UpdateAfterChildrenLoading() override;
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragMove(const juce::StringArray& /*files*/, int /*x*/, int /*y*/) override {}
    void fileDragExit(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

private:
    bool IsAcceptable(const std::string& path) const;
    /// The part of the drawable that the highlight colours.
    juce::Colour HighlightedColour() const;
    void SetHighlightedColour(juce::Colour colour);

    juce::Colour mSavedColour;
    std::string mSavedText;
    SmartComponent* mOverlay = nullptr;
    boost::signals2::signal<void(const std::string&)> mFileDropped;
    boost::signals2::signal<void(const std::string&, int, int)> mFileDroppedCoords;
    VoidSignal mFileDroppedVoid;
    boost::signals2::signal<void(const std::string&)> mMultipleFilesDropped;
};

} // namespace Quenmar::JuceQuenmarLib
