/*
 * Stores a help number on a widget as a dynamic property and passes help requests to one
 * replaceable handler for the whole program; without a handler, requests do nothing.
 */
#include "HelpContext.h"

#include <QVariant>
#include <QWidget>
#include <utility>

namespace {

constexpr char HelpContextProperty[] = "HelpContext";

TApplicationHelpEvent& Handler() {
    static TApplicationHelpEvent handler;
    return handler;
}

} // namespace

int HelpContext(const QWidget* Control) {
    // A widget without the property reads as 0.
    return Control->property(HelpContextProperty).toInt();
}

void SetHelpContext(QWidget* Control, int Context) {
    Control->setProperty(HelpContextProperty, Context);
}

TApplicationHelpEvent SetApplicationHelp(TApplicationHelpEvent Handler) {
    return std::exchange(::Handler(), std::move(Handler));
}

void ApplicationHelp(int Command, int Data) {
    if (Handler())
        Handler()(Command, Data);
}
