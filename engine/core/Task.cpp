/*
 * Logs the exception a task ended with when nobody awaited its result.
 */
#include "engine/core/Task.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine::task_detail {

void PromiseBase::logUnobserved() const {
    if (!error) return;
    try {
        // Rethrown to recover its type; TaskCancelled derives from std::runtime_error, so its
        // handler must come before the std::exception one.
        std::rethrow_exception(error);
    } catch (const TaskCancelled&) {
        // The engine stopped under it; nothing to report.
    } catch (const MissingReferenceError& ex) {
        log::error(std::string("Task stopped: ") + ex.what());
    } catch (const std::exception& ex) {
        log::error(std::string("Exception in task: ") + ex.what());
    } catch (...) {
        log::error("Unknown exception in task");
    }
}

}  // namespace engine::task_detail
