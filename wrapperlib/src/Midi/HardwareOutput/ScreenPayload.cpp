#include "wrapperlib/src/Midi/HardwareOutput/ScreenPayload.h"

#include "wrapperlib/src/Midi/HardwareOutput/SysexFrames.h"

#include <algorithm>

namespace Quenmar::WrapperLib::HardwareOutput
{

namespace
{
constexpr char kFieldEnd = '\0';
constexpr char kButtonsTag = 0x03;
constexpr int kButtonFieldStride = 16;

constexpr int32_t kFirstLineField = 1;
constexpr int32_t kSecondLineField = 2;

/// A field's text: ASCII, no NUL inside (it would end the field early).
std::string FieldText(std::string_view text)
{
    std::string ascii = ToSysexText(text);
    ascii.erase(std::remove(ascii.begin(), ascii.end(), kFieldEnd), ascii.end());
    return ascii;
}

bool IsCutField(int32_t id, FieldCut cut)
{
    return cut == FieldCut::kPlainTextLines && (id == kFirstLineField || id == kSecondLineField);
}

void AppendField(std::string& out, uint8_t id, std::string_view text)
{
    out.push_back(static_cast<char>(id));
    out += text;
    out.push_back(kFieldEnd);
}
} // namespace

std::string EncodeScreenFields(const std::map<int32_t, std::string>& fields, FieldCut cut)
{
    std::string out;
    for (const auto& [id, text] : fields)
    {
        std::string kept = FieldText(text);
        if (IsCutField(id, cut) && kept.size() > kScreenLineWidth)
            kept.resize(kScreenLineWidth);
        AppendField(out, static_cast<uint8_t>(id), kept);
    }
    return out;
}

std::string EncodeIconField(int32_t id, uint16_t icon)
{
    std::string out;
    AppendField(out, static_cast<uint8_t>(id), std::string(1, static_cast<char>(icon & 0xFF)));
    return out;
}

std::string EncodeScreenButtons(const std::array<ScreenButton, 4>& buttons)
{
    std::string out(1, kButtonsTag);
    for (size_t k = 0; k < buttons.size(); ++k)
    {
        const auto a = static_cast<uint8_t>(kButtonFieldStride * (k + 1));
        AppendField(out, a, std::string(1, static_cast<char>(buttons[k].mValue & 0xFF)));
        AppendField(out, static_cast<uint8_t>(a + 1), FieldText(buttons[k].mLabel));
        AppendField(out, static_cast<uint8_t>(a + 2),
                    std::string(1, static_cast<char>(buttons[k].mIconId & 0xFF)));
    }
    return out;
}

std::string EncodeTitleField(uint16_t number, std::string_view text)
{
    std::string out{0x01, 0x01, static_cast<char>(number & 0xFF), kFieldEnd};
    AppendField(out, 0x02, FieldText(text));
    return out;
}

std::string CenterText(std::string_view text, size_t width)
{
    const std::string_view kept = text.substr(0, std::min(text.size(), width));
    const size_t free = width - kept.size();
    std::string out(free / 2, ' ');
    out += kept;
    out.append(free / 2 + free % 2, ' ');
    return out;
}

} // namespace Quenmar::WrapperLib::HardwareOutput
