#include "debug/WidgetEditorPanel/WidgetCatalog.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <system_error>

#include "debug/WidgetEditorPanel/WidgetTemplateComponent.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "xml/xml_tools.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

namespace
{

namespace fs = std::filesystem;

constexpr const char* kGuiCategory = "gui";
/// Where one element of a template file ends and the next begins.
constexpr const char* kElementSeparator = ">,";
constexpr std::size_t kSeparatorLength = 2;

/// The sub-folders (or the regular files) of folder, sorted by name; a
/// folder that cannot be listed is logged and gives what was read so far.
std::vector<fs::path> ListSorted(const fs::path& folder, bool folders)
{
    std::vector<fs::path> found;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error))
    {
        std::error_code typeError;
        const bool isFolder = it->is_directory(typeError);
        const bool isFile = it->is_regular_file(typeError);
        if ((folders && isFolder) || (!folders && isFile))
            found.push_back(it->path());
    }
    if (error && error != std::errc::no_such_file_or_directory)
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Widget templates: cannot list ", folder.string(), ": ",
                    error.message());
    std::sort(found.begin(), found.end(),
              [](const fs::path& a, const fs::path& b)
              { return a.filename().string() < b.filename().string(); });
    return found;
}

bool IsTemplateFile(const fs::path& file)
{
    const std::string name = file.filename().string();
    const std::string extension = WidgetCatalog::kTemplateExtension;
    return name.size() > extension.size() &&
           name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

} // namespace

WidgetTemplate::WidgetTemplate() = default;
WidgetTemplate::~WidgetTemplate() = default;
WidgetTemplate::WidgetTemplate(WidgetTemplate&&) noexcept = default;
WidgetTemplate& WidgetTemplate::operator=(WidgetTemplate&&) noexcept = default;

TemplateTexts WidgetCatalog::SplitTemplateText(const std::string& text)
{
    TemplateTexts texts;
    std::size_t separator = text.find(kElementSeparator);
    if (separator == std::string::npos)
    {
        texts.mComponentText = text;
        return texts;
    }
    texts.mComponentText = text.substr(0, separator + 1);
    for (;;)
    {
        const std::size_t start = text.find('<', separator + kSeparatorLength);
        if (start == std::string::npos)
            return texts;
        separator = text.find(kElementSeparator, start);
        if (separator == std::string::npos)
        {
            texts.mStyleTexts.push_back(text.substr(start));
            return texts;
        }
        texts.mStyleTexts.push_back(text.substr(start, separator + 1 - start));
    }
}

TemplateTexts WidgetCatalog::ReadTemplateFile(const std::string& path)
{
    return SplitTemplateText(xml_tools::ReadFileToString(path));
}

void WidgetCatalog::Load(const std::string& folder)
{
    mEntries.clear();
    mCounts.assign(1, 0);
    std::vector<WidgetTemplate> categories;
    std::vector<WidgetTemplate> templates;
    for (const fs::path& categoryFolder : ListSorted(fs::path(folder), true))
    {
        const std::size_t category = mCounts.size();
        mCounts.push_back(0);
        for (const fs::path& file : ListSorted(categoryFolder, false))
        {
            if (!IsTemplateFile(file))
                continue;
            TemplateTexts texts = ReadTemplateFile(file.string());
            if (texts.mComponentText.empty())
                continue;
            if (mCounts[category] == 0)
            {
                WidgetTemplate entry;
                entry.mName = categoryFolder.filename().string();
                entry.mTargetCategory = category;
                entry.mComponentText = texts.mComponentText;
                entry.mStyleTexts = texts.mStyleTexts;
                categories.push_back(std::move(entry));
                ++mCounts[0];
            }
            WidgetTemplate entry;
            entry.mCategory = category;
            const std::string name = file.filename().string();
            entry.mName = name.substr(0, name.size() - std::char_traits<char>::length(kTemplateExtension));
            entry.mComponentText = std::move(texts.mComponentText);
            entry.mStyleTexts = std::move(texts.mStyleTexts);
            templates.push_back(std::move(entry));
            ++mCounts[category];
        }
    }
    mEntries = std::move(categories);
    for (WidgetTemplate& entry : templates)
        mEntries.push_back(std::move(entry));
}

std::size_t WidgetCatalog::GetCount(std::size_t category) const
{
    return category < mCounts.size() ? mCounts[category] : 0;
}

std::size_t WidgetCatalog::GetFirstIndex(std::size_t category) const
{
    const std::size_t end = std::min(category, mCounts.size());
    return std::accumulate(mCounts.begin(), mCounts.begin() + static_cast<std::ptrdiff_t>(end),
                           std::size_t{0});
}

} // namespace Quenmar::JuceQuenmarLib::Debug
