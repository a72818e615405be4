// The extra drawables of a component: read from the children of its
// "graphics" element, and copied by class for widgets that clone a look.

#include <algorithm>
#include <memory>
#include <string>

#include "error/CException.h"
#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "graphics/ADrawable.h"
#include "graphics/DrawableImage.h"
#include "graphics/DrawableLine.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kGraphicsElement = "graphics";
constexpr const char* kDrawableElement = "drawable";
constexpr const char* kLineElement = "line";
constexpr const char* kImageElement = "drawable-image";
constexpr const char* kTitleAttribute = "title";
constexpr const char* kReadLocation =
    "Quenmar::JuceQuenmarLib::DeclarativeUI::SmartComponent::GetSmartComponentAttribute";
constexpr const char* kCopyLocation = "Quenmar::JuceQuenmarLib::DeclarativeUI::SmartComponent::CopyDrawable";

std::unique_ptr<IDrawable> MakeDrawable(const std::string& kind, const std::string& title)
{
    if (kind == kDrawableElement)
        return std::make_unique<ADrawable>(title);
    if (kind == kLineElement)
        return std::make_unique<DrawableLine>(title);
    if (kind == kImageElement)
        return std::make_unique<DrawableImage>(title);
    throw CException("Unknown drawable type : " + kind + " for drawable " + title, kReadLocation, __LINE__);
}

} // namespace

void SmartComponent::ReadExtraDrawables(const Node* element, SShared& shared)
{
    const Node* graphics = element->first_node(kGraphicsElement);
    if (graphics == nullptr)
        return;
    shared.SetDoubleConstant(std::string(kParentWidthVariable), getWidth());
    shared.SetDoubleConstant(std::string(kParentHeightVariable), getHeight());
    // Inside the component there is no previous sibling and nothing to fill.
    for (const std::string_view variable :
         {kFillVariable, kPreviousLeftVariable, kPreviousRightVariable, kPreviousCentreXVariable,
          kPreviousTopVariable, kPreviousBottomVariable, kPreviousCentreYVariable})
        shared.RemoveDoubleConstant(std::string(variable));
    const juce::Rectangle<float> area = getLocalBounds().toFloat();
    for (const Node* child = graphics->first_node(); child != nullptr; child = child->next_sibling())
    {
        const Node* style = shared.GetPredefinedStyleNode(child);
        const auto* title = child->first_attribute(kTitleAttribute);
        if (title == nullptr)
            QUENMAR_THROW("Attribute (title) required not defined");
        const std::string name = shared.ResolveConstants(std::string(title->value(), title->value_size()));
        std::unique_ptr<IDrawable> drawable =
            MakeDrawable(std::string(child->name(), child->name_size()), name);
        drawable->SetParentBounds(area);
        drawable->SetBounds(area);
        drawable->InitFromXML(child, style, shared, "", true);
        drawable->SetRepaintHandler(this);
        mExtraDrawables.push_back(std::move(drawable));
    }
}

std::unique_ptr<IDrawable> SmartComponent::TakeExtraDrawable(const std::string& title)
{
    const auto found = std::find_if(mExtraDrawables.begin(), mExtraDrawables.end(),
                                    [&title](const std::unique_ptr<IDrawable>& drawable)
                                    { return drawable->GetTitle() == title; });
    if (found == mExtraDrawables.end())
        return nullptr;
    std::unique_ptr<IDrawable> taken = std::move(*found);
    mExtraDrawables.erase(found);
    taken->SetRepaintHandler(nullptr);
    repaint();
    return taken;
}

std::unique_ptr<IDrawable> SmartComponent::CopyDrawable(const IDrawable* drawable)
{
    if (drawable == nullptr)
        return nullptr;
    // An image drawable is also an ADrawable: it is tested first.
    if (const auto* image = dynamic_cast<const DrawableImage*>(drawable))
        return std::make_unique<DrawableImage>(*image);
    if (const auto* composite = dynamic_cast<const ADrawable*>(drawable))
        return std::make_unique<ADrawable>(*composite);
    if (const auto* line = dynamic_cast<const DrawableLine*>(drawable))
        return std::make_unique<DrawableLine>(*line);
    throw CException("Can't copy drawable " + drawable->GetTitle() + ": Unknown drawable type.",
                     kCopyLocation, __LINE__);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
