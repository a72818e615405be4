#pragma once

// The instrument description the state tests write for their fixture
// engines: the processors ("Fixture", with the main one, lists them all),
// then the VST and internal parameter lists given.

#include <string>

namespace Quenmar::WrapperLib::Testing
{

inline std::string Description(const std::string& processor, const std::string& vst,
                               const std::string& internal)
{
    std::string processors;
    for (const char* name : {"Fixture", "Lumeris"})
        if (processor == "Fixture" || processor == name)
            processors += std::string("<processor instance=\"") + name +
                          "\" libname=\"fixtureEngine\" libpath=\".\" libpath64=\".\"" +
                          (processor == "Fixture" && std::string(name) == "Fixture" ? " is_main=\"1\"" : "") +
                          "/>\n";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"1.0.0\">\n" + processors +
           "<vst>" + vst + "</vst>\n<internal>" + internal + "</internal>\n</rootnode>\n";
}

} // namespace Quenmar::WrapperLib::Testing
