/*
 * Turns size texts into window geometry and back. Two sources feed it: a table read from the
 * server at the first lookup and kept for the run, and SizeHolder, which RememberBounds writes and
 * ApplySavedFormPosition reads. A text becomes a rectangle piece by piece, is limited to the space
 * there is, and only then reaches the widget. For a form, the maximised text is tested before any
 * number is read, since its four zeros would otherwise pass as a real position and size.
 */
#include "SavedBounds.h"

#include "rMisc.h"

#include "common/FormScaling.h"
#include "common/Pieces.h"
#include "net/QLNet.h"
#include "platform/Component.h"

#include <QWidget>
#include <algorithm>

namespace {

const QString kMaximised = QStringLiteral("0,0,0,0");

struct SavedBoundsTable {
    bool Loaded = false;
    TStringList Bounds; // "name=size"
};

SavedBoundsTable& Table() {
    static SavedBoundsTable table;
    return table;
}

// Item lines read "i" + name + "^" + size; as name=value lines they lose the "i" and the "^".
void LoadTable(SavedBoundsTable& Table) {
    TStringList reply;
    RemoteCallList(&reply, QStringLiteral("QLWCH LOADALL"), {});
    for (int i = 0; i < reply.Count(); ++i) {
        QString line = reply[i];
        if (const qsizetype caret = line.indexOf(u'^'); caret >= 0) {
            // Only the first caret is replaced, so a value may hold further ones: "iMain^10,20"
            // becomes "iMain=10,20".
            line[caret] = u'=';
            reply.SetStrings(i, line);
        }
    }
    SectionItems(Table.Bounds, reply, QStringLiteral("Bounds"));
    // Set last, so that a call that raises leaves the table unloaded and the next lookup asks
    // again.
    Table.Loaded = true;
}

// Widget must not be null, because the fallback reads its object name.
QString ComponentName(const QWidget* Widget) {
    const auto* component = dynamic_cast<const TComponent*>(Widget);
    return component && !component->Name().isEmpty() ? component->Name() : Widget->objectName();
}

// An empty or non-numeric piece keeps Current, so "10,,300" gives a left and a width and leaves
// top and height alone.
int PieceOr(const QString& SizeText, int PieceNum, int Current) {
    bool isNumber = false;
    const int value = Piece(SizeText, u',', PieceNum).toInt(&isNumber);
    return isNumber ? value : Current;
}

// For a window, x and y include the frame while width and height do not. SetBounds moves and
// resizes by the same measures, so bounds read here can be set again unchanged.
QRect BoundsOf(const QWidget* Widget) {
    return {Widget->x(), Widget->y(), Widget->width(), Widget->height()};
}

void SetBounds(QWidget* Widget, const QRect& Bounds) {
    Widget->move(Bounds.topLeft());
    Widget->resize(Bounds.size());
}

void Maximise(QWidget* Form) {
    Form->setWindowState(Form->windowState() | Qt::WindowMaximized);
}

} // namespace

QString SavedSizeName(const QWidget* Control) {
    if (!Control)
        return {};
    if (Control->isWindow())
        return ComponentName(Control);
    return ComponentName(Control->window()) + u'.' + ComponentName(Control);
}

QString SavedBoundsValue(const QString& Name) {
    SavedBoundsTable& table = Table();
    if (!table.Loaded)
        LoadTable(table);
    // The first line with the name wins, and only its first "=" splits it, so a value may contain
    // more of them.
    for (int i = 0; i < table.Bounds.Count(); ++i) {
        const QString line = table.Bounds[i];
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0 && CompareText(line.left(equals), Name) == 0)
            return line.mid(equals + 1);
    }
    return {};
}

QRect SavedBoundsRect(const QString& SizeText, const QRect& Current, const std::optional<QSize>& ParentSize) {
    const int left = std::max(PieceOr(SizeText, 1, Current.x()), 0);
    const int top = std::max(PieceOr(SizeText, 2, Current.y()), 0);
    int width = PieceOr(SizeText, 3, Current.width());
    int height = PieceOr(SizeText, 4, Current.height());
    // The corner stays and the size gives way: left 50 and width 380 in a parent 400 wide give
    // min(380, 400 - 50) = 350.
    if (ParentSize) {
        width = std::min(width, ParentSize->width() - left);
        height = std::min(height, ParentSize->height() - top);
    }
    return {left, top, width, height};
}

void ApplySavedBounds(QWidget* Control) {
    const QString name = SavedSizeName(Control);
    if (name.isEmpty())
        return;
    const QString value = SavedBoundsValue(name);
    if (Control->isWindow() && value == kMaximised) {
        Maximise(Control);
        return;
    }
    const QWidget* parent = Control->isWindow() ? nullptr : Control->parentWidget();
    // Without a saved value the text is empty and the present bounds go through the same limits. A
    // form has no parent size to limit it.
    SetBounds(Control, SavedBoundsRect(value, BoundsOf(Control), parent ? std::optional(parent->size()) : std::nullopt));
    // Only once its size is set too can a form be kept wholly on its monitor.
    if (Control->isWindow())
        FitFormToWorkArea(Control);
}

void RememberBounds(QWidget* Form) {
    const QString name = SavedSizeName(Form);
    if (name.isEmpty() || !SizeHolder)
        return;
    if (Form->isMaximized()) {
        SizeHolder->SetSize(name, kMaximised);
        return;
    }
    // A form at -8,20 goes to 0,20 before its position is read for saving. The maximised case has
    // returned by now, so a maximised form is not moved.
    if (Form->x() < 0 || Form->y() < 0)
        Form->move(std::max(Form->x(), 0), std::max(Form->y(), 0));
    SizeHolder->SetSize(name, QStringLiteral("%1,%2,%3,%4")
                                  .arg(QString::number(Form->x()), QString::number(Form->y()),
                                       QString::number(Form->width()), QString::number(Form->height())));
}

void ApplySavedFormPosition(QWidget* Form) {
    if (!SizeHolder)
        return;
    // Matches the key RememberBounds uses, as SavedSizeName gives a window its ComponentName
    // alone.
    const QString size = SizeHolder->GetSize(ComponentName(Form));
    if (size.isEmpty())
        return;
    if (size == kMaximised) {
        Maximise(Form);
        return;
    }
    QRect bounds(PieceOr(size, 1, Form->x()), PieceOr(size, 2, Form->y()), PieceOr(size, 3, Form->width()),
                 PieceOr(size, 4, Form->height()));
    // Fitted before it is set, so the form goes straight to its final place.
    FitRectToActiveFormWorkArea(bounds);
    SetBounds(Form, bounds);
}
