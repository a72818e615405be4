#include "error/CException.h"

namespace Quenmar
{

CException::CException(const std::string& message, const char* file, int line)
{
    mText.reserve(message.size() + 32);
    mText += message;
    mText += '(';
    mText += file ? file : "";
    mText += ':';
    mText += std::to_string(line);
    mText += ')';
}

CException::~CException() = default;

const char* CException::what() const noexcept
{
    return mText.c_str();
}

} // namespace Quenmar
