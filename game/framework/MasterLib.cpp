/*
 * Runs the child libraries' Init in one of two ways, chosen in InitChildLib. In order, startNext
 * starts one child and its report calls startNext again until the queue is empty. All at once,
 * reports collect in _doneLib while a routine polls their number. Both paths pass reports through
 * onMainThread, so the members are changed on the main thread without a lock.
 */
#include "game/framework/MasterLib.h"

#include <atomic>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Debug.h"
#include "game/framework/IChildLib.h"
#include "game/framework/KORM3rdLib.h"
#include "game/framework/MainThread.h"

namespace KORM {

SR_REGISTER(MasterLib, engine::Component, "KORM.MasterLib") {
    t.field("_isInitByOrder", &MasterLib::_isInitByOrder).field("obrek3RdLib", &MasterLib::obrek3RdLib);
}

namespace {
// No time-out: a child that never reports keeps this waiting.
engine::Routine waitAllDone(MasterLib* m, std::function<void()> done) {
    auto allDone = [m] { return m->obrek3RdLib && m->_doneLib.size() >= m->obrek3RdLib->ChildLibs().size(); };
    co_await engine::wait::until(allDone);
    if (done) done();
}
}  // namespace

void MasterLib::awake() {
    instant.reset(this);
    // Replaces whatever the scene stored in this field with the result of the parent search, even
    // when that is null.
    obrek3RdLib.reset(getComponentInParent<KORM3rdLib>());
}

void MasterLib::onMainThread(std::function<void()> fn) {
    auto* eng = engine::Engine::current();
    if (!eng || eng->isMainThread()) fn();
    else MainThread::AddJob(std::move(fn));
}

void MasterLib::InitChildLib(std::function<void()> onAllInitDone) {
    if (!obrek3RdLib) {
        Debug::LogError("[3rdLib]==> MasterLib has no root object, child libraries not started <==");
        return;
    }
    // This is the component's own flag; the root object's flag of the same name is not read here.
    if (_isInitByOrder) initByOrder(std::move(onAllInitDone));
    else initAllAtOnce(std::move(onAllInitDone));
}

void MasterLib::initByOrder(std::function<void()> onAllInitDone) {
    queue_.clear();
    for (auto& lib : obrek3RdLib->ChildLibs()) queue_.push_back(lib);
    // Has to be set before startNext, which calls it straight away when there are no children.
    onAllDoneByOrder_ = std::move(onAllInitDone);
    startNext();
}

void MasterLib::startNext() {
    while (!queue_.empty()) {
        engine::GameObject* go = queue_.front().get();
        queue_.pop_front();
        IChildLib* lib = go ? go->getComponent<IChildLib>() : nullptr;
        if (!lib) {
            // Nothing to wait for: go on with the next one.
            Debug::LogWarning("[3rdLib]==> Child lib " + std::string(go ? go->name() : "(missing)") +
                              " has no IChildLib, skipped <==");
            continue;
        }
        // A child that reports twice must not start two successors.
        auto reported = std::make_shared<std::atomic<bool>>(false);
        engine::Ref<MasterLib> self(this);
        // With children A, B and C where B has no IChildLib, A's report skips B and starts C, and
        // C's report finds the queue empty and finishes.
        lib->Init([self, reported] {
            // exchange returns the old value, so just the first report passes, even if two threads
            // report together.
            if (reported->exchange(true)) return;
            onMainThread([self] {
                if (auto* m = self.get()) m->startNext();
            });
        });
        // Leaves the loop after one started child; the rest wait for its report.
        return;
    }
    // The member is emptied before the call, so the callback runs once and may itself start a new
    // round.
    if (auto done = std::move(onAllDoneByOrder_)) {
        onAllDoneByOrder_ = nullptr;
        done();
    }
}

void MasterLib::initAllAtOnce(std::function<void()> onAllInitDone) {
    const auto& libs = obrek3RdLib->ChildLibs();
    Debug::Log("obrek3RdLib ========== " + std::to_string(libs.size()));
    if (libs.empty()) {
        if (onAllInitDone) onAllInitDone();
        return;
    }
    engine::Ref<MasterLib> self(this);
    for (auto& ref : libs) {
        engine::GameObject* go = ref.get();
        IChildLib* lib = go ? go->getComponent<IChildLib>() : nullptr;
        if (!lib) continue;
        engine::Ref<engine::GameObject> obj(go);
        // The try is inside the loop, so a child that throws is logged and the next ones are still
        // started.
        try {
            lib->Init([self, obj] {
                onMainThread([self, obj] {
                    if (auto* m = self.get()) m->_doneLib.push_back(obj);
                });
            });
        } catch (const std::exception& ex) {
            Debug::LogError(fmt::format("==> Init child lib {0} error: {1} <==", go->name(), ex.what()));
        } catch (...) {
            Debug::LogError(fmt::format("==> Init child lib {0} error: {1} <==", go->name(), "unknown exception"));
        }
    }
    // Reports made during Init are not missed: the routine compares the size of _doneLib with the
    // number of children instead of waiting for an event.
    startRoutine(waitAllDone(this, std::move(onAllInitDone)));
}

}  // namespace KORM
