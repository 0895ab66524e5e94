/*
 * Runs each sign-on question as a modal form on the stack and hands back only plain values.
 */
#include "UnilogWindows.h"

#include "KOFLoginForm.h"
#include "UnilogCertSelectForm.h"

TNetworkLogon TUnilogWindows::AskLogonType() {
    TKOFLoginForm form;
    form.raise();
    form.exec();
    TNetworkLogon answer;
    if (form.CloseResult == QStringLiteral("ADLogin"))
        answer = {TLogonChoice::ADLogin, form.UserName, form.Password};
    else if (form.CloseResult == QStringLiteral("PIVLogin"))
        answer.Choice = TLogonChoice::PIVLogin;
    // QString copies on write, so this overwrites the form's string and leaves the answer's
    // password whole.
    form.Password.fill(QChar(0));
    return answer;
}

std::optional<qsizetype> TUnilogWindows::ChooseCertificate(const QList<TUnilogIdentity>& Identities) {
    TUnilogCertSelectForm form(Identities);
    form.raise();
    form.exec();
    return form.Chosen();
}
