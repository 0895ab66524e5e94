/*
 * Draws a static text and the labels chained to it as one outlined block, and keeps the accessible
 * name of the static text equal to the text of the chain. The static text is the head: links run
 * forward through FNextLabel, while a chained label points back through FPreviousLabel and to the
 * head through FStaticLabelParent. A focus change on the head repaints the whole chain, because
 * chained labels choose their frame by the head's focus. A label destroyed from elsewhere reports
 * to the head, and FDeletingChain silences these reports while the head itself deletes. A chain is
 * built from the head outwards, since a label accepts a successor only once it has a head.
 */
#include "KW508StaticText.h"

#include "common/ScreenReader.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

namespace {

// The parts of the edge from Left to Right at height Y that another line's span [OtherLeft,
// OtherRight] does not share.
void AddUnshared(std::vector<QLine>& Edges, int Left, int Right, int Y, int OtherLeft, int OtherRight) {
    // For an edge from 0 to 99 and another span from 20 to 60, this adds 0 to 20 and the next test
    // adds 60 to 99. The clamping keeps a span that lies wholly to one side from drawing beyond
    // this line's own edge.
    if (OtherLeft > Left)
        Edges.emplace_back(Left, Y, std::min(OtherLeft, Right), Y);
    if (OtherRight < Right)
        Edges.emplace_back(std::max(OtherRight, Left), Y, Right, Y);
}

QPen FramePen(const QWidget* Line, bool Focused) {
    if (Focused) {
        QPen dotted(Line->palette().color(QPalette::WindowText), 1, Qt::DotLine);
        return dotted;
    }
    return QPen(Line->palette().color(QPalette::Window), 1, Qt::SolidLine);
}

// Qt lets a painter open on a widget only during its paint event, so this may be called from
// paintEvent alone.
void DrawEdges(QWidget* Line, const QPen& Pen, const std::vector<QLine>& Edges) {
    QPainter painter(Line);
    painter.setPen(Pen);
    painter.setBrush(Qt::NoBrush);
    for (const QLine& edge : Edges)
        painter.drawLine(edge);
}

std::optional<QRect> RectOf(const QWidget* Line) {
    return Line ? std::optional<QRect>(Line->geometry()) : std::nullopt;
}

} // namespace

std::vector<QLine> ChainFrameEdges(const QRect& Own, const std::optional<QRect>& Previous,
                                   const std::optional<QRect>& Next) {
    const int right = Own.width() - 1;
    const int bottom = Own.height() - 1;
    std::vector<QLine> edges{QLine(0, 0, 0, bottom), QLine(right, 0, right, bottom)};
    if (Previous && Previous->top() < Own.top())
        AddUnshared(edges, 0, right, 0, Previous->left() - Own.left(), Previous->right() - Own.left());
    else
        edges.emplace_back(0, 0, right, 0);
    if (!Next)
        edges.emplace_back(0, bottom, right, bottom);
    else if (Next->top() > Own.top())
        AddUnshared(edges, 0, right, bottom, Next->left() - Own.left(), Next->right() - Own.left());
    return edges;
}

TKW508StaticText::TKW508StaticText(QWidget* Parent) : QFrame(Parent), FLabel(new QLabel(this)) {
    FLabel->setObjectName(QStringLiteral("Label"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->setGeometry(rect());
    // Kept so that the handler below can tell a text that merely mirrors the object name from one
    // that was set separately.
    FName = objectName();
    connect(this, &QObject::objectNameChanged, this, [this](const QString& Name) {
        // A control named for the first time keeps its text; a renamed one that still shows its
        // old name shows the new one.
        if (!FName.isEmpty() && FLabel->text() == FName)
            SetCaption(Name);
        FName = Name;
    });
    // Without a parent the decision waits for the ParentChange event, which leaves time for
    // SetTabStop to settle it first.
    if (Parent)
        DecideTabStop();
}

TKW508StaticText::~TKW508StaticText() {
    if (FNextLabel)
        DeleteChain(FNextLabel, nullptr);
}

// Decides once: after this or SetTabStop has run, a screen reader that starts or stops later no
// longer changes the focus policy.
void TKW508StaticText::DecideTabStop() {
    if (!FInitTabStop)
        return;
    FInitTabStop = false;
    setFocusPolicy(ScreenReaderActive() ? Qt::StrongFocus : Qt::NoFocus);
    SizeToLabel();
}

void TKW508StaticText::SetTabStop(bool Value) {
    FInitTabStop = false;
    setFocusPolicy(Value ? Qt::StrongFocus : Qt::NoFocus);
}

void TKW508StaticText::SetCaption(const QString& Value) {
    if (Value == FLabel->text())
        return;
    FLabel->setText(Value);
    SizeToLabel();
    UpdateAccessibleName();
}

void TKW508StaticText::SizeToLabel() {
    FLabel->adjustSize();
    resize(FLabel->width() + 2, FLabel->height() + 2);
    // adjustSize has shrunk the label to its text, so it is stretched over the panel again here;
    // resize sends no resize event when the panel's size stays the same.
    FLabel->setGeometry(rect());
}

void TKW508StaticText::UpdateAccessibleName() {
    setAccessibleName(ChainText());
}

QString TKW508StaticText::ChainText() const {
    QString text = Caption();
    for (const TKW508ChainedLabel* label = FNextLabel; label; label = label->FNextLabel)
        text += u' ' + label->text();
    return text;
}

void TKW508StaticText::InvalidateAll() {
    update();
    for (TKW508ChainedLabel* label = FNextLabel; label; label = label->FNextLabel)
        label->update();
}

bool TKW508StaticText::event(QEvent* Event) {
    switch (Event->type()) {
    case QEvent::ParentChange:
        if (parentWidget())
            DecideTabStop();
        break;
    case QEvent::FontChange:
        // The panel takes its size from the label, so the label needs the new font before it is
        // measured.
        FLabel->setFont(font());
        SizeToLabel();
        break;
    default:
        break;
    }
    return QFrame::event(Event);
}

void TKW508StaticText::resizeEvent(QResizeEvent* Event) {
    QFrame::resizeEvent(Event);
    FLabel->setGeometry(rect());
}

void TKW508StaticText::paintEvent(QPaintEvent*) {
    DrawEdges(this, FramePen(this, hasFocus()), ChainFrameEdges(geometry(), std::nullopt, RectOf(FNextLabel)));
}

void TKW508StaticText::focusInEvent(QFocusEvent* Event) {
    QFrame::focusInEvent(Event);
    InvalidateAll();
    if (OnEnter)
        OnEnter(this);
}

void TKW508StaticText::focusOutEvent(QFocusEvent* Event) {
    QFrame::focusOutEvent(Event);
    InvalidateAll();
    if (OnExit)
        OnExit(this);
}

void TKW508StaticText::SetNextLabel(TKW508ChainedLabel* Value) {
    if (Value == FNextLabel)
        return;
    // Value is where the deletion stops, so a label further down the old chain can be moved up:
    // with A, B and C chained, setting C frees A and B and keeps C. Setting null frees the whole
    // chain.
    if (FNextLabel)
        DeleteChain(FNextLabel, Value);
    FNextLabel = Value;
    if (Value) {
        Value->FStaticLabelParent = this;
        Value->FPreviousLabel = this;
    }
    UpdateAccessibleName();
    InvalidateAll();
}

void TKW508StaticText::DeleteChain(TKW508ChainedLabel* From, TKW508ChainedLabel* Stop) {
    const bool deleting = std::exchange(FDeletingChain, true);
    bool found = false;
    for (TKW508ChainedLabel* label = FNextLabel; label && !found; label = label->FNextLabel)
        found = label == From;
    if (found) {
        QPointer<QWidget> before = From->FPreviousLabel;
        for (TKW508ChainedLabel* label = From; label && label != Stop;) {
            // The successor is read before the delete, as the link goes with the label.
            TKW508ChainedLabel* next = label->FNextLabel;
            delete label;
            label = next;
        }
        if (Stop)
            Stop->FPreviousLabel = before;
    }
    FDeletingChain = deleting;
}

void TKW508StaticText::NextLabelRemoved(QWidget* Previous, TKW508ChainedLabel* Removed) {
    if (FDeletingChain)
        return;
    // The labels after the removed one are freed too, and this must come before the link to it is
    // cut: DeleteChain looks for its starting label by walking from the head, through Removed.
    if (Removed->FNextLabel)
        DeleteChain(Removed->FNextLabel, nullptr);
    if (Previous == this)
        FNextLabel = nullptr;
    else if (auto* label = qobject_cast<TKW508ChainedLabel*>(Previous))
        label->FNextLabel = nullptr;
    UpdateAccessibleName();
    InvalidateAll();
}

TKW508ChainedLabel::TKW508ChainedLabel(QWidget* Parent) : QLabel(Parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

TKW508ChainedLabel::~TKW508ChainedLabel() {
    // Reported from the destructor's body, while this label's own links can still be followed.
    if (FStaticLabelParent && !FStaticLabelParent->FDeletingChain && FPreviousLabel)
        FStaticLabelParent->NextLabelRemoved(FPreviousLabel, this);
}

void TKW508ChainedLabel::SetNextLabel(TKW508ChainedLabel* Value) {
    if (Value == FNextLabel || !FStaticLabelParent)
        return;
    if (FNextLabel)
        FStaticLabelParent->DeleteChain(FNextLabel, Value);
    FNextLabel = Value;
    if (Value) {
        Value->FStaticLabelParent = FStaticLabelParent;
        Value->FPreviousLabel = this;
    }
    FStaticLabelParent->UpdateAccessibleName();
    update();
}

void TKW508ChainedLabel::SetCaption(const QString& Value) {
    setText(Value);
    // setText called directly would leave the head's accessible name at the old text until its
    // next update.
    if (FStaticLabelParent)
        FStaticLabelParent->UpdateAccessibleName();
}

void TKW508ChainedLabel::paintEvent(QPaintEvent* Event) {
    const bool focused = FStaticLabelParent && FStaticLabelParent->hasFocus();
    const auto edges = ChainFrameEdges(geometry(), RectOf(FPreviousLabel), RectOf(FNextLabel));
    // Focused, the text goes under the dotted frame; otherwise the frame is drawn first.
    if (focused)
        QLabel::paintEvent(Event);
    if (focused)
        DrawEdges(this, FramePen(this, true), edges);
    else if (!testAttribute(Qt::WA_TranslucentBackground))
        DrawEdges(this, FramePen(this, false), edges);
    if (!focused)
        QLabel::paintEvent(Event);
}
