/*
 * Shows the introductory text with a connection line and a single OK button, which closes the
 * window without any further check. The base class supplies the text area and the menu button, and
 * this class arranges them and applies the stored settings last.
 */
#include "frmSignonMsg.h"

#include "KOFRichEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

TfrmSignonMsg::TfrmSignonMsg(TCalvane& Broker, const QString& ConnectionLine, QWidget* Parent)
    : TSignonForm(Broker, QStringLiteral("System Use Notification"), Parent),
      lblConnection(new QLabel(ConnectionLine, this)) {
    setObjectName(QStringLiteral("frmSignonMsg"));
    lblConnection->setObjectName(QStringLiteral("lblConnection"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The OK button stays in the middle however the window is sized.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(MenuButton());
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TextArea(), 1);
    layout->addWidget(lblConnection);
    layout->addLayout(buttons);
    TextArea()->setMinimumSize(480, 260);
    ApplyStoredSettings();
}

// Moving the caret alone need not scroll the view, hence the second call. Call this once the text
// is loaded, since text added later could move the view or the caret.
void TfrmSignonMsg::ShowTextFromStart() {
    TextArea()->moveCursor(QTextCursor::Start);
    TextArea()->ensureCursorVisible();
    TextArea()->setFocus();
}
