#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class IInspectable;

// One field of an object as the debug view lists it: an object-valued field carries the object
// (or nullptr) in Child, any other its value's text.
struct TInspectedField {
    QString Name;
    bool IsObject = false;
    QString ValueText;
    const IInspectable* Child = nullptr;
};

// What a developer may see of an object of the program: its class and its fields in order,
// inherited ones first. Every inspectable is in one live set from construction to destruction,
// so a view that still holds a pointer asks IsLive before it reads.
class IInspectable {
public:
    IInspectable();
    IInspectable(const IInspectable&);
    IInspectable& operator=(const IInspectable&) = default;
    virtual ~IInspectable();

    virtual QString InspectedClassName() const = 0;
    virtual QList<TInspectedField> InspectedFields() const = 0;

    static bool IsLive(const IInspectable* Object);
};

// A field holding text or a number; one whose name says it holds a code, handle, token,
// password or phrase shows "********" instead, as the call log masks them.
TInspectedField InspectedValue(const QString& Name, const QString& Value);
TInspectedField InspectedValue(const QString& Name, qint64 Value);
TInspectedField InspectedBool(const QString& Name, bool Value);
TInspectedField InspectedObject(const QString& Name, const IInspectable* Object);

// The qualified names of the inspectable classes, in the order they were registered.
QStringList InspectableTypes();
void RegisterInspectableType(const QString& QualifiedName);
