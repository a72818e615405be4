#pragma once

#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// What a slot's samples manager tells of its instrument's samples: the
/// sample-path parameters and the folders they are looked up in, a text and a
/// flag (the hardware transfer reads them).
struct SamplesDescription
{
    std::vector<std::string> mSamplePathParams;
    std::vector<std::string> mFolders;
    std::string mText;
    bool mFlag = false;
};

} // namespace Quenmar::WrapperLib
