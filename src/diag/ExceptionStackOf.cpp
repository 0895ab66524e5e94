#include "ExceptionHook.h"

TExceptionStackPtr ExceptionStackOf(std::exception_ptr E) {
    if (!E)
        return ExceptionStacks::LastOfThisThread();
    try {
        std::rethrow_exception(E);
    } catch (const std::exception& e) {
        // Caught by reference, e is the thrown object the hook kept the stack for. One made
        // without a throw has none: another exception's stack would be a wrong one.
        return ExceptionStacks::Of(dynamic_cast<const void*>(&e));
    } catch (...) {
    }
    // An object of another type cannot be found again; the thread's last throw was most likely it.
    return ExceptionStacks::LastOfThisThread();
}
