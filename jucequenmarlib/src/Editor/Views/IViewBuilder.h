#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class BaseView;

/// What the editor's views need from the builder of the GUI they show: its
/// last error text, the back link to the base view, the choice of image
/// resolution and the product's resources page.
class IViewBuilder
{
public:
    virtual ~IViewBuilder() = default;
    /// Empty when the last build succeeded.
    virtual std::string GetLastErrorText() const = 0;
    virtual void SetBaseView(BaseView* view) = 0;
    /// Picks the resolution of the images for the present display.
    virtual void ChooseImageResolution() {}
    /// The "ResourcesUrl" address of the product; empty when unknown.
    virtual std::string GetResourcesUrl() const { return {}; }
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
