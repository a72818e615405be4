// Commits one fault of the kind named by its argument, so that a test can
// check that the sanitizer build it was compiled in reports it. The faulty
// values come from the command line, so that the compiler cannot fold them.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
struct Shape
{
    virtual ~Shape() = default;
    virtual int Corners() const { return 0; }
};

struct Square : Shape
{
    int Corners() const override { return mCorners; }
    int mCorners = 4;
};

struct Circle : Shape
{
};

int ShiftPastTheWidth(int bits)
{
    return 1 << bits;
}

int CastOutOfRange(float value)
{
    return static_cast<int>(value);
}

int CallAsTheWrongType(Shape* shape)
{
    return static_cast<Square*>(shape)->Corners();
}

int UseAfterFree(int index)
{
    int* values = new int[4]();
    delete[] values;
    return values[index % 4];
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: sanitizer_canary shift|float-cast|vptr|use-after-free <number>\n");
        return 2;
    }
    const char* fault = argv[1];
    const int number = std::atoi(argv[2]);
    int result = 0;
    if (std::strcmp(fault, "shift") == 0)
        result = ShiftPastTheWidth(number);
    else if (std::strcmp(fault, "float-cast") == 0)
        result = CastOutOfRange(static_cast<float>(number) * 1.0e30f);
    else if (std::strcmp(fault, "vptr") == 0)
    {
        Circle circle;
        result = CallAsTheWrongType(&circle) + number;
    }
    else if (std::strcmp(fault, "use-after-free") == 0)
        result = UseAfterFree(number);
    else
        return 2;
    std::printf("no report: %d\n", result);
    return 0;
}
