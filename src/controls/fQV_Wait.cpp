/*
 * Keeps one wait popup in gWaitPopup: ShowWaitPopup makes it when there is none, then sets its
 * font and text, sizes it and lets it paint, and HideWaitPopup frees it. Both do nothing while a
 * screen reader is served, so callers need no test of their own.
 */
#include "fQV_Wait.h"

#include "access/FormClassRegistry.h"
#include "access/KW508AccessibilityRouter.h"
#include "common/FontHelpers.h"
#include "platform/AlignLayout.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>

namespace {

const TFormClassRegistration QV_WaitClass(QStringLiteral("TfrmQV_Wait"), QString());

constexpr int MessageMargin = 8;
constexpr int TitleHeight = 25;
const QColor Cream(255, 251, 240);

// Becomes null by itself when an owner frees the popup, so the next call makes a new one instead
// of using a dead pointer.
QPointer<TfrmQV_Wait> gWaitPopup;

QLabel* NewLabel(const char* Name, const QString& Caption, QWidget* Parent) {
    auto* label = new QLabel(Caption, Parent);
    label->setObjectName(QString::fromLatin1(Name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QFrame* NewCanvas(QWidget* Parent) {
    auto* canvas = new QFrame(Parent);
    canvas->setObjectName(QStringLiteral("pnlCanvas"));
    canvas->setFrameStyle(QFrame::Box | QFrame::Plain);
    return canvas;
}

} // namespace

TfrmQV_Wait::TfrmQV_Wait(TComponent* AOwner)
    : TfrmBase508Form(AOwner),
      pnlCanvas(NewCanvas(this)),
      pnlWait(NewLabel("pnlWait", QStringLiteral("Please wait"), pnlCanvas)),
      lblMessage(NewLabel("lblMessage", QString(), pnlCanvas)) {
    SetName(QStringLiteral("frmQV_Wait"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QPalette cream = palette();
    cream.setColor(QPalette::Window, Cream);
    setPalette(cream);
    setAutoFillBackground(true);
    SetAlign(pnlCanvas, TAlign::alClient);
    pnlWait->resize(pnlWait->width(), TitleHeight);
    SetAlign(pnlWait, TAlign::alTop);
    lblMessage->setContentsMargins(MessageMargin, MessageMargin, MessageMargin, MessageMargin);
    SetAlign(lblMessage, TAlign::alClient);
}

void ShowWaitPopup(const QString& Msg, TComponent* AOwner) {
    if (ScreenReaderFrameworkActive())
        return;
    if (!gWaitPopup)
        gWaitPopup = CreateForm<TfrmQV_Wait>(AOwner);
    TfrmQV_Wait& popup = *gWaitPopup;
    popup.setFont(MainFont());
    popup.lblMessage->setText(Msg);
    const QFontMetrics metrics(popup.lblMessage->font());
    const QMargins margins = popup.lblMessage->contentsMargins();
    // A message 100 wide and 15 high, with margins of 8 and a title of 25, gives 2 * 100 + 16 =
    // 216 by 15 + 16 + 25 = 56. The font must be set before the text is measured.
    popup.resize(2 * metrics.horizontalAdvance(Msg) + margins.left() + margins.right(),
                 metrics.height() + margins.top() + margins.bottom() + popup.pnlWait->height());
    popup.show();
    QCoreApplication::processEvents();
}

void HideWaitPopup() {
    if (ScreenReaderFrameworkActive() || !gWaitPopup)
        return;
    TfrmQV_Wait* popup = gWaitPopup;
    // Cleared before hiding, so WaitPopup answers none while the popup goes away.
    gWaitPopup.clear();
    popup->hide();
    popup->Free();
}

TfrmQV_Wait* WaitPopup() {
    return gWaitPopup;
}
