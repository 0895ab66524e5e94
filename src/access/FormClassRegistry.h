#pragma once

#include <QString>
#include <QStringList>

// The program's form classes, each with the accessibility settings its class level stores (the
// "Data" of its accessibility manager, in the form notation the manager reads). Each form module
// registers its class with a TFormClassRegistration at namespace scope, beside the form's code, so
// the list is complete before main runs: the screen reader learns every form class at once, and a
// form reads its settings when it is created.
class TFormClassRegistration {
public:
    TFormClassRegistration(const QString& ClassName, const QString& AccessData);
};

// In name order.
QStringList RegisteredFormClasses();
// The settings the class level stores; empty for a class that stores none or is not registered.
QString FormClassAccessData(const QString& ClassName);
