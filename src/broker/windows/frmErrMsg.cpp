/*
 * Shows error text in two ways: a dialog with a scrolling read-only memo, filled through
 * SetMessage, and a plain message box. CALVShowException turns a caught exception into text and
 * uses the message box, not the memo.
 */
#include "frmErrMsg.h"

#include "platform/Exception.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmErrMsg::TfrmErrMsg(QWidget* Parent) : QDialog(Parent), mmoErrorMessage(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("frmErrMsg"));
    mmoErrorMessage->setObjectName(QStringLiteral("mmoErrorMessage"));
    setWindowTitle(QStringLiteral("Error Encountered"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    mmoErrorMessage->setReadOnly(true);
    mmoErrorMessage->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mmoErrorMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mmoErrorMessage);
    layout->addWidget(buttons);
    // Without this the memo could take the focus and keep the keys meant for closing the window.
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

void TfrmErrMsg::SetMessage(const QString& Text) {
    mmoErrorMessage->setPlainText(Text);
}

// Rethrowing is how the stored exception's type is recovered. E must hold an exception, since
// rethrowing a null pointer is undefined. The final handler covers thrown values that carry no
// text.
void TfrmErrMsg::CALVShowException(QObject*, std::exception_ptr E) {
    try {
        std::rethrow_exception(E);
    } catch (const Exception& e) {
        ShowSignonErrorBox(e.Message());
    } catch (const std::exception& e) {
        ShowSignonErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowSignonErrorBox(QStringLiteral("Unknown error."));
    }
}

void ShowSignonErrorBox(const QString& Text) {
    QMessageBox box(QMessageBox::Critical, QString(), Text, QMessageBox::Ok);
    // The box has no parent window to stay above, so the flag keeps it in front.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}
