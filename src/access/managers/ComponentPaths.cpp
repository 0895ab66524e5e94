/*
 * Turns a control into a dotted path of names below its form, and such a path back into the
 * control. Both directions rest on the same idea of ownership: a control belongs to the nearest
 * form above it, so each embedded form adds a segment while panels and other containers add none.
 * GetComponentPath climbs from form to form, and FindComponentByPath goes down one segment at a
 * time.
 */
#include "ComponentPaths.h"

#include "AccessibilityException.h"

#include "platform/Component.h"

#include <QStringList>
#include <QWidget>

namespace {

QString NameOrClass(const QWidget* Control) {
    const QString name = ControlName(Control);
    return name.isEmpty() ? QString::fromLatin1(Control->metaObject()->className()) : name;
}

// The first control owned by Owner (a form) with the name, depth first, not inside other forms.
QWidget* FindOwned(QWidget* Owner, const QString& Name) {
    for (QObject* child : Owner->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        // The name is tested before the form check, so an embedded form can be found itself, but
        // its contents are left to the next path segment.
        if (ControlName(widget).compare(Name, Qt::CaseInsensitive) == 0)
            return widget;
        if (!IsForm(widget))
            if (QWidget* inner = FindOwned(widget, Name))
                return inner;
    }
    return nullptr;
}

} // namespace

bool IsForm(const QWidget* Widget) {
    // Goes by class names in Qt's meta-object data, so a form class needs Q_OBJECT for this to see
    // it.
    return Widget->inherits("TForm") || Widget->inherits("Tfrm2006Compatibility");
}

QString ControlName(const QWidget* Control) {
    if (!Control->objectName().isEmpty())
        return Control->objectName();
    const auto* component = dynamic_cast<const TComponent*>(Control);
    return component ? component->Name() : QString();
}

QWidget* OwnerForm(const QWidget* Control) {
    // Starts at the parent, so a form given as Control yields the form around it, not itself.
    for (QWidget* w = Control ? Control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (IsForm(w))
            return w;
    return nullptr;
}

bool IsNamedControl(const QWidget* Control) {
    if (IsForm(Control))
        return true;
    const QString name = Control->objectName();
    // Only objectName counts here, not the component name that ControlName falls back on.
    return !name.trimmed().isEmpty() && !name.startsWith(QStringLiteral("qt_"));
}

QString GetComponentPath(const QWidget* Form, const QWidget* Control) {
    if (!Control)
        throw EKW508AccessibilityException(QStringLiteral("Internal Error - Invalid Component"));
    if (Control == Form)
        return ControlName(Control);
    QStringList names{NameOrClass(Control)};
    // For a tree "tv" on the embedded form "tgfLex", the loop puts "tgfLex" in front and stops at
    // Form: "tgfLex.tv". For a control directly on Form it does not run, and the name stands
    // alone.
    for (const QWidget* owner = OwnerForm(Control); owner != Form; owner = OwnerForm(owner)) {
        if (!owner)
            throw EKW508AccessibilityException(QStringLiteral("Internal Error - Invalid Component"));
        names.prepend(NameOrClass(owner));
    }
    return names.join(u'.');
}

QWidget* FindComponentByPath(QWidget* Form, const QString& Path) {
    QWidget* current = Form;
    for (const QString& segment : Path.split(u'.', Qt::SkipEmptyParts)) {
        // A segment naming the place already reached is skipped, so a path may begin with the
        // form's own name. An empty path returns Form.
        if (ControlName(current).compare(segment, Qt::CaseInsensitive) == 0)
            continue;
        current = FindOwned(current, segment);
        if (!current)
            return nullptr;
    }
    return current;
}
