#pragma once

#include "net/NetFixture.h"

#include "controls/DateHelpers.h"
#include "net/QLNet.h"
#include "net/ServerDates.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// halvod's clock stands at 5 July 2023, 14:30:15 and the call layer reads it afresh.
class ServerDateFixture : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        ASSERT_TRUE(Connect());
        ASSERT_EQ(RemoteCallText("XTEST SET CLOCK", {"3230705.143015"}), "1");
        ResetServerClockCache();
    }
};

inline TDateTime At(int Year, int Month, int Day, int Hour = 0, int Minute = 0) {
    return DateTimeValue(QDateTime(QDate(Year, Month, Day), QTime(Hour, Minute), Qt::UTC));
}

// The server side answers as connected with its clock at ServerNow and reads no text; the
// workstation's clock stands at WorkstationNow. Both sides are put back afterwards.
class FakeDateSides {
public:
    explicit FakeDateSides(TDateTime ServerNow, TDateTime WorkstationNow)
        : FServer(SetServerDateSide({[] { return true; }, [](const QString&) { return -1.0; },
                                     [ServerNow] { return DateTimeToTBDateTime(ServerNow); }})),
          FClock(SetWorkstationClock([WorkstationNow] { return WorkstationNow; })) {}
    ~FakeDateSides() {
        SetServerDateSide(FServer);
        SetWorkstationClock(FClock);
    }
    FakeDateSides(const FakeDateSides&) = delete;
    FakeDateSides& operator=(const FakeDateSides&) = delete;

private:
    TServerDateSide FServer;
    std::function<TDateTime()> FClock;
};

// Answers the next modal window of class TWindow with Act once it is shown. A window Act
// leaves open is rejected and reported, so a failing test ends instead of waiting.
template <class TWindow>
void AnswerNextModal(std::function<void(TWindow& Window)> Act) {
    QTimer::singleShot(0, [Act] {
        auto* window = dynamic_cast<TWindow*>(QApplication::activeModalWidget());
        if (!window) {
            AnswerNextModal<TWindow>(Act);
            return;
        }
        Act(*window);
        if (window->isVisible()) {
            ADD_FAILURE() << "the modal window is still open";
            window->reject();
        }
    });
}
