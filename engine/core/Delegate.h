#pragma once
// Multicast delegate with add/remove by (target, method) equality, which
// std::function cannot offer. Invocation runs over a snapshot of the
// subscribers: a handler that adds or removes handlers affects the next
// invocation, never the one in progress (a removed handler that is still in
// the snapshot is skipped).
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Token = std::uint64_t;

    // Member function subscriber; equal (target, method) pairs are one subscriber
    // for remove(), and adding the same pair twice calls it twice (as multicast
    // delegates do).
    template <class T>
    void add(T* target, void (T::*method)(Args...)) {
        Slot s;
        s.target = target;
        s.key = keyOf(method);
        s.fn = [target, method](Args... a) { (target->*method)(a...); };
        push(std::move(s));
    }
    template <class T>
    void remove(T* target, void (T::*method)(Args...)) {
        removeWhere(target, keyOf(method));
    }
    // Free function subscriber.
    void add(void (*fn)(Args...)) {
        Slot s;
        s.target = nullptr;
        s.key = keyOf(fn);
        s.fn = fn;
        push(std::move(s));
    }
    void remove(void (*fn)(Args...)) { removeWhere(nullptr, keyOf(fn)); }
    // Any callable; removed by the returned token.
    Token add(std::function<void(Args...)> fn) {
        Slot s;
        s.target = nullptr;
        s.token = ++nextToken_;
        s.fn = std::move(fn);
        push(std::move(s));
        return s.token;
    }
    void remove(Token token) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->removed = true;
                slots_.erase(it);
                return;
            }
        }
    }
    void clear() {
        for (auto& s : slots_) s->removed = true;
        slots_.clear();
    }
    bool empty() const { return slots_.empty(); }
    std::size_t size() const { return slots_.size(); }

    void invoke(Args... args) const {
        auto snapshot = slots_;
        for (auto& s : snapshot)
            if (!s->removed) s->fn(args...);
    }
    void operator()(Args... args) const { invoke(args...); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Slot {
        const void* target = nullptr;
        Key key{};
        Token token = 0;
        bool removed = false;
        std::function<void(Args...)> fn;
    };
    template <class P>
    static Key keyOf(P p) {
        static_assert(sizeof(P) <= sizeof(Key), "pointer to member too large");
        Key k{};
        std::memcpy(k.data(), &p, sizeof(P));
        return k;
    }
    void push(Slot s) { slots_.push_back(std::make_shared<Slot>(std::move(s))); }
    // Removes the last matching subscriber, as multicast delegates do.
    void removeWhere(const void* target, const Key& key) {
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
            if ((*it)->token == 0 && (*it)->target == target && (*it)->key == key) {
                (*it)->removed = true;
                slots_.erase(std::next(it).base());
                return;
            }
        }
    }
    std::vector<std::shared_ptr<Slot>> slots_;
    Token nextToken_ = 0;
};

}  // namespace engine
