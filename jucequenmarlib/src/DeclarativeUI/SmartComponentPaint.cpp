// Images and painting of a smart component: the named image map, the look
// of the present state, the painting area and the painting order.

#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeCore/DeclarativeConstants.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/MidiLearnOverlay.h"
#include "graphics/QuenmarImageManager.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

// The image map's keys are the attribute words that store them.
constexpr const char* kBgImageKey = kAttrBgImage.data();
constexpr const char* kBgImageHoverKey = kAttrBgImageHover.data();
constexpr const char* kDisableBgImageKey = kAttrDisableBgImage.data();
constexpr const char* kSvgExtension = ".svg";
constexpr std::size_t kShortestSvgPath = 4;
constexpr const char* kRootWindowName = "RootWindow";
constexpr std::uint32_t kErrorFill = 0x33FF0000;
constexpr std::uint32_t kErrorStroke = 0xFFFF0000;
constexpr std::uint32_t kNoBackgroundHighlight = 0xFFFFFF00;
constexpr float kHighlightThickness = 3.0f;
constexpr float kDebugOutlineThickness = 1.0f;
constexpr float kFullContrast = 1.0f;

QuenmarImageManager& Images()
{
    return QuenmarImageManager::GetInstance();
}

bool IsSvgPath(const std::string& path)
{
    const std::size_t extension = std::char_traits<char>::length(kSvgExtension);
    return path.size() >= kShortestSvgPath &&
           path.compare(path.size() - extension, extension, kSvgExtension) == 0;
}

bool HasRoundedCorners(const ADrawable& look)
{
    return look.GetRoundedCorners() != 0 && look.GetRoundedCornersSize() > 0.0f;
}

} // namespace

// ---- Image map ---------------------------------------------------------------------------------------

bool SmartComponent::SetImagePath(const std::string& key, const std::string& path, int flag)
{
    if (path.empty())
        return false;
    if (path == kNoImage)
    {
        mImagePaths[key] = path;
        return true;
    }
    std::string resolved;
    if (!Images().LocateImage(path, resolved, false, flag != 0))
        return false;
    mImagePaths[key] = resolved;
    return true;
}

bool SmartComponent::SetImagePathAndLoad(const std::string& key, const std::string& path)
{
    if (path.empty())
        return false;
    std::string resolved;
    if (!Images().LocateImage(path, resolved, true, true))
        return false;
    Images().ReloadImage(resolved);
    mImagePaths[key] = resolved;
    return true;
}

bool SmartComponent::SetBackgroundImages(const std::string& path)
{
    return SetImagePath(kBgImageKey, path, 1) && SetImagePath(kBgImageHoverKey, path, 1);
}

std::string SmartComponent::GetImagePath(const std::string& key) const
{
    const auto found = mImagePaths.find(key);
    return found == mImagePaths.end() ? std::string() : found->second;
}

juce::Image SmartComponent::GetImage(const std::string& key) const
{
    const std::string path = GetImagePath(key);
    if (path.empty() || path == kNoImage)
        return {};
    juce::Image image = Images().GetImage(path);
    if (image.isNull())
    {
        Images().ReloadImage(path);
        image = Images().GetImage(path);
    }
    return image;
}

bool SmartComponent::GetImageSize(const std::string& key, int& width, int& height) const
{
    const std::string path = GetImagePath(key);
    if (path.empty() || path == kNoImage)
        return false;
    return Images().GetImageSize(path, width, height, true);
}

bool SmartComponent::GetImageFrameSize(const std::string& key, int frame, int& width, int& height) const
{
    const std::string path = GetImagePath(key);
    if (path.empty() || path == kNoImage)
        return false;
    return Images().GetStripFrameSize(path, frame, width, height);
}

juce::Image SmartComponent::GetImageFromStrip(const std::string& key, int index) const
{
    const std::string path = GetImagePath(key);
    if (path.empty() || path == kNoImage)
        return {};
    return Images().GetImageFromStrip(path, index);
}

void SmartComponent::SizeToImage(const std::string& key)
{
    int width = 0;
    int height = 0;
    if (!GetImageSize(key, width, height))
        return;
    setBounds(getX(), getY(), getWidth() > 0 ? getWidth() : width, getHeight() > 0 ? getHeight() : height);
}

void SmartComponent::SetCachedImage(const juce::Image& image)
{
    if (image == mCachedImage)
        return;
    mCachedImage = image;
}

// ---- State looks --------------------------------------------------------------------------------------

ADrawable& SmartComponent::GetCurrentDrawable()
{
    if (IsDisabled())
        return mDisabledDrawable;
    if (IsHighlighted())
        return mHoverDrawable;
    return *this;
}

std::string SmartComponent::GetBackgroundImageKey() const
{
    if (IsDisabled() && HasImage(kDisableBgImageKey))
        return kDisableBgImageKey;
    if (IsHighlighted() && HasImage(kBgImageHoverKey))
        return kBgImageHoverKey;
    return kBgImageKey;
}

DrawableShape SmartComponent::GetOutlineShape() const
{
    // The non-virtual call: the main look is this object itself.
    return const_cast<SmartComponent*>(this)->GetCurrentDrawable().ADrawable::GetOutlineShape();
}

DrawableShape SmartComponent::GetInnerShape() const
{
    return const_cast<SmartComponent*>(this)->GetCurrentDrawable().ADrawable::GetInnerShape();
}

// ---- Painting area and shape ------------------------------------------------------------------------------

juce::Rectangle<int> SmartComponent::GetPaintBounds() const
{
    juce::Rectangle<int> bounds = getBounds();
    const auto& [fx, fy, fw, fh] = mPaintingBoundsExtension;
    if (fw > 0.0 && fh > 0.0)
    {
        const double width = bounds.getWidth();
        const double height = bounds.getHeight();
        bounds = {bounds.getX() + static_cast<int>(width * fx), bounds.getY() + static_cast<int>(height * fy),
                  static_cast<int>(fw * width), static_cast<int>(fh * height)};
    }
    if (!mEffects)
        return bounds;
    juce::Rectangle<int> extents;
    for (const std::unique_ptr<IComponentFX>& effect : mEffects->GetEffects())
    {
        const juce::Rectangle<int> covered = effect->GetBounds();
        if (covered.isEmpty())
            continue;
        extents = extents.isEmpty() ? covered : extents.getUnion(covered);
    }
    if (!extents.isEmpty() && !bounds.isEmpty())
        bounds = bounds.getUnion(extents);
    return bounds;
}

std::optional<juce::Path> SmartComponent::GetChildrenClipPath() const
{
    if (!mClipChildren)
        return std::nullopt;
    return mClipInsideBorders ? GetInnerShape().ToPath() : GetOutlineShape().ToPath();
}

juce::Rectangle<float> SmartComponent::GetBackgroundImageArea() const
{
    const float scale = GetComponentScale();
    const float marginX = 2.0f * scale * mBgImageMarginX;
    const float marginY = 2.0f * scale * mBgImageMarginY;
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    return {marginX, marginY, std::max(0.0f, width - 2.0f * marginX),
            std::max(0.0f, height - 2.0f * marginY)};
}

// ---- Painting order ---------------------------------------------------------------------------------------

void SmartComponent::ExcludeRegion(juce::Graphics& g,
                                   std::optional<juce::Graphics::ScopedSaveState>& saved) const
{
    if (!(mExcludedRegion[2] > 0.0f && mExcludedRegion[3] > 0.0f))
        return;
    saved.emplace(g);
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const auto& [fx, fy, fw, fh] = mExcludedRegion;
    g.excludeClipRegion({static_cast<int>(width * fx), static_cast<int>(height * fy),
                         static_cast<int>(fw * width), static_cast<int>(fh * height)});
}

void SmartComponent::PaintEffectsLayer(juce::Graphics& g, int layer)
{
    if (!mEffects)
        return;
    const juce::Rectangle<int> area = GetPaintBounds() - getPosition();
    mEffects->PaintStage(g, layer, area);
}

void SmartComponent::ClipToAncestors(juce::Graphics& g) const
{
    // JUCE offers no hook into the painting of children, so each smart
    // descendant clips its own painting to the outlines of its clipping
    // ancestors.
    for (const SmartComponent* ancestor = FindSmartAncestor(); ancestor != nullptr;
         ancestor = ancestor->FindSmartAncestor())
    {
        std::optional<juce::Path> clip = ancestor->GetChildrenClipPath();
        if (!clip)
            continue;
        const juce::Point<int> origin = getLocalPoint(ancestor, juce::Point<int>());
        clip->applyTransform(juce::AffineTransform::translation(origin.toFloat()));
        g.reduceClipRegion(*clip);
    }
}

void SmartComponent::paint(juce::Graphics& g)
{
    GuardCallback("paint",
                  [&]
                  {
                      if (PaintFrozen(g))
                          return;
                      juce::Graphics::ScopedSaveState clipped(g);
                      ClipToAncestors(g);
                      std::optional<juce::Graphics::ScopedSaveState> excluded;
                      ExcludeRegion(g, excluded);
                      PaintEffectsLayer(g, 0);
                      BeforePaintBackground();
                      PaintBackground(g);
                      PaintEffectsLayer(g, 1);
                  });
}

void SmartComponent::paintOverChildren(juce::Graphics& g)
{
    GuardCallback("paintOverChildren",
                  [&]
                  {
                      if (IsFrozen())
                          return;
                      juce::Graphics::ScopedSaveState clipped(g);
                      ClipToAncestors(g);
                      {
                          std::optional<juce::Graphics::ScopedSaveState> excluded;
                          ExcludeRegion(g, excluded);
                          PaintOverlays(g);
                      }
                      PaintEffectsLayer(g, 2);
                  });
}

void SmartComponent::PaintBackground(juce::Graphics& g)
{
    if (mCachedImage.isValid())
    {
        g.drawImage(mCachedImage, getLocalBounds().toFloat());
        return;
    }
    ADrawable& look = GetCurrentDrawable();
    look.DrawBackground(g);
    PaintBackgroundImage(g, look);
    PaintNoise(g, look);
    look.DrawBorder(g);
    PaintDebugOutline(g);
    look.DrawText(g);
    for (const std::unique_ptr<IDrawable>& extra : mExtraDrawables)
        extra->Draw(g);
    look.DrawOverlay(g);
}

void SmartComponent::PaintBackgroundImage(juce::Graphics& g, ADrawable& look)
{
    const juce::Rectangle<float> area = GetBackgroundImageArea();
    const std::string key = GetBackgroundImageKey();
    const std::string path = GetImagePath(key);
    if (path != kNoImage && IsSvgPath(path))
    {
        juce::Drawable* svg = Images().GetDrawable(path);
        if (svg == nullptr)
            return;
        const juce::Colour colour = look.GetTextPart().GetColour();
        const juce::Colour black(0xFF000000);
        g.setColour(colour);
        svg->replaceColour(black, colour);
        svg->drawWithin(g, area, juce::RectanglePlacement::centred, 1.0f);
        svg->replaceColour(colour, black);
        return;
    }
    const juce::Image image = GetImage(key);
    if (image.isNull())
        return;
    const bool clipped = mBgImageCorners && HasRoundedCorners(look);
    if (clipped)
    {
        g.saveState();
        g.reduceClipRegion(look.ADrawable::GetOutlineShape().ToPath());
    }
    g.drawImage(image, area);
    if (clipped)
        g.restoreState();
}

void SmartComponent::PaintNoise(juce::Graphics& g, ADrawable& look)
{
    if (!mNoise)
        return;
    const juce::Image noise = GetImage(kAttrBgNoiseTexture);
    if (noise.isNull())
        return;
    juce::Graphics::ScopedSaveState state(g);
    if (HasRoundedCorners(look))
        g.reduceClipRegion(look.ADrawable::GetOutlineShape().ToPath());
    g.setTiledImageFill(noise, 0, 0, mNoiseAlpha);
    g.fillRect(getLocalBounds());
}

void SmartComponent::PaintDebugOutline(juce::Graphics& g)
{
    if ((mDebugFlags & kDebugDisplayFlag) == 0 || getName() == kRootWindowName)
        return;
    g.drawRect(getLocalBounds().toFloat(), kDebugOutlineThickness);
    g.drawText(getName(), getLocalBounds(), juce::Justification::centred, false);
}

void SmartComponent::PaintDisabledOverlay(juce::Graphics& g)
{
    if (!IsDisabled() || mDisableColour.getARGB() == kUnsetColour)
        return;
    FillOutline(g, mDisableColour);
}

void SmartComponent::PaintOverlays(juce::Graphics& g)
{
    const juce::Path outline = ADrawable::GetOutlineShape().ToPath();
    // While the user assigns controls, a parameter widget shows whether it has a controller.
    if (mViewControlled != nullptr && mViewControlled->GetEntryCount() > 0 && !PaintsOwnLearnOverlay())
    {
        const MidiAssignable& handle = mViewControlled->GetEntry(0).midiAssignable;
        if (PaintMidiLearnOverlay(handle, g, getWidth(), getHeight()))
        {
            // A widget without a shape of its own is tinted over its whole area.
            if (outline.getBounds().isEmpty())
                g.fillRect(getLocalBounds());
            else
                g.fillPath(outline);
        }
    }
    if (mShowErrorHighlight)
    {
        FillOutline(g, juce::Colour(kErrorFill));
        g.setColour(juce::Colour(kErrorStroke));
        g.strokePath(outline, juce::PathStrokeType(kHighlightThickness));
    }
    if (mShowOutlineHighlight)
    {
        const juce::Colour background = GetBackground().GetColour();
        g.setColour(background.getAlpha() != 0 ? background.contrasting(kFullContrast)
                                               : juce::Colour(kNoBackgroundHighlight));
        g.strokePath(outline, juce::PathStrokeType(kHighlightThickness));
    }
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
