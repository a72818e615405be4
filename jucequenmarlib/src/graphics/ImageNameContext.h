#pragma once

#include <optional>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// The image-name constant that belongs to one editor: "__SIZE__", the name
/// of the GUI resolution it shows. Each editor (each GUI builder) keeps its
/// own, so that two editors open at different sizes each find the images of
/// their own size; the image manager's caches are keyed by the names with
/// the constants put in, so both sets live side by side.
class ImageNameContext
{
public:
    /// Sets "__SIZE__"; true when the value changed.
    bool SetSizeName(const std::string& sizeName)
    {
        if (mSizeName && *mSizeName == sizeName)
        {
            return false;
        }
        mSizeName = sizeName;
        return true;
    }

    /// Empty until the editor's builder has chosen a resolution: names that
    /// hold "__SIZE__" stay unresolved until then.
    const std::optional<std::string>& GetSizeName() const { return mSizeName; }

private:
    std::optional<std::string> mSizeName;
};

} // namespace Quenmar::JuceQuenmarLib
