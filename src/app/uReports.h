#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;

// Reports print in pages of at most ReportPageRows rows (less the header's), each closed by the
// end-of-page line and, but the last, by its page line and the page-break marker.
constexpr int ReportPageRows = 60;
// The width of the editor the pages are laid out in, at the measuring font (Courier New 8).
constexpr int ReportEditorWidth = 600;
inline const QString ReportPageBreak = QStringLiteral("**PAGE BREAK**");
inline const QString ReportEndText = QStringLiteral("End of report");
QString EndOfPageLine();

// The width of a line of text in pixels.
using TTextWidthMeasure = std::function<int(const QString& Line)>;
// The measure of the layout editor's font, on an off-screen bitmap, so that it does not depend
// on the screen the program runs on.
TTextWidthMeasure ReportEditorMeasure();

// The rows a line takes beyond its first when the editor wraps it.
int ExtraWrappedRows(int LineWidth, int EditorWidth);

// Lines laid out in pages as they are printed: each page holds ReportPageRows less HeaderRows,
// less the rows its wrapped lines take beyond their first; EndText closes the last page.
QStringList PaginateReport(const QStringList& Lines, int HeaderRows, const QString& EndText,
                           const TTextWidthMeasure& TextWidth, int EditorWidth = ReportEditorWidth);

// A title whose second ';'-piece is "1" is printed as its first piece alone.
QString PrintedReportTitle(const QString& Title);

// Prints the laid-out lines on Printer, a new page at each Marker line, each page headed by
// Header; empty and Marker lines at either end are dropped, and fewer than two lines print
// nothing. A failure shows "Printing error" with its message.
void PrintReportLines(QPrinter& Printer, const QStringList& Lines, const QString& Marker, const QString& JobTitle,
                      const QStringList& Header);
// The same headed, with PrintHeader, by the work copy header for the printed title.
void PrintPages(QPrinter& Printer, const QStringList& Lines, const QString& Marker, const QString& Title,
                bool PrintHeader);

// The print path of the report box: the print dialog, then, when confirmed, the report laid out
// in pages and printed.
void PrintReport(const QStringList& Lines, const QString& Title, bool PrintHeader, const QString& EndText);
