// Measures the preset database: fills it from a generated tree of preset
// files and times filtered list queries and text searches. A tool printing
// figures, not a test: run it on a quiet machine and read the load it prints.
//
//   presetdb_bench [preset count] [query runs]

#include "Preset/PresetData.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "PresetBrowser/PresetDatabaseSchema.h"
#include "PresetBrowser/PresetListSql.h"
#include "jucequenmarlib/tests/PresetBrowser/PresetFillSupport.h"

#include "basictools/tests/TestFolders.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Quenmar::JuceQuenmarLib;
using Clock = std::chrono::steady_clock;

namespace
{

constexpr std::size_t kDefaultPresets = 10000;
constexpr std::size_t kDefaultRuns = 300;
constexpr double kFilteredTargetMs = 20.0;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct Latency
{
    double mMedian;
    double mP99;
    std::size_t mRows;
};

Latency Measure(std::size_t runs, const std::function<std::size_t(std::size_t)>& query)
{
    std::vector<double> times;
    std::size_t rows = 0;
    for (std::size_t run = 0; run < runs; ++run)
    {
        const auto start = Clock::now();
        rows += query(run);
        times.push_back(Milliseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    const auto at = [&times](double q)
    {
        return times[std::min(times.size() - 1,
                              static_cast<std::size_t>(q * static_cast<double>(times.size())))];
    };
    return {at(0.5), at(0.99), rows / runs};
}

/// The preset list as the browser asks for it: instrument filter, optional
/// type and characteristic filters and search text, sorted.
std::size_t RunListQuery(PresetBrowserModel& model, const std::string& type, const std::string& style,
                         const std::string& search)
{
    const auto [with, instruments] = PresetListSql::BuildInstrumentFilter(model.GetInstrumentKeys(), true);
    SqlStatement head = PresetListSql::BuildPresetListSelect(search);
    std::ostringstream where;
    PresetListSql::AppendWhereOrAnd(where, instruments);
    PresetListSql::AppendWhereOrAnd(where, "(pi.hide_in_browser = 0)");
    std::vector<SqlValue> values = head.mValues;
    if (!type.empty())
    {
        PresetListSql::AppendWhereOrAnd(where, "(t.name = ?)");
        values.emplace_back(type);
    }
    if (!style.empty())
    {
        PresetListSql::AppendWhereOrAnd(where,
                                        "(pi.key_id IN (SELECT pc.preset_key FROM Preset_Characteristics pc "
                                        "INNER JOIN Characteristics c ON c.key_id = pc.characteristic_key "
                                        "WHERE c.name = ?))");
        values.emplace_back(style);
    }
    if (!search.empty())
    {
        PresetListSql::AppendWhereOrAnd(where, "(search_found IS NOT NULL)");
    }
    const std::string order =
        PresetListSql::BuildOrderBy(model.mFavoritesFirst, false, 1, false, 3, false, !search.empty());
    model.ClearResults();
    model.GetDatabase().Execute(
        {with + head.mText + PresetListSql::GetPresetListJoins() + where.str() + order, values},
        [&model](int count, const char* const* row) { model.AppendResultRow(count, row); });
    return model.GetResultRows().size();
}

std::string Load()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : kDefaultPresets;
    const std::size_t runs = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : kDefaultRuns;
    Quenmar::Testing::TempFolder folder;
    const std::string root = folder.String();
    std::printf("load average before: %s\n", Load().c_str());

    auto start = Clock::now();
    std::vector<PresetDatabaseTest::GeneratedPreset> tree =
        PresetDatabaseTest::MakePresetTree(root, count, true);
    std::printf("generated %zu preset files in %.0f ms\n", tree.size(), Milliseconds(Clock::now() - start));

    PresetBrowserModel model(root + "/db.db3", {"Tarvex3"});
    start = Clock::now();
    for (auto& preset : tree)
    {
        PresetDataId id;
        if (PresetData::ReadPresetId(preset.mPath, id, 0))
        {
            preset.mId = std::move(id);
        }
    }
    const double readMs = Milliseconds(Clock::now() - start);
    start = Clock::now();
    if (!PresetDatabaseTest::FillDatabase(model, tree, "bench"))
    {
        std::fprintf(stderr, "fill failed\n");
        return 1;
    }
    const double fillMs = Milliseconds(Clock::now() - start);
    model.GetDatabase().Checkpoint();
    const auto size = boost::filesystem::file_size(root + "/db.db3");
    std::printf("fill: %zu presets, reading headers %.0f ms, database %.0f ms, total %.0f ms\n",
                static_cast<std::size_t>(model.GetDatabase().QueryInt("SELECT COUNT(*) FROM Preset_Id")),
                readMs, fillMs, readMs + fillMs);
    std::printf("database size: %.2f MiB\n", static_cast<double>(size) / (1024.0 * 1024.0));
    start = Clock::now();
    const bool setAside = PresetDatabaseSchema::SetAsideIfDamaged(root + "/db.db3");
    std::printf("start-up check of the file: %.1f ms (%s)\n", Milliseconds(Clock::now() - start),
                setAside ? "set aside" : "kept");

    static const char* const kTypes[] = {"Bass", "Lead", "Pad", "Keys", "Sequence"};
    static const char* const kStyles[] = {"Warm", "Dark", "Acid", "Punchy"};
    static const char* const kSearches[] = {"amber", "drift 12", "generated preset number 99", "glass"};
    const Latency all = Measure(runs, [&](std::size_t) { return RunListQuery(model, "", "", ""); });
    const Latency filtered = Measure(runs,
                                     [&](std::size_t run) {
                                         return RunListQuery(model, kTypes[run % std::size(kTypes)],
                                                             kStyles[run % std::size(kStyles)], "");
                                     });
    const Latency searched =
        Measure(runs, [&](std::size_t run)
                { return RunListQuery(model, "", "", kSearches[run % std::size(kSearches)]); });
    const auto print = [](const char* name, const Latency& latency)
    {
        std::printf("%-28s median %7.2f ms   p99 %7.2f ms   (%zu rows on average)\n", name, latency.mMedian,
                    latency.mP99, latency.mRows);
    };
    print("whole list, sorted", all);
    print("type + style filter", filtered);
    print("text search", searched);
    std::printf("filtered query target: median under %.0f ms: %s\n", kFilteredTargetMs,
                filtered.mMedian < kFilteredTargetMs ? "met" : "NOT met");
    std::printf("load average after: %s\n", Load().c_str());
    return 0;
}
