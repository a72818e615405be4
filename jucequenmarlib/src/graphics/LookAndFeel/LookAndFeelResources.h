#pragma once

#include <memory>

namespace Quenmar::JuceQuenmarLib
{

class AColour;
class AFont;

/// What the look-and-feels of one editor share: its theme colour table and
/// the font cache.
///
/// Each editor's look-and-feel gets a colour table of its own, so that one
/// editor's "lookandfeel" node never recolours another editor; the private
/// look-and-feels of its components share that table with it. The font cache
/// is one for all editors and lives as long as any look-and-feel holds it.
/// Nothing here is destroyed by a look-and-feel while another one still uses
/// it: ownership is shared.
///
/// Created and used on the message thread; the font cache's hand-over is
/// guarded so that creation from another thread is safe too.
class LookAndFeelResources
{
public:
    /// A fresh colour table with the defaults, and the shared font cache.
    static std::shared_ptr<LookAndFeelResources> Create();
    /// The font cache every look-and-feel shares; created when no one holds it.
    static std::shared_ptr<AFont> SharedFontCache();

    AColour& GetColours() const { return *mColours; }
    AFont& GetFonts() const { return *mFonts; }

private:
    LookAndFeelResources(std::shared_ptr<AColour> colours, std::shared_ptr<AFont> fonts);

    std::shared_ptr<AColour> mColours;
    std::shared_ptr<AFont> mFonts;
};

} // namespace Quenmar::JuceQuenmarLib
