#pragma once

#include "singleton/CSingleton.h"
#include "graphics/CaseChecker.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <set>
#include <string>
#include <unordered_map>

namespace Quenmar::JuceQuenmarLib
{

/// The GUI's font cache. A font name is either a typeface installed on the
/// system (or one of JUCE's placeholders "<Sans-Serif>", "<Serif>",
/// "<Monospaced>") or the name of a font file in the "fonts/" folder of the
/// resource folders; each file is loaded at most once and every font handed
/// out is remembered under the name it was asked for, so that GetFontName can
/// give that name back.
///
/// File names are confined to the "fonts/" folders: absolute names and ".."
/// are refused with a logged error, and files above
/// ResourceLimits::kMaxFontFileBytes or holding no font are not loaded.
///
/// Used on the message thread; the cache takes no lock.
class AFont : public CSingleton<AFont>, public CaseChecker
{
public:
    /// Reads the typeface names the system offers.
    AFont();
    ~AFont() override;

    /// The cached font of that name, else a system typeface of exactly that
    /// name, else the font file "fonts/" + name (height 14). A missing file
    /// throws CException "Font <name> not existing on folder fonts/"; a file
    /// that is refused, too large or no font logs "Font <name> could not be
    /// loaded." once and gives the default font, then and at every later
    /// request, without reading the file again.
    juce::Font GetFont(const std::string& name);

    /// The name under which the font's typeface was first asked for, else its
    /// typeface name.
    std::string GetFontName(const juce::Font& font) const;

    /// The typeface of the font file "fonts/" + name; null when the name is
    /// refused, the file is too large or holds no font. Throws CException when
    /// the file is missing or cannot be opened, and the case checker's error.
    juce::Typeface::Ptr LoadFont(const std::string& name);

    /// Whether the system offers a typeface of exactly this name.
    bool IsSystemFontName(const std::string& name) const;

    /// How many font files were read since construction.
    int GetLoadedFileCount() const { return mLoadedFileCount; }

private:
    std::map<std::string, juce::Font> mFontCache;
    juce::StringArray mSystemNames;
    std::unordered_map<std::string, std::string> mRequestedNames;
    std::set<std::string> mFailedNames;
    int mLoadedFileCount = 0;
};

} // namespace Quenmar::JuceQuenmarLib
