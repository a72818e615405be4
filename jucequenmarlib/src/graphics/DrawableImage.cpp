#include "graphics/DrawableImage.h"

#include "graphics/DrawableXml.h"
#include "graphics/QuenmarImageManager.h"

namespace Quenmar::JuceQuenmarLib
{

void DrawableImage::InitFromXML(const Node* node, const Node* style, const DeclarativeUI::SShared& shared,
                                const std::string& prefix, bool withBounds)
{
    ADrawable::InitFromXML(node, style, shared, prefix, withBounds);
    const auto name = DrawableXml::ReadText("bg-image", node, style, shared);
    if (!name)
        return;
    if (name->empty())
    {
        mImageName.clear();
        return;
    }
    std::string located;
    if (QuenmarImageManager::GetInstance().LocateImage(*name, located, true, true))
        mImageName = located;
}

void DrawableImage::Draw(juce::Graphics& g)
{
    DrawBackground(g);
    DrawImage(g);
    DrawBorder(g);
    DrawText(g);
    DrawOverlay(g);
}

void DrawableImage::DrawImage(juce::Graphics& g)
{
    if (mImageName.empty())
        return;
    auto& images = QuenmarImageManager::GetInstance();
    if (!images.GetImage(mImageName).isValid())
        images.ReloadImage(mImageName);
    const juce::Image& image = images.GetImage(mImageName);
    if (!image.isValid())
        return;
    juce::Graphics::ScopedSaveState state(g);
    if (GetRoundedCorners() != 0 && GetRoundedCornersSize() > 0.0f)
        g.reduceClipRegion(BuildOutlinePath().ToPath());
    g.drawImage(image, GetBounds(), juce::RectanglePlacement::stretchToFit);
}

} // namespace Quenmar::JuceQuenmarLib
