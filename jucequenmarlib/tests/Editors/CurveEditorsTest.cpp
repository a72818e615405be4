// The curve editors' models: drawing tools over a span, the undo and redo
// history of whole curves, and the note-curve record as stored in presets,
// refused or repaired when malformed.

#include <gtest/gtest.h>

#include <cstring>

#include "widgets/editors/CurveEditorModel.h"
#include "widgets/editors/NoteCurveRecord.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

constexpr size_t kValues = 41; // half range 20: index i at x = i / 20 - 1

float X(int index)
{
    return static_cast<float>(index) / 20.0f - 1.0f;
}

TEST(CurveEditorModelTest, ToolsShapeTheDraggedSpanAndReleaseWritesItBack)
{
    const struct
    {
        const char* what;
        int tool;
        int from, to;
        float y;
        std::vector<std::pair<int, float>> expected; // index, value after release
    } cases[] = {
        // The square: -y on the first half, +y from the middle; the press index itself is not written.
        {"square",
         CurveEditorModel::kSquare,
         10,
         20,
         0.5f,
         {{10, 0.0f}, {11, -0.5f}, {14, -0.5f}, {15, 0.5f}, {20, 0.5f}, {21, 0.0f}}},
        {"line", CurveEditorModel::kLine, 0, 10, 1.0f, {{0, 0.0f}, {5, 0.5f}, {10, 1.0f}}},
        {"sine", CurveEditorModel::kSine, 0, 8, 1.0f, {{2, 1.0f}, {4, 0.0f}, {6, -1.0f}}},
        {"exponential", CurveEditorModel::kExponential, 0, 10, 0.8f, {{10, 0.8f}}},
        // The random tool varies the curve by at most 0.22 (2^31 x 1e-10).
        {"random", CurveEditorModel::kRandom, 0, 4, 1.0f, {{0, 0.0f}}},
        // Dragged leftwards, the span still runs from low to high.
        {"square leftwards", CurveEditorModel::kSquare, 20, 10, 0.5f, {{11, -0.5f}, {20, 0.5f}}},
    };
    for (const auto& c : cases)
    {
        CurveEditorModel model(std::vector<float>(kValues, 0.0f));
        model.SetTool(c.tool);
        model.Press(X(c.from), 0.0f);
        model.Drag(X((c.from + c.to) / 2), c.y);
        model.Drag(X(c.to), c.y);
        model.Release(X(c.to), c.y);
        for (const auto& [index, value] : c.expected)
            EXPECT_NEAR(model.GetCurve()[static_cast<size_t>(index)], value, 1e-4)
                << c.what << " at " << index;
    }
}

TEST(CurveEditorModelTest, TheRandomToolStartsFromStateZeroAndStaysSmall)
{
    CurveEditorModel model(std::vector<float>(kValues, 0.5f));
    model.SetTool(CurveEditorModel::kRandom);
    model.Press(X(4), 0.0f);
    model.Drag(X(12), 1.0f);
    model.Release(X(12), 1.0f);
    // Index 4 got state 0 but lies at the press: never written back.
    for (int i = 5; i <= 12; ++i)
        EXPECT_NEAR(model.GetCurve()[static_cast<size_t>(i)], 0.5f, 0.2148) << i;
    EXPECT_NE(model.GetCurve()[6], 0.5f);
}

TEST(CurveEditorModelTest, FreehandAndEraserWriteTheCurveAsTheMouseMoves)
{
    CurveEditorModel model(std::vector<float>(kValues, 0.0f));
    model.Press(X(0), 1.0f);
    model.Drag(X(10), 1.0f);
    EXPECT_FLOAT_EQ(model.GetCurve()[5], 1.0f);
    model.Release(X(10), 1.0f);
    EXPECT_FLOAT_EQ(model.GetCurve()[10], 1.0f);
    model.SetTool(CurveEditorModel::kEraser);
    model.Press(X(2), 0.3f);
    model.Drag(X(6), 0.3f);
    model.Release(X(6), 0.3f);
    EXPECT_FLOAT_EQ(model.GetCurve()[4], 0.0f);
    EXPECT_FLOAT_EQ(model.GetCurve()[8], 1.0f);
}

TEST(CurveEditorModelTest, UndoAndRedoWalkWholeCurveSnapshots)
{
    CurveEditorModel model(std::vector<float>(kValues, 0.0f));
    // Only the curve as loaded: nothing to undo.
    EXPECT_FALSE(model.Undo());
    model.SetTool(CurveEditorModel::kSquare);
    model.Press(X(10), 0.0f);
    model.Drag(X(20), 0.5f);
    model.Release(X(20), 0.5f);
    const std::vector<float> edited = model.GetCurve();
    EXPECT_EQ(model.GetUndoDepth(), 2u);
    // The same curve again adds no step.
    model.PushUndo();
    EXPECT_EQ(model.GetUndoDepth(), 2u);

    EXPECT_TRUE(model.Undo());
    EXPECT_EQ(model.GetCurve(), std::vector<float>(kValues, 0.0f));
    EXPECT_FALSE(model.Undo());
    EXPECT_TRUE(model.Redo());
    EXPECT_EQ(model.GetCurve(), edited);
    EXPECT_TRUE(model.Undo());
    EXPECT_EQ(model.GetCurve(), std::vector<float>(kValues, 0.0f));

    // A change from outside is a step of its own and clears what was undone.
    std::vector<float> outside(kValues, 0.25f);
    model.SetCurveFromOutside(outside);
    EXPECT_TRUE(model.Undo());
    EXPECT_EQ(model.GetCurve(), std::vector<float>(kValues, 0.0f));
}

std::vector<std::uint8_t> RecordBytes(std::uint32_t count, size_t size = NoteCurveRecord::kByteSize)
{
    NoteCurveRecord record;
    record.count = count;
    record.x[0] = 0.0f;
    record.y[0] = 1.0f;
    record.x[1] = 1.0f;
    record.y[1] = 0.0f;
    std::vector<std::uint8_t> bytes = record.Serialize();
    bytes.resize(size, 0);
    return bytes;
}

TEST(NoteCurveRecordTest, MalformedRecordsAreRefusedOrRepairedBeforeAnythingIsRead)
{
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        NoteCurveRecord::Status status;
        std::uint32_t count;
    } cases[] = {
        {"two points", RecordBytes(2), NoteCurveRecord::Status::Valid, 2},
        {"thirty-two points", RecordBytes(32), NoteCurveRecord::Status::Valid, 32},
        {"one point: shown with two", RecordBytes(1), NoteCurveRecord::Status::RepairedCount, 2},
        {"no point", RecordBytes(0), NoteCurveRecord::Status::RepairedCount, 2},
        {"more points than the record holds", RecordBytes(33), NoteCurveRecord::Status::Refused, 7},
        {"a huge count", RecordBytes(0xFFFFFFFFu), NoteCurveRecord::Status::Refused, 7},
        {"too short", RecordBytes(2, 100), NoteCurveRecord::Status::Refused, 7},
        {"empty", {}, NoteCurveRecord::Status::Refused, 7},
    };
    for (const auto& c : cases)
    {
        NoteCurveRecord record;
        record.count = 7; // what a refused record leaves untouched
        EXPECT_EQ(NoteCurveRecord::Parse(c.bytes.data(), c.bytes.size(), record), c.status) << c.what;
        EXPECT_EQ(record.count, c.count) << c.what;
    }
    EXPECT_EQ(NoteCurveRecord::Parse(nullptr, 384, *std::make_unique<NoteCurveRecord>()),
              NoteCurveRecord::Status::Refused);
}

TEST(NoteCurveRecordTest, RoundTripsAndSamplesTheTableOverTheNotes)
{
    NoteCurveRecord record;
    record.count = 3;
    record.x = {0.0f, 0.5f, 1.0f};
    record.y = {1.0f, 0.0f, 0.5f};
    record.tension[1] = 2.0f;
    NoteCurveRecord back;
    const std::vector<std::uint8_t> bytes = record.Serialize();
    ASSERT_EQ(bytes.size(), 384u);
    ASSERT_EQ(NoteCurveRecord::Parse(bytes.data(), bytes.size(), back), NoteCurveRecord::Status::Valid);
    EXPECT_EQ(back.x, record.x);
    EXPECT_EQ(back.y, record.y);
    EXPECT_EQ(back.tension, record.tension);

    // A straight rising segment: the table climbs as note / 127.
    NoteCurveRecord straight;
    straight.x[1] = 1.0f;
    straight.y[0] = 1.0f;
    const auto table = straight.SampleTable(5.0f);
    for (int note : {0, 31, 64, 127})
        EXPECT_NEAR(table[static_cast<size_t>(note)], static_cast<float>(note) / 127.0f, 1e-5) << note;
    // The bent second segment of the three-point curve stays between its ends.
    const auto bent = record.SampleTable(5.0f);
    EXPECT_NEAR(bent[0], 0.0f, 1e-6);
    EXPECT_NEAR(bent[127], 0.5f, 1e-6);
    for (int note = 65; note < 127; ++note)
        EXPECT_LE(bent[static_cast<size_t>(note)], 1.0f);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
