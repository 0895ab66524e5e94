/*
 * Reads the QString properties of controls through Qt's meta-object system, so a caller can list,
 * test or follow them by name. The name list is built once per class and then served from a hash
 * keyed by the meta-object; the calls share that hash without a lock and so belong on one thread.
 * Paths are resolved by a separate walk from object to object that does not use the hash.
 */
#include "StringProperties.h"

#include "controls/Panels.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMetaProperty>
#include <QWidget>

namespace {

QHash<const QMetaObject*, QStringList>& Cache() {
    static QHash<const QMetaObject*, QStringList> cache;
    return cache;
}

} // namespace

QStringList ClassStringProperties(const QObject* Control) {
    const QMetaObject* meta = Control->metaObject();
    auto found = Cache().find(meta);
    if (found == Cache().end()) {
        QStringList names;
        for (int i = 0; i < meta->propertyCount(); ++i)
            if (const QMetaProperty property = meta->property(i); property.metaType().id() == QMetaType::QString)
                names.append(QString::fromLatin1(property.name()));
        names.sort(Qt::CaseInsensitive);
        // propertyCount covers the base classes too, so a property redeclared in a subclass is met
        // twice.
        names.removeDuplicates();
        found = Cache().insert(meta, names);
    }
    return *found;
}

bool HasStringProperty(const QObject* Control, const QString& Name) {
    return ClassStringProperties(Control).contains(Name);
}

QString DefaultCaptionProperty(const QWidget* Control) {
    // Tested first, so even a label shown as a window of its own answers "windowTitle".
    if (Control->isWindow() || Control->inherits("TForm"))
        return QStringLiteral("windowTitle");
    if (qobject_cast<const QGroupBox*>(Control))
        return QStringLiteral("title");
    if (qobject_cast<const QAbstractButton*>(Control) || qobject_cast<const QLabel*>(Control) || IsPanel(Control))
        return QStringLiteral("text");
    return {};
}

QString ResolvePropertyPath(const QObject* Control, const QString& Path) {
    const QStringList segments = Path.split(u'.');
    const QObject* current = Control;
    for (qsizetype i = 0; current && i + 1 < segments.size(); ++i) {
        const QVariant value = current->property(segments[i].toLatin1().constData());
        // Only an object can carry the walk on: for "a.b", a string in a gives null here, which
        // ends the loop and yields an empty text.
        current = value.metaType().flags() & QMetaType::PointerToQObject ? value.value<QObject*>() : nullptr;
    }
    if (!current || segments.isEmpty())
        return {};
    return current->property(segments.last().toLatin1().constData()).toString();
}
