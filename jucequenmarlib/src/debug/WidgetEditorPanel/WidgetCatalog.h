#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::Debug
{

class WidgetTemplateComponent;

/// One entry of the template catalog: a category tile (category 0, the
/// category it opens in mTargetCategory) or a template of category mCategory.
struct WidgetTemplate
{
    std::size_t mCategory = 0;
    std::string mName;
    std::string mComponentText;
    std::vector<std::string> mStyleTexts;
    std::size_t mTargetCategory = 0;
    /// The tile that previews the entry, made when the catalog panel is built.
    std::unique_ptr<WidgetTemplateComponent> mTile;

    WidgetTemplate();
    ~WidgetTemplate();
    WidgetTemplate(WidgetTemplate&&) noexcept;
    WidgetTemplate& operator=(WidgetTemplate&&) noexcept;
};

/// The component text and the style texts of one template file.
struct TemplateTexts
{
    std::string mComponentText;
    std::vector<std::string> mStyleTexts;
};

/// The widget templates of a folder: each sub-folder is a category (numbered
/// from 1 in sorted order, so that the catalog reads the same on every
/// machine), each ".xml" file in it a template (in byte order of its name).
/// Entries: the category tiles first, then the templates category by
/// category; mCounts[0] is the number of categories, mCounts[i] that of
/// category i's templates. Message thread only.
class WidgetCatalog
{
public:
    static constexpr const char* kTemplateExtension = ".xml";

    /// Splits a template file's text: the first element is the component,
    /// the others, after commas, its predefined styles.
    static TemplateTexts SplitTemplateText(const std::string& text);
    /// SplitTemplateText of the file's whole content.
    static TemplateTexts ReadTemplateFile(const std::string& path);

    /// Reads the folder again (a missing folder gives an empty catalog;
    /// folders that cannot be listed are logged and skipped).
    void Load(const std::string& folder);

    std::vector<WidgetTemplate>& GetEntries() { return mEntries; }
    const std::vector<WidgetTemplate>& GetEntries() const { return mEntries; }
    /// mCounts[category], 0 for a category that does not exist.
    std::size_t GetCount(std::size_t category) const;
    std::size_t GetCategoryCount() const { return mCounts.empty() ? 0 : mCounts.size() - 1; }
    /// Where the entries of the category start in GetEntries().
    std::size_t GetFirstIndex(std::size_t category) const;

private:
    std::vector<WidgetTemplate> mEntries;
    std::vector<std::size_t> mCounts;
};

} // namespace Quenmar::JuceQuenmarLib::Debug
