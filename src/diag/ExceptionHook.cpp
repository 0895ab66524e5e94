// The throw hook itself. This file must not see <cxxabi.h>: __cxa_throw is declared here exactly
// as the compiler knows it.
#include "ExceptionHook.h"

#include "platform/Exception.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using TCxaThrow = void (*)(void*, void*, TExceptionDestructor);

// The stack is not recorded while this thread records one already: an exception thrown inside
// the recording stays there.
thread_local int tRecording = 0;

TCxaThrow RealCxaThrow() {
    static const auto real = reinterpret_cast<TCxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    return real;
}

void ForgetAndDestroy(void* Object) {
    if (const TExceptionDestructor destructor = ExceptionStacks::Forget(Object))
        destructor(Object);
}

bool OnMainThread() {
    return syscall(SYS_gettid) == getpid();
}

} // namespace

extern "C" [[noreturn]] void __cxa_throw(void* Object, void* TypeInfo, void (*Destructor)(void*)) {
    TExceptionDestructor destructor = Destructor;
    if (ExceptionStacks::Monitoring() && tRecording == 0) {
        ++tRecording;
        try {
            void* frames[ExceptionStacks::kMaxFrames + 4];
            const int count = backtrace(frames, ExceptionStacks::kMaxFrames + 4);
            // The stack starts at the throw point, this routine's return address (frames before
            // it are this routine and, in a sanitizer build, its interceptors); each entry a
            // return address made to point into its call instruction.
            void* const throwPoint = __builtin_return_address(0);
            int first = 1;
            for (int i = 0; i < count && i < 4; ++i)
                if (frames[i] == throwPoint) {
                    first = i;
                    break;
                }
            auto stack = std::make_shared<TExceptionStack>();
            stack->reserve(ExceptionStacks::kMaxFrames);
            for (int i = first; i < count && static_cast<int>(stack->size()) < ExceptionStacks::kMaxFrames; ++i)
                stack->push_back(reinterpret_cast<uintptr_t>(frames[i]) - 1);
            ExceptionStacks::Remember(Object, std::move(stack), Destructor);
            destructor = &ForgetAndDestroy;
        } catch (...) {
        }
        --tRecording;
    }
    RealCxaThrow()(Object, TypeInfo, destructor);
    __builtin_unreachable();
}

void StartExceptionStackMonitoring() {
    if (ExceptionStacks::Monitoring())
        return;
    if (!OnMainThread())
        throw Exception(QStringLiteral("Exception stack monitoring needs to be started from the main thread"));
    // The unwinder behind backtrace is loaded on its first use; not in the middle of a throw.
    void* frame[1];
    backtrace(frame, 1);
    RealCxaThrow();
    ExceptionStacks::SetMonitoring(true);
}

void StopExceptionStackMonitoring() {
    ExceptionStacks::SetMonitoring(false);
}

bool ExceptionStackMonitoring() {
    return ExceptionStacks::Monitoring();
}
