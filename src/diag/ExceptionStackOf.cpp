#include "ExceptionHook.h"

TExceptionStackPtr ExceptionStackOf(std::exception_ptr E) {
    TExceptionStackPtr stack;
    if (E) {
        try {
            std::rethrow_exception(E);
        } catch (const std::exception& e) {
            // Caught by reference, e is the thrown object the hook kept the stack for.
            stack = ExceptionStacks::Of(dynamic_cast<const void*>(&e));
        } catch (...) {
        }
    }
    return stack ? stack : ExceptionStacks::LastOfThisThread();
}
