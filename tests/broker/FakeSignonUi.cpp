/*
 * Plays the user during a sign-on. The object registers itself as the sign-on windows when built
 * and unregisters when destroyed, so it must outlive the sign-on. Typed codes go through the real
 * validation, and each window shown is noted in Seen in order.
 */
#include "FakeSignonUi.h"

#include "broker/Calvane.h"
#include "broker/Signon.h"
#include "broker/SignonCalls.h"

FakeSignonUi::FakeSignonUi() {
    SetSignonUi(this);
}

FakeSignonUi::~FakeSignonUi() {
    SetSignonUi(nullptr);
}

bool FakeSignonUi::SignonWindow(TCalvane& Broker, const TSignonSetup& setup) {
    Seen += "window";
    Setup = setup;
    while (!Typed.isEmpty()) {
        const QStringList codes = Typed.takeFirst();
        // A refused pair that may be tried again moves on to the next one; a missing code counts
        // as empty.
        switch (ValidateSignonCodes(Broker, *this, codes.value(0), codes.value(1), false)) {
        case TSignonValidation::Succeeded:
            return true;
        case TSignonValidation::Failed:
            return false;
        case TSignonValidation::TryAgain:
            break;
        }
    }
    // Running out of pairs is the user pressing Cancel.
    CancelSignon(Broker);
    return false;
}

void FakeSignonUi::SystemUseNotification(TCalvane&, const QString& ConnectionLine) {
    Seen += "notification";
    NotificationLine = ConnectionLine;
}

std::optional<QString> FakeSignonUi::ChooseDivision(const QStringList& Divisions) {
    Seen += "division";
    switch (DivisionPick) {
    case Pick::TheDefault:
        // The fourth ^ piece is "1" on the default division; without one the first line is taken.
        for (const QString& line : Divisions)
            if (line.section(u'^', 3, 3) == "1")
                return line;
        return Divisions.value(0);
    case Pick::Nothing:
        return std::nullopt;
    case Pick::AForeignDivision:
        return QString("999^NOWHERE^999^0");
    }
    return std::nullopt;
}

bool FakeSignonUi::ChangeVerifyCode(TCalvane& Broker, const QString& OldVerifyCode) {
    Seen += "change";
    // The first reply line is "0" when the server accepted the new code.
    return ReplyLine(ChangeVerifyCodeOnServer(Broker, OldVerifyCode, NewVerifyCode, NewVerifyCode), 0) == "0";
}
