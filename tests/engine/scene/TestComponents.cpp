/*
 * Gives the test components their click lists and registers their types, so scene files can create
 * them and set their fields by name. An "onClick" array passes through readField into
 * TestEvent::calls, and invoke later looks up each method by name in the type info of the target's
 * components. A method is reachable from a click only if it is registered here under the same
 * spelling.
 */
#include "TestComponents.h"

#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "engine/core/Find.h"
#include "engine/core/TypeBuilder.h"

namespace engine::test {

// One list for the whole process, built at the first call; entries stay until a caller clears
// them.
std::vector<std::string>& hookLog() {
    static std::vector<std::string> log;
    return log;
}

int SceneFixture::objectCount() {
    int n = 0;
    forEachObject([&](GameObject&) {
        ++n;
        return true;
    });
    return n;
}

void TestEvent::invoke() const {
    for (auto& c : calls) {
        GameObject* go = c.target.get();
        // A target that resolves to null is passed over, and the calls after it still run.
        if (!go) continue;
        for (auto& comp : go->components())
            if (auto* m = comp->typeInfo().findMethod(c.method)) {
                m->call(*comp, c.arg);
                // Only the first component that has the method gets the call. If none has it,
                // nothing happens.
                break;
            }
    }
}

// [{"target": ref, "method": "Name", "arg": value?}, ...]
void readField(const nlohmann::json& j, TestEvent& out, FieldContext& ctx) {
    if (!j.is_array()) ctx.fail("expected an array of calls");
    // Clearing first makes an override replace the template's calls instead of adding to them.
    out.calls.clear();
    // Sized once before the loop, so no element moves after its target has been handed to
    // readField by reference.
    out.calls.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["method"].is_string())
            ctx.fail("a call is {\"target\", \"method\", \"arg\"}");
        auto& call = out.calls[i];
        readField(e["target"], call.target, ctx);
        call.method = e["method"].get<std::string>();
        if (auto a = e.find("arg"); a != e.end()) {
            // Integers are tested first because is_number is true for them too: 4 becomes an int,
            // 4.0 a float. A missing arg keeps the default Arg, but an explicit null fails.
            if (a->is_number_integer()) call.arg = Arg::ofInt(a->get<int>());
            else if (a->is_number()) call.arg = Arg::ofFloat(a->get<float>());
            else if (a->is_boolean()) call.arg = Arg::ofBool(a->get<bool>());
            else if (a->is_string()) call.arg = Arg::ofString(a->get<std::string>());
            else ctx.fail("unsupported argument");
        }
    }
}

}  // namespace engine::test

SR_REGISTER(engine::test::HookProbe, engine::Component, "HookProbe") {
    t.field("label", &engine::test::HookProbe::label);
}
SR_REGISTER(engine::test::Holder, engine::Component, "Holder") {
    using H = engine::test::Holder;
    t.field("flag", &H::flag)
        .field("count", &H::count)
        .field("speed", &H::speed)
        .field("text", &H::text)
        .field("point", &H::point)
        .field("tint", &H::tint)
        .field("icon", &H::icon)
        .field("sound", &H::sound)
        .field("limit", &H::limit)
        .field("target", &H::target)
        .field("probe", &H::probe)
        .field("items", &H::items);
}
SR_REGISTER(engine::test::TestButton, engine::Component, "TestButton") {
    t.field("onClick", &engine::test::TestButton::onClick).field("roomID", &engine::test::TestButton::roomID);
}
SR_REGISTER(engine::test::TestGameManager, engine::Component, "TestGameManager") {
    t.method("PlayGame", &engine::test::TestGameManager::PlayGame)
        .method("Announce", &engine::test::TestGameManager::Announce);
}
