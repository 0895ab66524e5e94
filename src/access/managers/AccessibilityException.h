#pragma once

#include "platform/Exception.h"

// A fault of the accessibility framework's own bookkeeping.
class EKW508AccessibilityException : public Exception {
public:
    using Exception::Exception;
};
