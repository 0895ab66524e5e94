#include "NetFixture.h"

#include "net/QLNet.h"
#include "net/RPCLogStore.h"
#include "net/ServerDates.h"
#include "support/CommaLocale.h"
#include "support/QtPrinters.h"

#include <QRegularExpression>

namespace {

// The server's clock stands at 5 July 2023, 14:30:15, a Wednesday, and runs on from there.
class ServerDates : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        ASSERT_TRUE(Connect());
        ASSERT_EQ(RemoteCallText("XTEST SET CLOCK", {"3230705.143015"}), "1");
    }

    static TDateTime LocalAt(int Day, int Hour, int Minute) {
        return DateTimeValue(QDateTime(QDate(2023, 7, Day), QTime(Hour, Minute), Qt::UTC));
    }
    static QString Minutes(TTBDateTime Value) { return FormatTBDateTime("yyyy-mm-dd hh:nn", Value); }

    // The server calls that Run makes.
    template <class F>
    int CallsOf(F Run) {
        const int before = RPCLogCount();
        Run();
        return RPCLogCount() - before;
    }
};

TEST_F(ServerDates, TheServerResolvesTheDateTexts) {
    struct Case {
        QString text;
        QString flags;
        QString expected; // the reply, or a pattern for the moments that run on
    } const cases[] = {
        {"T", "", "3230705"},
        {"TODAY", "", "3230705"},
        {"T+3", "", "3230708"},
        {"T-1@14:30", "", "3230704.143"},
        {"T+1W", "", "3230712"},
        {"T+1M", "", "3230805"},
        {"T@NOON", "", "3230705.12"},
        {"T@MID", "", "3230705.24"},
        {"T@1405", "", "3230705.1405"},
        {"T@25:00", "", "-1"},
        {"NOW", "", "^3230705\\.1430\\d{1,2}$"},
        {"N", "TSX", "^3230705\\.1430\\d{1,2}$"},
        {"N+2H", "", "^3230705\\.1630\\d{1,2}$"},
        {"N-30'", "", "^3230705\\.1400\\d{1,2}$"},
        {"MAY 1,2023@14:30", "TSX", "3230501.143"},
        {"SEPTEMBER 9,2023@08:05:30", "", "3230909.08053"},
        {"MAY 01, 2023", "", "3230501"},
        {"MAY 1 2023", "", "3230501"},
        {"MAY 1,23", "", "3230501"},
        {"DEC 31,99", "", "2991231"},
        {"MAY 2023", "", "3230500"},     // imprecise: no day
        {"2023", "", "3230000"},         // imprecise: no month either
        {"MAY 2023", "TSX", "-1"},       // X asks for an exact date
        {"MAY 2023@14:30", "", "-1"},    // an imprecise date has no time
        {"3/15/23", "", "3230315"},
        {"3/15", "", "3230315"},
        {"FEB 30,2023", "", "-1"},
        {"FEB 29,2024", "", "3240229"},
        {"3230705.1430", "", "3230705.143"},
        {"HELLO", "", "-1"},
        {"T+", "", "-1"},
        {"MAY 1,1799", "", "-1"},     // its number would have six digits
        {"0141221.1", "", "-1"},
        {"JAN 1,1800", "", "1000101"},
        {"T+55551M", "", "-1"},       // past the last year a number holds
        {"N-99999W", "", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.text + " " + c.flags));
        const TRPCArgs args = c.flags.isEmpty() ? TRPCArgs{c.text} : TRPCArgs{c.text, c.flags};
        const QString reply = RemoteCallText("QLWU DT", args);
        if (c.expected.startsWith('^'))
            EXPECT_TRUE(QRegularExpression(c.expected).match(reply).hasMatch()) << reply.toStdString();
        else
            EXPECT_EQ(reply, c.expected);
    }
}

TEST_F(ServerDates, NowAndTodayComeFromTheOffsetRefreshedHourly) {
    TDateTime local = LocalAt(4, 23, 50); // the workstation is behind the server by more than a day's change
    TServerClockCache clock([&] { return local; });

    // The first use refreshes, and today is the server's today at once.
    EXPECT_EQ(CallsOf([&] { EXPECT_DOUBLE_EQ(clock.DateFromText("T", ""), 3230705); }), 1);
    EXPECT_EQ(CallsOf([&] { EXPECT_EQ(Minutes(clock.DateFromText("now", "")), "2023-07-05 14:30"); }), 0);
    local = LocalAt(4, 23, 59);
    EXPECT_EQ(CallsOf([&] { EXPECT_EQ(Minutes(clock.DateFromText("N", "")), "2023-07-05 14:39"); }), 0);

    // Other expressions are asked once per refresh, by expression and extra argument.
    EXPECT_EQ(CallsOf([&] {
                  EXPECT_DOUBLE_EQ(clock.DateFromText("T+1", ""), 3230706);
                  EXPECT_DOUBLE_EQ(clock.DateFromText("t+1", ""), 3230706);
              }),
              1);
    EXPECT_EQ(CallsOf([&] { EXPECT_DOUBLE_EQ(clock.DateFromText("T+1", "TSX"), 3230706); }), 1);

    // The server's hour changes: the clock is read again and the expressions are forgotten.
    local = LocalAt(5, 0, 40);
    EXPECT_EQ(CallsOf([&] { EXPECT_DOUBLE_EQ(clock.DateFromText("T+1", ""), 3230706); }), 2);

    // The clock seen locally goes back: read again; NOW is then the server's own answer.
    local = LocalAt(5, 0, 35);
    EXPECT_EQ(CallsOf([&] { EXPECT_EQ(Minutes(clock.DateFromText("NOW", "")), "2023-07-05 14:30"); }), 1);

    // Moments relative to now are always the server's.
    EXPECT_EQ(CallsOf([&] {
                  EXPECT_EQ(Minutes(clock.DateFromText("N+1H", "")), "2023-07-05 15:30");
                  EXPECT_EQ(Minutes(clock.DateFromText("N+1H", "")), "2023-07-05 15:30");
              }),
              2);
}

TEST_F(ServerDates, TextThatCannotBeAnExpression) {
    TServerClockCache clock([] { return LocalAt(5, 14, 30); });
    EXPECT_EQ(CallsOf([&] {
                  EXPECT_DOUBLE_EQ(clock.DateFromText(" T", ""), -1);
                  EXPECT_DOUBLE_EQ(clock.DateFromText("T ", ""), -1);
                  EXPECT_DOUBLE_EQ(clock.DateFromText("", ""), -1);
              }),
              0);
    EXPECT_DOUBLE_EQ(clock.DateFromText("NONSENSE", ""), -1); // the server's answer
    SharedBroker()->SetConnected(false);
    EXPECT_DOUBLE_EQ(clock.DateFromText("T", ""), 0);
}

TEST_F(ServerDates, AServerNowThatIsNoDateRaises) {
    TServerClockCache clock([] { return LocalAt(5, 14, 30); });
    Fault("QLWU DT", "EMPTY", 1);
    EXPECT_THROW(clock.DateFromText("T", ""), ETBDateTimeError);
}

TEST_F(ServerDates, ResolveTheSameUnderACommaLocale) {
    CommaLocale comma;
    TServerClockCache clock([] { return LocalAt(5, 9, 0); });
    EXPECT_DOUBLE_EQ(clock.DateFromText("T", ""), 3230705);
    EXPECT_EQ(Minutes(clock.DateFromText("NOW", "")), "2023-07-05 14:30");
    EXPECT_DOUBLE_EQ(clock.DateFromText("T-1@14:30", ""), 3230704.143);
}

TEST_F(ServerDates, TheCallLayersClockFollowsTheServer) {
    const TTBDateTime now = ServerClockNow();
    EXPECT_EQ(FormatTBDateTime("yyyy-mm-dd", now), "2023-07-05");
    EXPECT_DOUBLE_EQ(ServerDateFromText("T", ""), 3230705);
    SharedBroker()->Free();
    EXPECT_DOUBLE_EQ(ServerClockNow(), 0);
}

} // namespace
