#include "engine/ui/UIEvent.h"

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

void detail::logListenerException(const char* what, const std::string& where) {
    log::error(std::string("UI event listener ") + where + " threw: " + what);
}

bool detail::invokePersistent(const PersistentCall&, const Arg&) { return false; }

void readPersistentCalls(const nlohmann::json&, UIEventBase&, FieldContext&) {}
void readField(const nlohmann::json& j, UIEvent<>& ev, FieldContext& ctx) { readPersistentCalls(j, ev, ctx); }

}  // namespace engine
