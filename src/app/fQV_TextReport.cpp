/*
 * Shows a list of lines in a modal window with a read-only text and an OK button. ShowTextReport
 * creates the form without an owner, gives it the title and the joined lines, waits in ShowModal
 * and then frees the form itself. OK and Esc both end it with mrOk, and nothing is handed back to
 * the caller.
 */
#include "fQV_TextReport.h"

#include "access/FormClassRegistry.h"
#include "controls/uQV_Utils.h"
#include "platform/AlignLayout.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const TFormClassRegistration TextReportClass(QStringLiteral("TfrmTextReport"), QString());

constexpr int FormWidth = 640;
constexpr int FormHeight = 400;
constexpr int ButtonPanelHeight = 40;

QPlainTextEdit* NewReportMemo(QWidget* Parent) {
    auto* memo = new QPlainTextEdit(Parent);
    memo->setObjectName(QStringLiteral("memReport"));
    memo->setReadOnly(true);
    memo->setTabChangesFocus(true);
    // Columns padded with blanks stay aligned only while no line is wrapped; a line too long for
    // the window is scrolled sideways.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return memo;
}

} // namespace

TfrmTextReport::TfrmTextReport(TComponent* AOwner)
    : TfrmBase508Form(AOwner),
      memReport(NewReportMemo(this)),
      pnlBottom(NewPanel("pnlBottom", this)),
      btnOK(NewOKButton(pnlBottom)) {
    SetName(QStringLiteral("frmTextReport"));
    resize(FormWidth, FormHeight);
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    pnlBottom->resize(pnlBottom->width(), ButtonPanelHeight);
    SetAlign(pnlBottom, TAlign::alBottom);
    SetAlign(memReport, TAlign::alClient);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
}

void TfrmTextReport::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    // The base form sees the key first and can change it through the reference, so Esc is tested
    // on what it leaves.
    TfrmBase508Form::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        SetModalResult(mrOk);
        Key = 0;
    }
}

void ShowTextReport(const QStringList& Lines, const QString& Title) {
    TfrmTextReport* report = CreateForm<TfrmTextReport>(nullptr);
    report->setWindowTitle(Title);
    report->memReport->setAccessibleName(Title);
    report->memReport->setPlainText(Lines.join(u'\n'));
    report->ShowModal();
    report->Free();
}
