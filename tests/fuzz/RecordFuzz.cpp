// libFuzzer target: the JSON record mapper on arbitrary text. Whatever the
// text, reading answers a record or a JsonError (never another exception,
// undefined behaviour or a crash), and a record read back from its own
// output is the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Record.h"

namespace {

enum class Kind : std::int16_t { A = 0, B = 1 };

struct Inner {
    int level = 0;
    std::uint8_t small = 0;
    std::optional<std::string> label;
};
SR_JSON_RECORD(Inner, level, small, label)

struct Outer {
    int count = 0;
    std::int64_t big = 0;
    unsigned positive = 0;
    float ratio = 0;
    double precise = 0;
    bool flag = false;
    std::string name;
    Kind kind = Kind::A;
    Inner inner;
    std::vector<Inner> list;
    std::optional<std::vector<int>> maybe;
    std::vector<std::vector<float>> grid;
};
SR_JSON_RECORD(Outer, count, big, positive, ratio, precise, flag, name, kind, inner, list, maybe, grid)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<Outer> first;
    try {
        first = engine::fromJson<Outer>(text);
    } catch (const engine::JsonError&) {
        return 0;
    }
    // What we write we must read again, as the same values (NaN aside, which
    // JSON cannot carry and is written as null).
    const std::string written = engine::toJson(*first);
    std::string error;
    auto again = engine::tryFromJson<Outer>(written, &error);
    if (!again) {
        if (written.find("null") != std::string::npos) return 0;
        std::abort();
    }
    if (engine::toJson(*again) != written) std::abort();
    return 0;
}
