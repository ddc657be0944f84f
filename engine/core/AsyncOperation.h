#pragma once
// Progress of something that completes over several frames (a scene load, a
// download). Routines can wait for it; tasks can await it.
#include <functional>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    // Scene loads hold at 0.9 until activation is allowed.
    bool allowSceneActivation = true;

    // For the producer.
    void setProgress(float p) { progress_ = p; }
    void complete() {
        progress_ = 1;
        done_ = true;
        auto cbs = std::move(onDone_);
        for (auto& f : cbs) f();
    }
    void onCompleted(std::function<void()> f) {
        if (done_) f();
        else onDone_.push_back(std::move(f));
    }

private:
    bool done_ = false;
    float progress_ = 0;
    std::vector<std::function<void()>> onDone_;
};

}  // namespace engine
