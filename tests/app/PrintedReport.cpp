/*
 * Answers the print dialog by pointing the printer at a PDF file, then reads that file back with
 * the Poppler tools pdftotext and pdfinfo. The constructor installs the answer for the whole
 * program and the destructor takes it away.
 */
#include "PrintedReport.h"

#include "platform/PrintDialog.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace {

QString Poppler(const QString& Program, const QStringList& Arguments) {
    QProcess tool;
    tool.start(Program, Arguments);
    // Waits without a time limit. A tool that cannot be started leaves the output empty, which
    // reads as no pages or no title.
    tool.waitForFinished(-1);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

} // namespace

TPrintedReport::TPrintedReport(bool Confirm) {
    SetPrintDialogPresenter([this, Confirm](QPrinter& Printer) {
        ++FDialogs;
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(FileName());
        return Confirm;
    });
}

TPrintedReport::~TPrintedReport() {
    // The installed function holds this object's address, so it must not outlive it.
    SetPrintDialogPresenter({});
}

bool TPrintedReport::Printed() const {
    return QFile::exists(FileName());
}

QList<QStringList> TPrintedReport::Pages() const {
    QStringList pages = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), FileName(), QStringLiteral("-")})
                            .split(u'\f');
    // pdftotext ends a page with a form feed, so two pages split into three pieces, the last one
    // empty.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    QList<QStringList> result;
    for (const QString& page : pages) {
        QStringList lines;
        for (const QString& line : page.split(u'\n'))
            if (!line.trimmed().isEmpty())
                lines += line.trimmed();
        // Adds the lines as one entry, so a blank page in the middle still counts as a page.
        result += lines;
    }
    return result;
}

QString TPrintedReport::JobTitle() const {
    static const QRegularExpression title(QStringLiteral("^Title:\\s*(.*)$"), QRegularExpression::MultilineOption);
    return title.match(Poppler(QStringLiteral("pdfinfo"), {FileName()})).captured(1).trimmed();
}
