#include "graphics/FontDataCheck.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Quenmar::JuceQuenmarLib
{

bool IsUsableFontData(const void* data, std::size_t size)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        return false;
    }
    FT_Face face = nullptr;
    bool usable = false;
    if (FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data), static_cast<FT_Long>(size), 0,
                           &face) == 0)
    {
        // JUCE falls back to the first character map when there is no
        // Unicode one, so at least one must exist.
        usable = face->num_charmaps > 0;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return usable;
}

} // namespace Quenmar::JuceQuenmarLib
