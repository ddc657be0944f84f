#pragma once
// What the app calls once the engine stands, before the first scene loads:
// the kept main-thread queue (so worker-thread log lines of the loading
// scene have somewhere to go) and the routine runner's kept object.

namespace KORM {
void StartFramework();
}
