// The replay program of a fuzz driver (cmake/TarvexFuzz.cmake): runs every
// corpus file, then a fixed number of deterministic mutations of them,
// through the driver's LLVMFuzzerTestOneInput. It needs no libFuzzer, so any
// compiler and every sanitizer build runs it as a test.
//
//   fuzz_<name>_replay [--mutations N] [--seed S] [--max-size BYTES] <file or folder>...
//
// A fault ends the program (a crash, a sanitizer report, a failed check of
// the driver or an exception the reader should not throw); the input that
// caused it is first written as <name>-failure-<index>.bin in the current
// folder, so that `fuzz_<name>_replay <that file>` runs it alone. The name is
// the program's, without "fuzz_" and "_replay".

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
// Present when a sanitizer runtime is linked: called before it ends the program.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)(void));

#if defined(__SANITIZE_ADDRESS__)
#define TARVEX_REPLAY_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEX_REPLAY_UNDER_ASAN 1
#endif
#endif

namespace
{

using Bytes = std::vector<uint8_t>;

constexpr uint64_t kDefaultMutations = 1000;
constexpr size_t kDefaultMaxSize = 1 << 16;
constexpr int kMaxStepsPerMutation = 4;
constexpr size_t kMaxInsertedBytes = 16;

// ------------------------------------------------------------ the failing input

// Kept where a signal handler can reach it without allocating.
const uint8_t* gCurrentData = nullptr;
size_t gCurrentSize = 0;
char gFailurePath[256] = "";

void WriteAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t written = ::write(fd, bytes, size);
        if (written <= 0)
            return;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}

/// Writes the input being run to gFailurePath (async-signal-safe).
void SaveCurrentInput()
{
    if (gCurrentData == nullptr || gFailurePath[0] == '\0')
        return;
    const int fd = ::open(gFailurePath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    WriteAll(fd, gCurrentData, gCurrentSize);
    ::close(fd);
    static const char kNote[] = "\nfuzz replay: the failing input was written to ";
    WriteAll(2, kNote, sizeof(kNote) - 1);
    WriteAll(2, gFailurePath, std::strlen(gFailurePath));
    WriteAll(2, "\n", 1);
    gCurrentData = nullptr;
}

void OnFatalSignal(int signal)
{
    SaveCurrentInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void InstallFailureHandlers()
{
    if (__sanitizer_set_death_callback != nullptr)
        __sanitizer_set_death_callback(&SaveCurrentInput);
    // Uncaught exceptions and failed checks end in abort().
    std::signal(SIGABRT, &OnFatalSignal);
#ifndef TARVEX_REPLAY_UNDER_ASAN
    // Under AddressSanitizer its own handler reports these (and then calls
    // the death callback).
    std::signal(SIGSEGV, &OnFatalSignal);
    std::signal(SIGBUS, &OnFatalSignal);
    std::signal(SIGFPE, &OnFatalSignal);
    std::signal(SIGILL, &OnFatalSignal);
#endif
}

void Run(const Bytes& input, const std::string& failureName)
{
    std::snprintf(gFailurePath, sizeof(gFailurePath), "%s", failureName.c_str());
    // A copy of exactly the input's size, so that the sanitizers see a read past its end.
    const std::unique_ptr<uint8_t[]> exact(new uint8_t[std::max<size_t>(input.size(), 1)]);
    std::copy(input.begin(), input.end(), exact.get());
    gCurrentData = exact.get();
    gCurrentSize = input.size();
    LLVMFuzzerTestOneInput(exact.get(), input.size());
    gCurrentData = nullptr;
}

// ------------------------------------------------------------------ mutations

/// A small generator of its own (splitmix64), so that a seed gives the same
/// inputs with every compiler and standard library.
class Random
{
public:
    explicit Random(uint64_t seed) : mState(seed) {}

    uint64_t Next()
    {
        uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// 0 .. bound-1 (0 for bound 0).
    size_t Below(size_t bound) { return bound == 0 ? 0 : static_cast<size_t>(Next() % bound); }

private:
    uint64_t mState;
};

const uint8_t kInterestingBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, '0', '9', '-', '.', ' ', '\n',
                                     '<',  '>',  '/',  '"',  '=',  '$', '{', '}', '(', ')'};
const uint32_t kInterestingWords[] = {0x00000000u,
                                      0x00000001u,
                                      0x7FFFFFFFu,
                                      0x80000000u,
                                      0xFFFFFFFFu,
                                      0x7FC00000u /* NaN */,
                                      0x7F800000u /* +inf */,
                                      0xFF800000u /* -inf */,
                                      0x3F800000u /* 1.0f */,
                                      0xBF800000u /* -1.0f */,
                                      0x00000100u,
                                      0x0000FFFFu};
const char* const kInterestingTokens[] = {
    "-1",         "0",     "4294967295", "4294967296", "18446744073709551616",
    "2147483648", "1e308", "nan",        "inf",        "99999999999"};

class Mutator
{
public:
    Mutator(uint64_t seed, const std::vector<Bytes>& corpus, size_t maxSize)
        : mRandom(seed), mCorpus(corpus), mMaxSize(maxSize)
    {
    }

    Bytes Next()
    {
        Bytes input = mCorpus.empty() ? Bytes() : mCorpus[mRandom.Below(mCorpus.size())];
        const int steps = 1 + static_cast<int>(mRandom.Below(kMaxStepsPerMutation));
        for (int i = 0; i < steps; ++i)
            Step(input);
        if (input.size() > mMaxSize)
            input.resize(mMaxSize);
        return input;
    }

private:
    void Step(Bytes& input)
    {
        if (input.empty())
        {
            InsertRandom(input);
            return;
        }
        switch (mRandom.Below(10))
        {
        case 0: // flip one bit
            input[mRandom.Below(input.size())] ^= static_cast<uint8_t>(1u << mRandom.Below(8));
            break;
        case 1: // a random byte
            input[mRandom.Below(input.size())] = static_cast<uint8_t>(mRandom.Next());
            break;
        case 2: // a byte with a meaning to a reader
            input[mRandom.Below(input.size())] =
                kInterestingBytes[mRandom.Below(std::size(kInterestingBytes))];
            break;
        case 3: // a 32-bit word at the edge of its type (little-endian)
            OverwriteWord(input);
            break;
        case 4: // remove a stretch
        {
            const size_t at = mRandom.Below(input.size());
            input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                        input.begin() +
                            static_cast<std::ptrdiff_t>(std::min(input.size(), at + 1 + mRandom.Below(16))));
            break;
        }
        case 5:
            InsertRandom(input);
            break;
        case 6: // repeat a stretch
        {
            const size_t at = mRandom.Below(input.size());
            const size_t length = 1 + mRandom.Below(std::min<size_t>(64, input.size() - at));
            const Bytes stretch(input.begin() + static_cast<std::ptrdiff_t>(at),
                                input.begin() + static_cast<std::ptrdiff_t>(at + length));
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(mRandom.Below(input.size() + 1)),
                         stretch.begin(), stretch.end());
            break;
        }
        case 7: // cut short
            input.resize(mRandom.Below(input.size()));
            break;
        case 8: // a stretch of another corpus file
            Splice(input);
            break;
        default: // a number at the edge of its type in place of a run of digits
            ReplaceNumber(input);
            break;
        }
    }

    void InsertRandom(Bytes& input)
    {
        const size_t at = mRandom.Below(input.size() + 1);
        const size_t count = 1 + mRandom.Below(kMaxInsertedBytes);
        Bytes bytes(count);
        for (uint8_t& byte : bytes)
            byte = mRandom.Below(2) == 0 ? static_cast<uint8_t>(mRandom.Next())
                                         : kInterestingBytes[mRandom.Below(std::size(kInterestingBytes))];
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
    }

    void OverwriteWord(Bytes& input)
    {
        if (input.size() < 4)
            return;
        // Aligned, as the fields of binary records are.
        const size_t at = mRandom.Below(input.size() / 4) * 4;
        const uint32_t word = kInterestingWords[mRandom.Below(std::size(kInterestingWords))];
        for (int i = 0; i < 4; ++i)
            input[at + static_cast<size_t>(i)] = static_cast<uint8_t>(word >> (8 * i));
    }

    void Splice(Bytes& input)
    {
        const Bytes& other = mCorpus[mRandom.Below(mCorpus.size())];
        if (other.empty())
            return;
        const size_t from = mRandom.Below(other.size());
        const size_t length = 1 + mRandom.Below(std::min<size_t>(256, other.size() - from));
        const size_t at = mRandom.Below(input.size() + 1);
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at),
                     other.begin() + static_cast<std::ptrdiff_t>(from),
                     other.begin() + static_cast<std::ptrdiff_t>(from + length));
    }

    void ReplaceNumber(Bytes& input)
    {
        const auto isDigit = [](uint8_t c) { return c >= '0' && c <= '9'; };
        size_t at = mRandom.Below(input.size());
        while (at < input.size() && !isDigit(input[at]))
            ++at;
        if (at == input.size())
            return;
        size_t end = at;
        while (end < input.size() && isDigit(input[end]))
            ++end;
        const std::string token = kInterestingTokens[mRandom.Below(std::size(kInterestingTokens))];
        input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                    input.begin() + static_cast<std::ptrdiff_t>(end));
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), token.begin(), token.end());
    }

    Random mRandom;
    const std::vector<Bytes>& mCorpus;
    size_t mMaxSize;
};

// -------------------------------------------------------------------- corpus

bool ReadFile(const std::filesystem::path& path, Bytes& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

/// The files named, and the files of the folders named (sorted, so that the
/// mutations do not depend on the order the file system lists them in).
bool CollectFiles(const std::vector<std::string>& arguments, std::vector<std::filesystem::path>& files)
{
    for (const std::string& argument : arguments)
    {
        std::error_code error;
        if (std::filesystem::is_directory(argument, error))
        {
            std::vector<std::filesystem::path> inFolder;
            for (const auto& entry : std::filesystem::directory_iterator(argument, error))
                if (entry.is_regular_file())
                    inFolder.push_back(entry.path());
            std::sort(inFolder.begin(), inFolder.end());
            files.insert(files.end(), inFolder.begin(), inFolder.end());
        }
        else if (std::filesystem::is_regular_file(argument, error))
        {
            files.emplace_back(argument);
        }
        else
        {
            std::fprintf(stderr, "fuzz replay: no such file or folder: %s\n", argument.c_str());
            return false;
        }
    }
    return true;
}

/// "xml" for ".../fuzz_xml_replay".
std::string DriverName(const char* program)
{
    std::string name = std::filesystem::path(program).filename().string();
    const std::string prefix = "fuzz_";
    const std::string suffix = "_replay";
    if (name.rfind(prefix, 0) == 0)
        name.erase(0, prefix.size());
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.erase(name.size() - suffix.size());
    return name;
}

struct Options
{
    uint64_t mMutations = kDefaultMutations;
    uint64_t mSeed = 1;
    size_t mMaxSize = kDefaultMaxSize;
    std::vector<std::string> mPaths;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--mutations" && hasValue)
            options.mMutations = std::strtoull(argv[++i], nullptr, 10);
        else if (argument == "--seed" && hasValue)
            options.mSeed = std::strtoull(argv[++i], nullptr, 10);
        else if (argument == "--max-size" && hasValue)
            options.mMaxSize = std::strtoull(argv[++i], nullptr, 10);
        else if (argument.rfind("--", 0) == 0)
            return false;
        else
            options.mPaths.push_back(argument);
    }
    return !options.mPaths.empty();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: %s [--mutations N] [--seed S] [--max-size BYTES] <file or folder>...\n",
                     argv[0]);
        return 2;
    }
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    InstallFailureHandlers();

    std::vector<std::filesystem::path> files;
    if (!CollectFiles(options.mPaths, files))
        return 2;
    std::vector<Bytes> corpus;
    for (const auto& file : files)
    {
        Bytes bytes;
        if (!ReadFile(file, bytes))
        {
            std::fprintf(stderr, "fuzz replay: cannot read %s\n", file.c_str());
            return 2;
        }
        corpus.push_back(std::move(bytes));
    }

    const std::string name = DriverName(argv[0]);
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < corpus.size(); ++i)
        Run(corpus[i], name + "-failure-" + files[i].filename().string());

    Mutator mutator(options.mSeed, corpus, options.mMaxSize);
    for (uint64_t i = 0; i < options.mMutations; ++i)
    {
        const Bytes input = mutator.Next();
        Run(input, name + "-failure-" + std::to_string(i) + ".bin");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("fuzz replay %s: %zu corpus files and %llu mutations (seed %llu) in %.2f s\n", name.c_str(),
                corpus.size(), static_cast<unsigned long long>(options.mMutations),
                static_cast<unsigned long long>(options.mSeed), seconds);
    return 0;
}
