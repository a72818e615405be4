#pragma once

#include <exception>
#include <string>

namespace Quenmar
{

/// The exception of the program's own code for bad input (XML, files,
/// configuration). Its text is fixed at construction: the message followed by
/// "(", the source path, ":", the line and ")".
class CException : public std::exception
{
public:
    CException(const std::string& message, const char* file, int line);
    ~CException() override;

    const char* what() const noexcept override;

private:
    std::string mText;
};

} // namespace Quenmar

/// Throws a CException carrying the place of the throw.
#define QUENMAR_THROW(message) throw ::Quenmar::CException((message), __FILE__, __LINE__)
