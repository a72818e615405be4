#pragma once

#include <string>

#include "graphics/ADrawable.h"

namespace Quenmar::JuceQuenmarLib
{

/// A composite drawable with a picture ("bg-image", a name the image manager
/// locates, strips allowed) stretched over its bounds between the background
/// and the border, clipped to the rounded outline. Painting order:
/// background, image, border, text, overlay.
class DrawableImage : public ADrawable
{
public:
    explicit DrawableImage(std::string title = {}) : ADrawable(std::move(title)) {}
    ~DrawableImage() override = default;

    void Draw(juce::Graphics& g) override;
    /// ADrawable's attributes, then "bg-image": a located name is kept, an
    /// empty one clears the image, an unknown one changes nothing.
    void InitFromXML(const Node* node, const Node* style, const DeclarativeUI::SShared& shared,
                     const std::string& prefix, bool withBounds) override;

    const std::string& GetImageName() const { return mImageName; }

protected:
    /// Nothing without a name or when the image cannot be loaded.
    void DrawImage(juce::Graphics& g);

private:
    std::string mImageName;
};

} // namespace Quenmar::JuceQuenmarLib
