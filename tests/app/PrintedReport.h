#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A print dialog answered with a PDF file in a folder of its own, and what was printed there
// read back as text, one entry a page.
class TPrintedReport {
public:
    // Confirmed, or cancelled, with the PDF file set up either way.
    explicit TPrintedReport(bool Confirm = true);
    ~TPrintedReport();

    QString FileName() const { return FDir.filePath(QStringLiteral("report.pdf")); }
    bool Printed() const;
    int Dialogs() const { return FDialogs; }
    // The lines of each page that hold text, without their outer blanks.
    QList<QStringList> Pages() const;
    // The document's title, as the job had it.
    QString JobTitle() const;

private:
    QTemporaryDir FDir;
    int FDialogs = 0;
};
