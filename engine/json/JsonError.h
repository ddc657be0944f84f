#pragma once
// Thrown for JSON text that does not parse or does not fit the record it is
// read into. The message is the parser's own, or names the offending member.
#include <stdexcept>

namespace engine {

struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace engine
