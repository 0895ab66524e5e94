#pragma once

#include "platform/Application.h"

#include <QString>
#include <exception>

// What goes wrong on either side of the plug-in's C interface stays on this side of it: nothing
// may unwind into the plug-in's frames, nor come out of them into ours.

// Hands E to the application's exception handling; without the program's application object
// (a test's) the message goes to the log.
void HandToApplication(std::exception_ptr E);

// The framework's own failures are raised as the plain base exception and are dropped here, as
// they mean only that the screen reader misses one piece of data; anything else is a fault and
// goes to the application's exception handling.
void HandleSRException(std::exception_ptr E);
