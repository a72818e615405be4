#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "Tutorials/TutorialData.h"
#include "Tutorials/Views/TutorialTextFormats.h"

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The text and pictures of the tutorial step being shown: one child per
/// item, stacked at the display's full width, each text in its tag's format;
/// the display's height follows its content (a scrolling view shows it).
/// Message thread.
class TutoTextDisplay : public DeclarativeUI::SmartComponent
{
public:
    /// The folder below the resources that a picture item names a file in.
    static constexpr const char* kPictureFolder = "bitmap/tutorials/";
    static constexpr const char* kPictureKey = "bg-image";
    static constexpr const char* kChildPrefix = "TutoTextDisplay_";

    TutoTextDisplay(const std::string& name, TutorialTextFormats formats);

    /// The element's children are the tags' formats, not components.
    static std::unique_ptr<SmartComponent> Create(const rapidxml::xml_node<>& element,
                                                  const std::string& name, DeclarativeUI::SShared& registry);

    /// Shows these items (copied) and lays them out.
    void SetContent(const std::vector<TutorialTextItem>& items);
    /// Rebuilds the children from the items; an empty list leaves the
    /// display as it is.
    void Layout();
    void LayoutChildren() override { Layout(); }

    const TutorialTextFormats& GetFormats() const { return mFormats; }

private:
    /// The child of one item at y; its height.
    int AddPictureChild(const TutorialTextItem& item, const std::string& name, int y, int width);
    int AddTextChild(const TutorialTextItem& item, const std::string& name, int y, int width, float scale);

    TutorialTextFormats mFormats;
    std::vector<TutorialTextItem> mItems;
};

} // namespace Quenmar::JuceQuenmarLib
