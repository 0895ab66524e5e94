#pragma once

#include "platform/Application.h"

#include <exception>
#include <functional>

// While a modal window of the editor is shown, a failure of any of its handlers goes to Fail
// (which ends the window and keeps the failure for its caller) instead of being shown where it
// happened. The application's handler is put back however the window ends.
class TFailureCapture {
public:
    explicit TFailureCapture(std::function<void(std::exception_ptr E)> Fail) : FApp(Application()) {
        if (!FApp)
            return;
        FSaved = FApp->OnException;
        FApp->OnException = [Fail = std::move(Fail)](QObject*, std::exception_ptr E) { Fail(E); };
    }
    ~TFailureCapture() {
        if (FApp)
            FApp->OnException = FSaved;
    }
    TFailureCapture(const TFailureCapture&) = delete;
    TFailureCapture& operator=(const TFailureCapture&) = delete;

private:
    TApplication* FApp;
    TApplication::TExceptionEvent FSaved;
};
