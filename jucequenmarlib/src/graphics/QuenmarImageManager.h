#pragma once

#include "constants/ConstantSubstitution.h"
#include "singleton/CSingleton.h"
#include "graphics/CaseChecker.h"
#include "graphics/ImageNameContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The GUI's pictures by name: plain images (PNG, JPEG, GIF), frames of image
/// strips (numbered files knob1.png, knob2.png... or one ".astr" file per
/// folder) and SVG drawables, each decoded once and kept.
///
/// Names may hold "__SHARED__" (the maker's shared folder, one per process)
/// and "__SIZE__" (the GUI resolution, one per editor: ImageNameContext).
/// Every operation that takes a name has a form with the editor's context;
/// the form without uses the manager's own default context. The caches are
/// keyed by the name with the constants put in.
///
/// Names are confined: a relative name is looked for only in the resource
/// folders (never in the working folder) and may not leave them with "..";
/// an absolute name (a located path, a "__SHARED__" name) must lie inside a
/// resource folder or the shared folder. Anything else is refused with an
/// error in "gui" and gives no picture. Image files above
/// ResourceLimits::kMaxImageFileBytes, SVG files above kMaxSvgFileBytes and
/// pictures whose header declares a side above kMaxImageSide are not decoded.
///
/// Used on the message thread; no lock.
class QuenmarImageManager : public CSingleton<QuenmarImageManager>, public CaseChecker
{
public:
    /// A cached picture; an entry may hold a size read from the file's header
    /// and still the null image.
    struct CachedImage
    {
        juce::Image mImage;
        int mWidth = 0;
        int mHeight = 0;
    };

    /// The frames of one strip loaded so far, by frame number (from 1).
    struct ImageStripEntry
    {
        std::string mPath;
        std::map<int, juce::Image> mFrames;
    };

    QuenmarImageManager();
    ~QuenmarImageManager() override;

    // ---- Names and files ------------------------------------------------------

    /// The file of the name: constants put in, a trailing frame reference
    /// ("[n]") cut off, then looked up in the resource folders. Empty when
    /// the name is refused or nothing is found.
    std::string ResolveImagePath(const std::string& name, const ImageNameContext& context) const;
    std::string ResolveImagePath(const std::string& name) const;

    /// Looks for the file of the name (with strips: its own ".astr" file, then
    /// its first numbered frame; then the name without frame reference). On
    /// success outPath is the folder followed by the name as given (constants
    /// left in) and the found file's case is checked (its CException passes
    /// through). A name found only with other letter case is reported.
    bool LocateImage(const std::string& name, std::string& outPath, bool allowStrips, bool reportMissing,
                     const ImageNameContext& context);
    bool LocateImage(const std::string& name, std::string& outPath, bool allowStrips, bool reportMissing);

    /// The ".astr" file of the folder of the name (the name itself when it is
    /// one), constants put in.
    std::string GetStripFilePath(const std::string& name, const ImageNameContext& context) const;
    std::string GetStripFilePath(const std::string& name) const;

    // ---- Loading ---------------------------------------------------------------

    /// A plain image file, or "strip name" + one character + "[n]" for frame n.
    juce::Image LoadImageFromFile(const std::string& name, const ImageNameContext& context);
    juce::Image LoadImageFromFile(const std::string& name);

    /// Frame index (from 0) of an ".astr" file, through juce::ImageCache.
    juce::Image LoadImageFromStripFile(const std::string& path, int index, const ImageNameContext& context);
    juce::Image LoadImageFromStripFile(const std::string& path, int index);

    // ---- Image cache -------------------------------------------------------------

    /// The cached image of the name, or the shared null image; never loads.
    const juce::Image& GetImage(const std::string& name, const ImageNameContext& context) const;
    const juce::Image& GetImage(const std::string& name) const;

    /// Loads the name into the image cache (an empty name does nothing).
    void ReloadImage(const std::string& name, const ImageNameContext& context);
    void ReloadImage(const std::string& name);

    /// The size from the cache (with useCache) or from the file's header,
    /// which with useCache is then stored (with a null image).
    bool GetImageSize(const std::string& name, int& width, int& height, bool useCache,
                      const ImageNameContext& context);
    bool GetImageSize(const std::string& name, int& width, int& height, bool useCache);

    /// Drops the image-cache entries whose file name is that of the path.
    void ForgetImagesNamed(const std::string& path);

    // ---- Strips ------------------------------------------------------------------

    /// Registers the strip, or re-points it and drops its frames.
    void ReloadImageStrip(const std::string& name, const ImageNameContext& context);
    void ReloadImageStrip(const std::string& name);

    /// Frame n (from 1) of the strip, loaded on first use; the shared null
    /// image when it cannot be had (a failed frame is tried again next time).
    const juce::Image& GetImageFromStrip(const std::string& name, int frame, const ImageNameContext& context);
    const juce::Image& GetImageFromStrip(const std::string& name, int frame);

    /// The size of frame n of the strip, from the header of its ".astr" file
    /// or of its numbered file.
    bool GetStripFrameSize(const std::string& name, int frame, int& width, int& height,
                           const ImageNameContext& context);
    bool GetStripFrameSize(const std::string& name, int frame, int& width, int& height);

    // ---- SVG ---------------------------------------------------------------------

    /// The SVG drawable of the name, parsed once (a failed parse is kept as
    /// null); owned by the manager.
    juce::Drawable* GetDrawable(const std::string& name, const ImageNameContext& context);
    juce::Drawable* GetDrawable(const std::string& name);

    // ---- Constants -----------------------------------------------------------------

    /// Sets "__SIZE__" of the default context (for code that serves a single
    /// editor) or of an editor's own context.
    void SetSizeConstant(const std::string& sizeName);
    void SetSizeConstant(ImageNameContext& context, const std::string& sizeName);
    const ImageNameContext& GetDefaultContext() const { return mDefaultContext; }

    /// Finds the maker's shared folder beside the resources folder, else in
    /// the machine-wide application data folder, and makes it "__SHARED__".
    void UpdateSharedFolder();
    /// Makes the folder "__SHARED__" (stored in its lexically normal form).
    void SetSharedFolder(const std::string& folder);
    const std::string& GetSharedFolder() const { return mSharedFolder; }

    /// Empties the image and strip caches, the load time and the checked
    /// paths; drawables and constants stay.
    void Reset() override;

    /// Microseconds spent loading files and frames since the last Reset.
    std::int32_t GetLoadTime() const { return mLoadTime; }
    std::size_t GetCachedImageCount() const { return mImages.size(); }

private:
    std::string Substitute(const std::string& name, const ImageNameContext& context) const;
    std::vector<std::string> AllowedFolders() const;
    std::vector<std::string> CandidatePaths(const std::string& relativeName) const;
    /// Whether the text (constants put in, '/' separators) may not be looked
    /// up: a relative name that leaves its folder, or an absolute one outside
    /// the resource and shared folders. Logged when log is set.
    bool IsRefused(const std::string& text, bool log) const;
    /// The file of an accepted text, and the resource folder it was found in
    /// (empty for an absolute text); empty when missing.
    std::string LookUp(const std::string& text, bool reportMissing, std::string& folder) const;
    /// Where a missing text could have been: for the case-variant report.
    std::vector<std::string> MissingCandidates(const std::string& text) const;
    /// IsRefused, LookUp and, on a miss, the case-variant report (logged only).
    std::string FindConfined(const std::string& text, bool reportMissing) const;
    juce::Image DecodeImageFile(const std::string& path);
    void AddLoadTime(std::int64_t startMicroseconds);

    std::int32_t mLoadTime = 0;
    std::map<std::string, std::unique_ptr<juce::Drawable>> mDrawables;
    std::unordered_map<std::string, CachedImage> mImages;
    std::unordered_map<std::string, ImageStripEntry> mStrips;
    ImageNameContext mDefaultContext;
    std::string mSharedFolder;
};

} // namespace Quenmar::JuceQuenmarLib
