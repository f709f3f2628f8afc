#pragma once

namespace lumetra {

// Runs step(context) over memory mapped from a file. When the file becomes
// shorter than what step reads of it (another program truncating it in
// place), the system raises a bus error on that read: it ends step at once and
// guardedRead gives false, where it would otherwise end the program. step
// must hold nothing that needs cleaning up (it is left without unwinding);
// what it has done before the bad read stays done. A bus error outside a
// guarded read goes to whatever handled it before. step must not throw.
bool guardedRead(void (*step)(void*), void* context);

} // namespace lumetra
