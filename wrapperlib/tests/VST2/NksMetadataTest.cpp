// The NKS metadata document: the writer's checks and codes, the MessagePack
// bytes of a small fixture, and the document a real instance writes.
#include "tests/VST3/ControllerFixture.h"

#include "wrapperlib/src/VST3/ControllerNks.h"
#include "wrapperlib/src/VST3/NksMetadataWriter.h"

#include "public.sdk/source/common/memorystream.h"

#include <msgpack.hpp>

#include <gtest/gtest.h>

using namespace nks::metadata::v1;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{
Metadata Fixture()
{
    Metadata metadata;
    metadata.parameter_descriptive_info[7] = Attributes{1, 0, 0, {}};
    metadata.parameter_navigation.performance_mode = {Section{"Main", {Parameter{7, "Cutoff"}}}};
    metadata.parameter_navigation.groups = {
        Group{"Filter", {Section{"Main", {Parameter{7, "Cutoff"}, Parameter{8, "Sync"}}}}}};
    return metadata;
}

std::string Key(const msgpack::object& object)
{
    return object.as<std::string>();
}
} // namespace

TEST(NksMetadataWriter, TheFixtureEncodesAsTheDocumentInShortestForms)
{
    std::vector<uint8_t> bytes;
    const Result result = Write(Fixture(), bytes);
    ASSERT_EQ(result.code, 0) << result.message;
    // The opening: a fixmap of 3, "version" as a fixstr, the positive fixint 1.
    const std::vector<uint8_t> opening = {0x83, 0xA7, 'v', 'e', 'r', 's', 'i', 'o', 'n', 0x01};
    ASSERT_GE(bytes.size(), opening.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10), opening);

    const msgpack::object_handle handle =
        msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const msgpack::object& root = handle.get();
    ASSERT_EQ(root.type, msgpack::type::MAP);
    ASSERT_EQ(root.via.map.size, 3u);
    EXPECT_EQ(Key(root.via.map.ptr[0].key), "version");
    EXPECT_EQ(Key(root.via.map.ptr[1].key), "parameter_descriptive_info");
    EXPECT_EQ(Key(root.via.map.ptr[2].key), "parameter_navigation");

    const msgpack::object& info = root.via.map.ptr[1].val;
    ASSERT_EQ(info.via.map.size, 1u);
    EXPECT_EQ(info.via.map.ptr[0].key.as<uint32_t>(), 7u);
    const msgpack::object& attributes = info.via.map.ptr[0].val;
    ASSERT_EQ(attributes.via.map.size, 4u);
    const char* keys[] = {"type", "style", "value_count", "display_values"};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Key(attributes.via.map.ptr[i].key), keys[i]);
    EXPECT_EQ(attributes.via.map.ptr[0].val.as<unsigned>(), 1u);
    EXPECT_EQ(attributes.via.map.ptr[3].val.via.array.size, 0u);

    const msgpack::object& navigation = root.via.map.ptr[2].val;
    EXPECT_EQ(Key(navigation.via.map.ptr[0].key), "performance_mode");
    EXPECT_EQ(Key(navigation.via.map.ptr[1].key), "groups");
    const msgpack::object& group = navigation.via.map.ptr[1].val.via.array.ptr[0];
    EXPECT_EQ(group.via.map.ptr[0].val.as<std::string>(), "Filter");
    const msgpack::object& section = group.via.map.ptr[1].val.via.array.ptr[0];
    const msgpack::object& parameters = section.via.map.ptr[1].val;
    ASSERT_EQ(parameters.via.array.size, 2u);
    EXPECT_EQ(parameters.via.array.ptr[1].via.map.ptr[0].val.as<uint32_t>(), 8u);
    EXPECT_EQ(parameters.via.array.ptr[1].via.map.ptr[1].val.as<std::string>(), "Sync");
}

TEST(NksMetadataWriter, EveryCheckAnswersItsCode)
{
    struct Case
    {
        const char* what;
        std::function<void(Metadata&)> change;
        int32_t code;
        const char* message;
    };
    const std::vector<std::string> three = {"a", "b", "c"};
    const Case cases[] = {
        {"fixture", [](Metadata&) {}, 0, ""},
        {"style of type 2 on a type 1",
         [](Metadata& m) {
             m.parameter_descriptive_info[7] = {1, 3, 0, {}};
         },
         2,
         "Attributes for parameter id '7' define an incompatible style '3' for the given parameter type '1'"},
        {"discrete without values",
         [](Metadata& m) {
             m.parameter_descriptive_info[7] = {3, 0, 0, {}};
         },
         3, "define it as a discrete parameter type"},
        {"count mismatch",
         [&](Metadata& m) {
             m.parameter_descriptive_info[7] = {3, 0, 4, three};
         },
         4, "'value count' '4' that does not match the defined 'display values' size '3'"},
        {"too few",
         [](Metadata& m) {
             m.parameter_descriptive_info[7] = {4, 0, 2, {}};
         },
         5, "'value count' of '2' and 'display values' of size '0'"},
        {"too many",
         [](Metadata& m) {
             m.parameter_descriptive_info[7] = {3, 6, 129, std::vector<std::string>(129, "x")};
         },
         6, ""},
        {"style 6 without values",
         [](Metadata& m) {
             m.parameter_descriptive_info[7] = {3, 6, 3, {}};
         },
         7, "defines style '6' but no display values"},
        {"type out of range",
         [](Metadata& m) {
             m.parameter_descriptive_info[7] = {5, 0, 0, {}};
         },
         8, "Error on writing metadata"},
        {"style out of range",
         [](Metadata& m) {
             m.parameter_descriptive_info[7] = {0, 8, 0, {}};
         },
         2, ""},
        {"no performance page", [](Metadata& m) { m.parameter_navigation.performance_mode.clear(); }, 9,
         "Parameter navigation: The Performance Mode is undefined"},
        {"unnamed group", [](Metadata& m) { m.parameter_navigation.groups[0].name.clear(); }, 10,
         "Undefined name for group at index '0' (0-based)"},
        {"unnamed performance section",
         [](Metadata& m) { m.parameter_navigation.performance_mode[0].name.clear(); }, 11,
         "in Performance Mode"},
        {"performance section without ids",
         [](Metadata& m) { m.parameter_navigation.performance_mode[0].parameters[0].id = Parameter::kNoId; },
         12, "Section 'Main' in Performance Mode does not define any parameter with a valid id"},
        {"unnamed group section",
         [](Metadata& m) { m.parameter_navigation.groups[0].sections[0].name.clear(); }, 11,
         "of group 'Filter'"},
        {"group section without ids",
         [](Metadata& m) { m.parameter_navigation.groups[0].sections[0].parameters.clear(); }, 12,
         "Section 'Main' in group 'Filter'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Metadata metadata = Fixture();
        c.change(metadata);
        std::vector<uint8_t> bytes{1};
        const Result result = Write(metadata, bytes);
        EXPECT_EQ(result.code, c.code) << result.message;
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
        EXPECT_EQ(bytes.empty(), c.code != 0);
    }
}

TEST(NksMetadataWriter, AnEncodingFailureIsCodeEight)
{
    // Style 2 suits every type, so only the encoder sees the type out of range.
    Metadata metadata = Fixture();
    metadata.parameter_descriptive_info[7] = {9, 2, 0, {}};
    std::vector<uint8_t> bytes;
    const Result result = Write(metadata, bytes);
    EXPECT_EQ(result.code, 8);
    EXPECT_EQ(result.message.rfind("Error on writing metadata: ", 0), 0u) << result.message;
}

namespace
{
/// A host stream that takes only so many bytes.
class ShortStream : public Steinberg::MemoryStream
{
public:
    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 count,
                                        Steinberg::int32* written) override
    {
        return MemoryStream::write(buffer, count > 10 ? 10 : count, written);
    }
};
} // namespace

TEST_F(InitialisedController, TheInstanceWritesItsDocumentAndReportsAShortWrite)
{
    EXPECT_EQ(mController->WriteMetadata(nullptr), 1);
    const Metadata metadata = mController->GetNks().BuildNksMetadata();
    ASSERT_EQ(metadata.parameter_navigation.performance_mode.size(), 1u);
    EXPECT_EQ(metadata.parameter_navigation.performance_mode[0].name, "Main");
    for (const auto& [id, attributes] : metadata.parameter_descriptive_info)
    {
        const bool known = (attributes.type == 1 && attributes.style == 0 && attributes.value_count == 0) ||
                           (attributes.type == 2 && attributes.style == 0 && attributes.value_count == 2) ||
                           (attributes.type == 3 && attributes.style == 6);
        EXPECT_TRUE(known) << id;
    }
    std::vector<uint8_t> bytes;
    const Result expected = Write(metadata, bytes);
    auto stream = Steinberg::owned(new Steinberg::MemoryStream());
    const Steinberg::tresult answer = mController->WriteMetadata(stream);
    if (expected.code == 0)
    {
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(stream->getSize(), static_cast<Steinberg::TSize>(bytes.size()));
        auto shortStream = Steinberg::owned(new ShortStream());
        EXPECT_EQ(mController->WriteMetadata(shortStream), 1) << "a short write is a failure";
    }
    else
    {
        EXPECT_EQ(answer, 1);
    }
    void* object = nullptr;
    ASSERT_EQ(mController->queryInterface(nks::INKSMetadataPlugin::iid, &object), Steinberg::kResultOk);
    static_cast<nks::INKSMetadataPlugin*>(object)->release();
    ASSERT_EQ(mController->queryInterface(nks::INKS1Plugin::iid, &object), Steinberg::kResultOk);
    int32_t three = 0;
    EXPECT_EQ(static_cast<nks::INKS1Plugin*>(object)->OnHostRequest(0x4E49000C, 4, &three), 1);
    EXPECT_EQ(three, 3);
    static_cast<nks::INKS1Plugin*>(object)->release();
}

TEST_F(InitialisedController, TheTextExportReportsAFolderItCannotWrite)
{
    EXPECT_FALSE(mController->GetNks().WriteNks2Text("/nonexistent-folder/x_NKS2.txt"));
    const std::string text = mController->GetNks().BuildNks2Text();
    EXPECT_EQ(text.rfind("# PERFORMANCE\n", 0), 0u);
    EXPECT_NE(text.find("# GROUPS\n"), std::string::npos);
}
