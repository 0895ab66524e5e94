#pragma once

#include <functional>

class QWidget;

// The help command that asks for the topic of a context number.
constexpr int HELP_CONTEXT = 1;

// The help context of a control or a form: the topic F1 asks for; 0 when it has none.
int HelpContext(const QWidget* Control);
void SetHelpContext(QWidget* Control, int Context);

// The application's help, which turns a request into a displayed topic; the main window installs
// the one that opens the help file. Without one, help requests show nothing.
using TApplicationHelpEvent = std::function<void(int Command, int Data)>;
// Returns the handler it replaces.
TApplicationHelpEvent SetApplicationHelp(TApplicationHelpEvent Handler);
void ApplicationHelp(int Command, int Data);
