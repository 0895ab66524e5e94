/*
 * Prints text reports. PrintReport asks for a printer, has PaginateReport turn the lines into one
 * flat list with page-break markers in it, and hands that list to PrintPages, which settles the
 * title and header for PrintReportLines. There TReportPainter draws the list line by line and
 * begins a new sheet at each marker. The header is not part of the list: the layout only leaves
 * room for its rows, and the painter draws it on each page.
 */
#include "uReports.h"

#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "data/uCore.h"
#include "platform/Exception.h"
#include "platform/PrintDialog.h"
#include "platform/StringList.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>

namespace {

const QString ReportFontFamily = QStringLiteral("Courier New");
constexpr int MeasureFontSize = 8;
constexpr int PrintFontSize = 10;
constexpr int TopRows = 5;

bool IsBlankOrMarker(const QString& Line, const QString& Marker) {
    return Line.isEmpty() || Line == Marker;
}

// A marker left at either end would print a page with nothing but the header on it. Only truly
// empty lines go; a line of one space stays.
QStringList TrimmedReport(QStringList Lines, const QString& Marker) {
    while (!Lines.isEmpty() && IsBlankOrMarker(Lines.last(), Marker))
        Lines.removeLast();
    while (!Lines.isEmpty() && IsBlankOrMarker(Lines.first(), Marker))
        Lines.removeFirst();
    return Lines;
}

QStringList WorkCopyHeaderFor(const QString& Title) {
    TStringList header;
    WorkCopyHeader(header, Title);
    return header.ToQStringList();
}

// Paints the lines from the top of the page on; the row moves on as it goes.
class TReportPainter {
public:
    // The metrics are read after begin(), when they follow the printer's resolution. Header is
    // kept by reference, so it must outlive the painter.
    TReportPainter(QPrinter& Printer, const QStringList& Header) : FPrinter(Printer), FHeader(Header) {
        QFont font(ReportFontFamily, PrintFontSize);
        font.setStyleHint(QFont::TypeWriter);
        if (!FPainter.begin(&FPrinter))
            throw Exception(QStringLiteral("The printer cannot print the report."));
        FPainter.setFont(font);
        FPainter.setPen(Qt::black);
        const QFontMetrics metrics = FPainter.fontMetrics();
        // The left margin is seven and a half characters wide: ten '=' of 80 units together give
        // 60.
        FLeft = metrics.horizontalAdvance(QString(10, u'=')) * 3 / 4;
        FLineHeight = metrics.height();
        FAscent = metrics.ascent();
        StartPage();
    }

    void NewPage() {
        if (!FPrinter.newPage())
            throw Exception(QStringLiteral("The printer cannot start a new page."));
        StartPage();
    }

    void Line(const QString& Text) {
        // drawText wants the baseline, while FRow is the top of the row, hence the ascent.
        FPainter.drawText(FLeft, FRow + FAscent, Text);
        FRow += FLineHeight;
    }

    void End() {
        // Ended explicitly, since the destructor of QPainter could not report a failure.
        if (!FPainter.end())
            throw Exception(QStringLiteral("The printer cannot finish the report."));
    }

private:
    void StartPage() {
        FRow = TopRows * FLineHeight;
        for (const QString& line : FHeader)
            Line(line);
    }

    QPrinter& FPrinter;
    const QStringList& FHeader;
    QPainter FPainter;
    int FLeft = 0;
    int FLineHeight = 0;
    int FAscent = 0;
    int FRow = 0;
};

} // namespace

QString EndOfPageLine() {
    return QString(74, u'-');
}

TTextWidthMeasure ReportEditorMeasure() {
    QFont font(ReportFontFamily, MeasureFontSize);
    font.setStyleHint(QFont::TypeWriter);
    // A bitmap keeps the measure at its own resolution, whatever the screen's.
    static const QImage bitmap(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(font, &bitmap);
    // The metrics are captured by value, so the measure stays usable after this function returns.
    return [metrics](const QString& Line) { return metrics.horizontalAdvance(Line); };
}

int ExtraWrappedRows(int LineWidth, int EditorWidth) {
    if (EditorWidth <= 0 || LineWidth <= EditorWidth)
        return 0;
    // Rounds up to whole rows, less the first: with an editor of 600, a line of 601 gives 1200 /
    // 600 - 1 = 1 and one of 1300 gives 1899 / 600 - 1 = 2.
    return (LineWidth + EditorWidth - 1) / EditorWidth - 1;
}

QStringList PaginateReport(const QStringList& Lines, int HeaderRows, const QString& EndText,
                           const TTextWidthMeasure& TextWidth, int EditorWidth) {
    QStringList pages;
    int page = 0;
    qsizetype next = 0;
    for (;;) {
        int limit = ReportPageRows - HeaderRows;
        int onPage = 0;
        // A page always takes one line, so that an enormous one cannot stop the report.
        while (next < Lines.size()) {
            const QString& line = Lines[next++];
            pages += line;
            ++onPage;
            // The limit counts lines, so each extra row lowers it: with no header, one line
            // wrapped to three rows leaves room for 58 lines, which fill 60 rows.
            limit -= ExtraWrappedRows(TextWidth(line), EditorWidth);
            if (onPage >= limit)
                break;
        }
        pages += {QStringLiteral(" "), QStringLiteral(" "), EndOfPageLine()};
        // Tested before the page line is added, so lines that just fill a page do not start an
        // empty one. An empty report still gives one closed page.
        if (next >= Lines.size())
            break;
        ++page;
        pages += {QStringLiteral("Page ") + QString::number(page), ReportPageBreak};
    }
    pages += EndText;
    return pages;
}

QString PrintedReportTitle(const QString& Title) {
    return Piece(Title, u';', 2) == QStringLiteral("1") ? Piece(Title, u';', 1) : Title;
}

void PrintReportLines(QPrinter& Printer, const QStringList& Lines, const QString& Marker, const QString& JobTitle,
                      const QStringList& Header) {
    const QStringList report = TrimmedReport(Lines, Marker);
    if (report.size() < 2)
        return;
    try {
        Printer.setDocName(JobTitle);
        // Built inside the try, so that a printer that cannot start also ends in the message box.
        TReportPainter painter(Printer, Header);
        for (const QString& line : report) {
            if (line == Marker)
                painter.NewPage();
            else
                painter.Line(line);
        }
        painter.End();
    } catch (const Exception& E) {
        ShowMessageBox(E.Message(), QStringLiteral("Printing error"), MB_OK);
    }
}

void PrintPages(QPrinter& Printer, const QStringList& Lines, const QString& Marker, const QString& Title,
                bool PrintHeader) {
    const QString title = PrintedReportTitle(Title);
    PrintReportLines(Printer, Lines, Marker, title, PrintHeader ? WorkCopyHeaderFor(title) : QStringList());
}

void PrintReport(const QStringList& Lines, const QString& Title, bool PrintHeader, const QString& EndText) {
    QPrinter printer;
    if (!ExecutePrintDialog(printer, nullptr))
        return;
    const qsizetype headerRows = PrintHeader ? WorkCopyHeaderFor(Title).size() : 0;
    const QStringList pages =
        PaginateReport(Lines, static_cast<int>(headerRows), EndText, ReportEditorMeasure());
    PrintPages(printer, pages, ReportPageBreak, Title, PrintHeader);
}
