#pragma once
// A harness action that cannot be carried out (an object that is not there,
// a wait that can never end, a screenshot nobody can draw). Scenario steps
// turn it into a failed line; fixture helpers into a failed test.
#include <stdexcept>

namespace engine {

struct HarnessError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace engine
