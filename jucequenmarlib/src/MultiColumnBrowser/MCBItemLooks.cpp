#include "MultiColumnBrowser/MCBItemLooks.h"

#include "stlutils/AsciiCase.h"

#include <cmath>
#include <fstream>
#include <vector>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser::MCBItemLooks
{

namespace
{

constexpr std::size_t kConversionFields = 3;

/// Every field between ";" (empty ones too); nothing after a final ";".
std::vector<std::string> AllFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < line.size())
    {
        const std::size_t end = line.find(';', start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return fields;
}

} // namespace

bool ReadConversion(const std::string& path, Conversion& conversion)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return true;
    file.exceptions(std::ios::badbit);
    std::string line;
    try
    {
        while (std::getline(file, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::vector<std::string> fields = AllFields(line);
            if (fields.size() < kConversionFields || fields[0].empty())
                continue;
            conversion.mImageNames.emplace(fields[0], fields[1]);
            conversion.mIconNames.emplace(fields[0], fields[2]);
        }
    }
    catch (const std::ios_base::failure&)
    {
        return false;
    }
    return true;
}

std::string Key(const std::string& text)
{
    return stlutils::ToLowerAscii(text);
}

std::map<std::string, std::string> ChooseImages(const std::string& folder, const std::string& extension,
                                                const std::string& key, const Conversion& conversion,
                                                const std::function<bool(const std::string&)>& loads)
{
    const auto mapped = conversion.mImageNames.find(key);
    const std::string base =
        mapped != conversion.mImageNames.end() && !mapped->second.empty() ? mapped->second : key;
    const std::string prefix = folder + "/" + base + "_";
    const auto image = [&](const char* state) { return prefix + state + extension; };
    const auto either = [&](const char* state, const char* fallback)
    { return loads(image(state)) ? image(state) : image(fallback); };
    const std::pair<const char*, std::string> wanted[] = {{"img-off", image("off")},
                                                          {"img-hover-off", either("hover_off", "off")},
                                                          {"img-on", image("on")},
                                                          {"img-hover-on", either("hover_on", "on")},
                                                          {"img-pre-selected", either("pre_selected", "on")}};
    std::map<std::string, std::string> images;
    for (const auto& [name, path] : wanted)
        if (loads(path))
            images[name] = path;
    return images;
}

std::string ChooseIconName(const std::string& key, const Conversion& conversion, bool useDefaultFactoryIcon,
                           bool factory)
{
    const auto mapped = conversion.mIconNames.find(key);
    if (mapped != conversion.mIconNames.end())
        return mapped->second.empty() ? key : mapped->second;
    return useDefaultFactoryIcon && factory ? kDefaultFactoryIcon : key;
}

Bounds LayoutRow(const Bounds& templateBounds, float scale, int row, int perLine, float separatorWidth,
                 float separatorHeight)
{
    const double rowHeight = std::floor(templateBounds.mHeight * scale);
    const double rowWidth = std::floor(templateBounds.mWidth * scale);
    double x = templateBounds.mX * scale;
    double y = rowHeight * row + (row != 0 ? row * separatorHeight : 0.0);
    if (perLine > 1)
    {
        const int inLine = row % perLine;
        x += (separatorWidth + rowWidth) * inLine;
        y = (y - inLine * rowHeight) / perLine;
    }
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(rowWidth),
            static_cast<int>(rowHeight)};
}

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser::MCBItemLooks
