#pragma once
// A stored callback that can be compared: two callbacks are equal when they
// call the same method on the same object (or the same free function), which
// is what removing a listener by value needs and std::function cannot offer.
// A callback made from any other callable equals only its own copies.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace KORM {

inline std::uint64_t nextCallbackIdentity() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

template <class... Args>
class Callback {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <class T>
    Callback(T* target, void (T::*method)(Args...)) : target_(target) {
        key_ = keyOf(method);
        fn_ = [target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); };
    }
    Callback(void (*fn)(Args...)) : target_(nullptr) {
        if (!fn) return;
        key_ = keyOf(fn);
        fn_ = fn;
    }
    // Captureless lambdas compare like the free function they convert to;
    // any other callable equals only its own copies.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, Callback>>>
    Callback(F fn) {
        if constexpr (std::is_convertible_v<F, void (*)(Args...)>) {
            void (*p)(Args...) = fn;
            key_ = keyOf(p);
            fn_ = p;
        } else {
            identity_ = nextCallbackIdentity();
            fn_ = std::move(fn);
        }
    }

    explicit operator bool() const { return bool(fn_); }
    void operator()(Args... args) const { fn_(std::forward<Args>(args)...); }

    friend bool operator==(const Callback& a, const Callback& b) {
        if (!a.fn_ || !b.fn_) return !a.fn_ && !b.fn_;
        if (a.identity_ || b.identity_) return a.identity_ == b.identity_;
        return a.target_ == b.target_ && a.key_ == b.key_;
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class P>
    static Key keyOf(P p) {
        static_assert(sizeof(P) <= sizeof(Key), "pointer to member too large");
        Key k{};
        std::memcpy(k.data(), &p, sizeof(P));
        return k;
    }
    const void* target_ = nullptr;
    Key key_{};
    std::uint64_t identity_ = 0;  // lambdas: unique per construction
    std::function<void(Args...)> fn_;
};

}  // namespace KORM
