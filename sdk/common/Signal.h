#pragma once
// Multicast event of the stand-in SDKs. Unlike engine::Event it may be raised
// on a worker thread while the main thread subscribes (an SDK with main-thread
// events switched off does that), so the list is locked and every raise runs
// over a snapshot taken under the lock: a handler added or removed during a
// raise counts from the next raise on (a removed one still in the snapshot is
// skipped).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sdk {

template <class... Args>
class Signal {
public:
    using Token = std::uint64_t;
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Token add(Handler fn) {
        auto s = std::make_shared<Slot>();
        s->fn = std::move(fn);
        std::lock_guard l(m_);
        s->token = ++next_;
        slots_.push_back(s);
        return s->token;
    }
    // C#-style subscription: `ad->OnAdClicked += [] { ... };`
    Token operator+=(Handler fn) { return add(std::move(fn)); }
    void remove(Token token) {
        std::lock_guard l(m_);
        for (auto it = slots_.begin(); it != slots_.end(); ++it)
            if ((*it)->token == token) {
                (*it)->removed = true;
                slots_.erase(it);
                return;
            }
    }
    void operator-=(Token token) { remove(token); }
    void clear() {
        std::lock_guard l(m_);
        for (auto& s : slots_) s->removed = true;
        slots_.clear();
    }
    bool empty() const {
        std::lock_guard l(m_);
        return slots_.empty();
    }
    std::size_t size() const {
        std::lock_guard l(m_);
        return slots_.size();
    }

    // Calls every handler in subscription order, on the calling thread.
    void invoke(Args... args) const {
        std::vector<std::shared_ptr<Slot>> snapshot;
        {
            std::lock_guard l(m_);
            snapshot = slots_;
        }
        for (auto& s : snapshot)
            if (!s->removed) s->fn(args...);
    }
    void operator()(Args... args) const { invoke(args...); }

private:
    struct Slot {
        Token token = 0;
        Handler fn;
        std::atomic<bool> removed{false};
    };
    mutable std::mutex m_;
    std::vector<std::shared_ptr<Slot>> slots_;
    Token next_ = 0;
};

}  // namespace sdk
