/*
 * Sorts a caught exception by rethrowing it to learn its type, then drops it or passes it on.
 */
#include "ScreenReaderExceptions.h"

#include "platform/Application.h"
#include "platform/Exception.h"

#include <typeinfo>

void HandToApplication(std::exception_ptr E) {
    if (TApplication* app = Application())
        app->HandleException(nullptr, E);
    else
        qCritical("%s", qUtf8Printable(ExceptionMessage(E)));
}

void HandleSRException(std::exception_ptr E) {
    try {
        std::rethrow_exception(E);
    } catch (const Exception& e) {
        // Compares the exact type: classes derived from Exception are caught here too but still
        // reach the application.
        if (typeid(e) == typeid(Exception))
            return;
        HandToApplication(E);
    } catch (...) {
        HandToApplication(E);
    }
}
