#pragma once
// A framework child library: a manager wrapping an outside SDK that starts on
// request and reports when its start-up is done (possibly from a worker
// thread; the start-up hands such reports to the main thread).
#include <functional>

namespace KORM {

class IChildLib {
public:
    virtual ~IChildLib() = default;
    // onInitDone may be empty.
    virtual void Init(std::function<void()> onInitDone) = 0;
};

}  // namespace KORM
