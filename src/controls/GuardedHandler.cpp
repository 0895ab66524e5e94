#include "GuardedHandler.h"

#include "platform/Application.h"
#include "platform/Exception.h"

#include <QtGlobal>

void RunGuarded(QObject* Sender, const std::function<void()>& Handler) {
    try {
        Handler();
    } catch (...) {
        if (TApplication* app = Application()) {
            app->HandleException(Sender, std::current_exception());
            return;
        }
        // Without the program's application object (a test's) there is no one to tell but the log.
        try {
            throw;
        } catch (const Exception& e) {
            qCritical("%s", qUtf8Printable(e.Message()));
        } catch (const std::exception& e) {
            qCritical("%s", e.what());
        } catch (...) {
            qCritical("An unknown exception occurred.");
        }
    }
}
