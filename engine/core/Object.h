#pragma once
// Base of everything the engine owns (scene objects, components, assets) and
// the weak handle game code keeps to them. Owners hold shared_ptrs; everyone
// else holds a Ref, which reads as null once its object has been destroyed,
// so a callback that outlives its target finds null instead of freed memory.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Thrown when code goes through a Ref whose object is gone; routines, tasks
// and event dispatch catch it at their boundary and log it.
struct MissingReferenceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t instanceId() const { return id_; }
    // True once destruction has completed (end of the frame of the request).
    bool isDestroyed() const { return destroyed_; }
    virtual std::string objectName() const { return {}; }

protected:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    void markDestroyed() { destroyed_ = true; }

private:
    std::uint64_t id_;
    bool destroyed_ = false;
    // Destroyed as part of something bigger (its object, its parent, an
    // unloaded scene): there is nothing left to detach it from, and what held
    // it may already be freed.
    bool goesWithOwner_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        reset(o.get());
    }

    void reset(T* p = nullptr) {
        if (!p) {
            weak_.reset();
            ptr_ = nullptr;
            return;
        }
        weak_ = static_cast<const Object*>(p)->weak_from_this();
        ptr_ = p;
    }
    // The object, or null when none was set or it has been destroyed.
    T* get() const {
        if (!ptr_ || weak_.expired()) return nullptr;
        return static_cast<const Object*>(ptr_)->isDestroyed() ? nullptr : ptr_;
    }
    T* operator->() const {
        T* p = get();
        if (!p) throw MissingReferenceError(ptr_ ? "the object of this reference has been destroyed"
                                                 : "reference not set to an object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    // Identity of the referenced object (a destroyed object equals null).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::weak_ptr<const Object> weak_;
    T* ptr_ = nullptr;
};

// True when p is set and not destroyed (the engine's "object == null" test).
inline bool alive(const Object* p) { return p && !p->isDestroyed(); }

}  // namespace engine
