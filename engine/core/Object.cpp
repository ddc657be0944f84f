/*
 * Numbers objects from 1 with an atomic counter, so concurrent constructions get different ids.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
}
Object::Object() : id_(g_nextId.fetch_add(1)) {}
Object::~Object() = default;
}  // namespace engine
