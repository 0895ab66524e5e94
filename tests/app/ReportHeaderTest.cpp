// A report printed with the work copy header, the patient's line read from halvod.
#include "PrintedReport.h"

#include "app/uReports.h"

#include "data/ClinicalSession.h"
#include "data/uCore.h"
#include "platform/StringList.h"

namespace {

class ReportHeaderTest : public ClinicalSession {};

QStringList ReportLines(int First, int Count) {
    QStringList lines;
    for (int i = First; i < First + Count; ++i)
        lines += QStringLiteral("Line %1").arg(i, 2, 10, QLatin1Char('0'));
    return lines;
}

} // namespace

// The header's rows come off each page, and it heads every page, its title without the mark.
TEST_F(ReportHeaderTest, TheWorkCopyHeaderHeadsEveryPageAndTakesItsRows) {
    TPatient delta;
    delta.SetDFN("100005");
    Patient = &delta;
    Encounter->SetLocation(2201);
    TStringList header;
    WorkCopyHeader(header, "Group Therapy");
    QStringList headerText;
    for (const QString& line : header.ToQStringList())
        if (!line.trimmed().isEmpty())
            headerText += line.simplified();
    ASSERT_EQ(header.Count(), 8);
    ASSERT_EQ(headerText.size(), 4);
    headerText.last() = headerText.last().left(headerText.last().indexOf("Printed:")).trimmed();

    const TPrintedReport printed;
    PrintReport(ReportLines(1, 61), "Group Therapy;1", true, ReportEndText);
    // Blanks within a line come back from the PDF as the layout guesses them.
    QList<QStringList> pages;
    for (const QStringList& page : printed.Pages()) {
        QStringList lines;
        for (const QString& line : page)
            lines += line.simplified();
        pages += lines;
    }
    ASSERT_EQ(pages.size(), 2);
    for (const QStringList& page : pages) {
        ASSERT_GT(page.size(), 4);
        EXPECT_EQ(page.mid(0, 3), headerText.mid(0, 3));
        EXPECT_TRUE(page[3].startsWith(headerText[3])) << page[3].toStdString();
    }
    const QStringList first = ReportLines(1, 52) + QStringList{EndOfPageLine(), "Page 1"};
    const QStringList second = ReportLines(53, 9) + QStringList{EndOfPageLine(), "End of report"};
    EXPECT_EQ(pages[0].mid(4), first);
    EXPECT_EQ(pages[1].mid(4), second);
    EXPECT_EQ(printed.JobTitle(), "Group Therapy");
}
