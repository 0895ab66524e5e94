/*
 * Signs a broker on to its server by trying several ways in turn: given codes or a context token
 * without a window, then a token from an installed source, and finally the sign-on window. The
 * calls go through the broker itself, so its parameters, procedure and flags are saved before the
 * attempt and put back afterwards, also when it throws. The broker's KernelLogIn flag and the
 * login's mode steer the path and change as attempts fail. A successful sign-on is completed with
 * user and server information, and a failed one ends in a broker error. The windows and the token
 * source are installed from outside.
 */
#include "Signon.h"

#include "BrokerError.h"
#include "Calvane.h"
#include "ContextManager.h"
#include "SignonCalls.h"
#include "SignonContext.h"
#include "SignonUi.h"
#include "UnilogSignon.h"
#include "broker/wire/KOFCipher.h"

#include <QScopeGuard>

#include <unistd.h>

namespace {

const QString kCancelled = QStringLiteral("User Cancelled Login Process");
const QString kFailedDivision = QStringLiteral("Failed to select Division");
const QString kInvalidDivision = QStringLiteral("Invalid Division");
const QString kCodeDelim = QStringLiteral(";");

ISignonUi*& InstalledUi() {
    static ISignonUi* ui = nullptr;
    return ui;
}

IUnilogSignon*& InstalledUnilog() {
    static IUnilogSignon* signon = nullptr;
    return signon;
}

// The server answers a user number, or "0" when it refuses.
bool IsUserNumber(const QString& Line) {
    // Compares text, not numbers: "12" passes, while "0", an empty line and "-1" fail, since the
    // minus sign sorts before the digit 0.
    return Line > QStringLiteral("0");
}

int DivisionCount(const QStringList& Reply) {
    // The first line of the reply tells how many division lines follow. An empty or non-numeric
    // line counts as 0, which callers treat as nothing to choose.
    return ReplyLine(Reply, 0).toInt();
}

// One sign-on of one broker, in the order the paths are tried.
class TSignon {
public:
    explicit TSignon(TCalvane& Broker) : B(Broker), L(Broker.LogIn()) {}

    bool Run();

private:
    bool SilentSignon();
    bool ValidateSilently();
    bool SilentDivision();
    bool ChooseDivisionSilently();
    bool ChooseDivisionAfterSignon();
    bool TokenSignon(bool& TokenObtained);
    bool WindowSignon();
    void Complete();
    void ReadAccount(const QStringList& Setup);
    QString WindowIdentification() const;

    TCalvane& B;
    // The broker's own login record, so results and error texts written here are visible to the
    // broker's callers.
    THalvoLogin& L;
};

bool TSignon::Run() {
    // Both settings are changed for the sign-on's own calls; SignOn puts the caller's values back.
    B.SetClearParameters(true);
    B.SetClearResults(true);
    if (!B.AccessVerifyCodes.isEmpty()) {
        L.AccessCode = BrokerPiece(B.AccessVerifyCodes, kCodeDelim, 1);
        L.VerifyCode = BrokerPiece(B.AccessVerifyCodes, kCodeDelim, 2);
        L.Mode = TLoginMode::lmAVCodes;
        B.SetKernelLogIn(false);
    }
    // Given codes have already turned KernelLogIn off, so they take precedence over a context
    // token.
    if (B.KernelLogIn() && B.Contextor) {
        ContextToken() = GetCCOWtoken(B, *B.Contextor);
        if (!ContextToken().isEmpty()) {
            L.LogInHandle = ContextToken();
            L.Mode = TLoginMode::lmAppHandle;
            B.SetKernelLogIn(false);
        }
    }
    if (!B.KernelLogIn()) {
        if (SilentSignon()) {
            Complete();
            return true;
        }
        // The silent attempt failed, so the broker is set back for the interactive paths and
        // leaves the shared context.
        B.SetKernelLogIn(true);
        L.Mode = TLoginMode::lmUnilog;
        B.Contextor = nullptr;
    }
    // Tells a token that was obtained but refused from no token at all; just the former can lead
    // to binding after the window sign-on.
    bool tokenObtained = false;
    if (B.KernelLogIn() && B.SecurityPhrase.isEmpty() && TokenSignon(tokenObtained))
        return true;
    // TokenSignon turns the flag off when the token was accepted but no division was set. The
    // sign-on then ends here instead of opening the window.
    if (!B.KernelLogIn())
        return false;
    const bool signedOn = WindowSignon();
    // Only a user who has just proved who they are may have the refused token's identity bound.
    if (signedOn && tokenObtained && !L.IsProductionAccount && !B.UnilogSECID.isEmpty())
        UnilogSignon()->BindIdentity(B);
    return signedOn;
}

void TSignon::ReadAccount(const QStringList& Setup) {
    // Reset first, so a reply with fewer than eight lines leaves a non-production account without
    // a domain name, not the values of an earlier sign-on.
    L.IsProductionAccount = false;
    L.DomainName.clear();
    if (Setup.size() > 7) {
        L.DomainName = Setup[6];
        L.IsProductionAccount = Setup[7] == QStringLiteral("1");
    }
}

// Whatever fails inside counts as the outcome reached so far.
bool TSignon::SilentSignon() {
    bool succeeded = false;
    try {
        const QStringList setup = SignonSetup(B, QString());
        ReadAccount(setup);
        // A "1" in the sixth line means the server has signed the user on during setup, so neither
        // validation nor a division choice follows. WindowSignon reads the same line.
        if (setup.size() > 5 && setup[5] == QStringLiteral("1"))
            return true;
        succeeded = ValidateSilently();
        // A token sign-on is left out because TokenSignon asks for the division itself, after
        // Complete.
        if (succeeded && !B.Contextor && L.Mode != TLoginMode::lmUnilog)
            succeeded = SilentDivision();
    } catch (const Exception&) {
    }
    return succeeded;
}

bool TSignon::ValidateSilently() {
    QStringList reply;
    bool valid = false;
    switch (L.Mode) {
    case TLoginMode::lmUnilog:
        reply = EssoValidate(B, L.LogInHandle);
        valid = IsUserNumber(ReplyLine(reply, 0));
        break;
    case TLoginMode::lmAVCodes:
        reply = AVCode(B, Encrypt(L.AccessCode + kCodeDelim + L.VerifyCode));
        valid = IsUserNumber(ReplyLine(reply, 0));
        break;
    case TLoginMode::lmAppHandle:
        reply = AVCode(B, L.LogInHandle);
        // The first character must be a digit from 1 to 9. The test for an empty line comes first
        // because front() needs at least one character.
        valid = !ReplyLine(reply, 0).isEmpty() && QStringLiteral("123456789").contains(ReplyLine(reply, 0).front());
        break;
    }
    const QString line0 = ReplyLine(reply, 0);
    if (valid) {
        L.DUZ = line0;
        // A handle sign-on does not ask for a division; SilentDivision then takes the one already
        // in the login record.
        L.PromptDivision = L.Mode != TLoginMode::lmAppHandle;
        return true;
    }
    // The order decides the message: an expired verify code comes first, then the server's own
    // text from the fourth line, and a plain "0" gets a fixed text that depends on the mode.
    if (ReplyLine(reply, 2) == QStringLiteral("1"))
        L.ErrorText = QStringLiteral("Expired Verify Code");
    else if (line0 != QStringLiteral("0"))
        L.ErrorText = ReplyLine(reply, 3);
    else if (L.Mode == TLoginMode::lmUnilog)
        L.ErrorText = QStringLiteral("Invalid 2-Factor Authentication");
    else
        L.ErrorText = QStringLiteral("Invalid Access/Verify Codes");
    return false;
}

bool TSignon::SilentDivision() {
    const QStringList reply = DivisionGet(B);
    L.MultiDivision = DivisionCount(reply) > 0;
    // Without divisions there is nothing to set, and the sign-on stands.
    if (!L.MultiDivision)
        return true;
    L.DivList().Assign(reply);
    if (L.PromptDivision)
        return ChooseDivisionSilently();
    if (L.Division.isEmpty()) {
        L.ErrorText = QStringLiteral("No Division Selected");
        return false;
    }
    if (DivisionSet(B, L.Division))
        return true;
    L.ErrorText = kInvalidDivision;
    return false;
}

bool TSignon::ChooseDivisionSilently() {
    // SilentDivision has normally filled the list; the server is asked again just when it is
    // empty.
    if (L.DivList().Count() == 0)
        L.DivList().Assign(DivisionGet(B));
    const QStringList list = L.DivList().ToQStringList();
    const int count = DivisionCount(list);
    if (count <= 0)
        return true;
    // The count line is left out: a list of "2", "A", "B" offers A and B.
    const std::optional<QString> chosen = SignonUi().ChooseDivision(list.mid(1, count));
    // A division the server refuses is no choice either.
    if (!chosen || !DivisionSet(B, *chosen)) {
        L.ErrorText = kInvalidDivision;
        return false;
    }
    B.User().Division = *chosen;
    return true;
}

// A division the server refuses fails the choice: the user must not go on in a division the
// server does not have for the session.
bool TSignon::ChooseDivisionAfterSignon() {
    const QStringList reply = DivisionGet(B);
    const int count = DivisionCount(reply);
    if (count <= 0) {
        // With no division to choose, the user's division is read from the user information. A
        // broker error there is shown, but the sign-on still counts as successful.
        try {
            B.User().Division = ReplyLine(GetUserInfo(B), 3);
        } catch (const EBrokerError&) {
            SignonUi().ErrorBox(QStringLiteral("Unable to set division"));
        }
        return true;
    }
    const std::optional<QString> chosen = SignonUi().ChooseDivision(reply.mid(1, count));
    if (!chosen || !DivisionSet(B, BrokerPiece(*chosen, KOFDelim, 3)))
        return false;
    B.User().Division = *chosen;
    return true;
}

bool TSignon::TokenSignon(bool& TokenObtained) {
    IUnilogSignon* source = UnilogSignon();
    if (!source)
        return false;
    const TUnilogValues values = source->Acquire(B.ShowCertDialog);
    B.UnilogToken = values.Token;
    B.UnilogSECID = values.SECID;
    B.UnilogADUPN = values.ADUPN;
    B.UnilogLogonName = values.LogonName;
    if (values.Token.isEmpty())
        return false;
    // Set before validation, so Run learns of the token even when the server refuses it. The SECID
    // stays on the broker for the binding, while the token itself is cleared below.
    TokenObtained = true;
    L.LogInHandle = values.Token;
    L.Mode = TLoginMode::lmUnilog;
    B.SetKernelLogIn(false);
    const bool validated = SilentSignon();
    L.LogInHandle.clear(); // a bearer assertion: kept no longer than its one use
    B.UnilogToken.clear();
    if (!validated) {
        // Prepares the broker for the window, which Run opens next when this returns false with
        // KernelLogIn on.
        B.SetKernelLogIn(true);
        L.Mode = TLoginMode::lmAVCodes;
        B.Contextor = nullptr;
        return false;
    }
    Complete();
    // Needs the logon name stored above and the domain name that SilentSignon read from the setup
    // reply.
    SignonUi().SystemUseNotification(B, ConnectionLine(B));
    if (ChooseDivisionAfterSignon())
        return true;
    L.ErrorText = kFailedDivision;
    // With the flag off, Run does not go on to the window.
    B.SetKernelLogIn(false);
    return false;
}

QString TSignon::WindowIdentification() const {
    // The "-35^" prefix stays outside the encryption; just the phrase is encrypted. Without a
    // phrase the workstation user's number identifies the caller.
    if (!B.SecurityPhrase.isEmpty())
        return QStringLiteral("-35^") + Encrypt(B.SecurityPhrase);
    return Encrypt(WorkstationUserId());
}

bool TSignon::WindowSignon() {
    ContextToken().clear();
    ISignonUi& ui = SignonUi();
    ui.ReplaceExceptionHandler();
    // Restores the handler on every way out, exceptions included, and covers the division choice
    // as well as the window.
    auto restoreHandler = qScopeGuard([&] { ui.RestoreExceptionHandler(); });
    const QStringList setup = SignonSetup(B, WindowIdentification());
    ReadAccount(setup);
    // The size is tested before the sixth line is read. A broker error text also sends the user to
    // the window, even if that line says "1".
    bool signedOn = setup.size() >= 6 && setup[5] == QStringLiteral("1") && B.CALVError().isEmpty();
    if (!signedOn) {
        const TSignonSetup labels{ReplyLine(setup, 0), ReplyLine(setup, 1), ReplyLine(setup, 2),
                                  QString::number(B.ListenerPort())};
        signedOn = ui.SignonWindow(B, labels);
    }
    if (!signedOn)
        return false;
    // Comes before the division choice because it fills in the user's division from the server;
    // the choice then replaces that value.
    Complete();
    if (ChooseDivisionAfterSignon())
        return true;
    L.ErrorText = kFailedDivision;
    return false;
}

// Fetches user and broker information in two separate attempts, so a broker error in the first
// does not skip the server's time-out. Neither broker error undoes the sign-on, and an empty user
// reply leaves the user record as it was.
void TSignon::Complete() {
    try {
        const QStringList info = GetUserInfo(B);
        if (!info.isEmpty()) {
            THalvoUser& user = B.User();
            user.DUZ = ReplyLine(info, 0);
            user.Name = ReplyLine(info, 1);
            user.StandardName = ReplyLine(info, 2);
            user.Division = ReplyLine(info, 3);
            user.Title = ReplyLine(info, 4);
            user.ServiceSection = ReplyLine(info, 5);
            user.Language = ReplyLine(info, 6);
            user.DTime = ReplyLine(info, 7);
            user.Zpid = ReplyLine(info, 8);
        }
    } catch (const EBrokerError&) {
        // The user information only adds to a sign-on that has already succeeded.
    }
    try {
        bool isNumber = false;
        const int seconds = ReplyLine(GetBrokerInfo(B), 0).trimmed().toInt(&isNumber);
        // A time-out that is not a number is no time-out: the keep-alive keeps its interval.
        if (isNumber)
            B.SetServerTimeOut(seconds);
    } catch (const EBrokerError& e) {
        SignonUi().InformationBox(QStringLiteral("A problem was encountered getting Broker information.  ") +
                                  e.Message());
    }
}

} // namespace

void SetSignonUi(ISignonUi* Ui) {
    InstalledUi() = Ui;
}

ISignonUi& SignonUi() {
    // The windows must be installed before a path that needs them; the pointer is not owned here
    // and has to outlive its use.
    if (!InstalledUi())
        throw Exception(QStringLiteral("The sign-on windows are not installed."));
    return *InstalledUi();
}

void SetUnilogSignon(IUnilogSignon* Signon) {
    InstalledUnilog() = Signon;
}

// May be null, unlike SignonUi: TokenSignon then skips the token path.
IUnilogSignon* UnilogSignon() {
    return InstalledUnilog();
}

void SignOn(TCalvane& Broker) {
    bool signedOn = false;
    {
        const bool clearParameters = Broker.ClearParameters();
        const bool clearResults = Broker.ClearResults();
        TParams params(nullptr);
        // A full copy, since the sign-on's own calls fill the same parameter list of the broker.
        params.Assign(Broker.Param());
        const QString procedure = Broker.RemoteProcedure();
        const QString version = Broker.RpcVersion();
        const bool kernelLogIn = Broker.KernelLogIn();
        // Runs at the end of this block, so the broker is back in the caller's state before the
        // error below is thrown.
        auto restore = qScopeGuard([&] {
            Broker.SetClearParameters(clearParameters);
            Broker.Param().Assign(params);
            Broker.SetClearResults(clearResults);
            Broker.SetRemoteProcedure(procedure);
            Broker.SetRpcVersion(version);
            Broker.SetKernelLogIn(kernelLogIn);
        });
        signedOn = TSignon(Broker).Run();
    }
    if (!signedOn)
        throw MakeBrokerError(QString(), BrokerCode::SignOnNotCompleted);
}

// Checks typed codes for the window and tells it how to go on: TryAgain keeps the user at the
// codes, while Failed ends the attempt. An exception is recorded as a cancelled sign-on.
TSignonValidation ValidateSignonCodes(TCalvane& Broker, ISignonUi& Ui, QString AccessCode, QString VerifyCode,
                                      bool ChangeVerifyCode) {
    try {
        // Both codes may be typed into the access field: "abc;xyz" is split into "abc" and "xyz".
        if (VerifyCode.isEmpty()) {
            const QString typed = AccessCode;
            AccessCode = BrokerPiece(typed, kCodeDelim, 1);
            VerifyCode = BrokerPiece(typed, kCodeDelim, 2);
        }
        const QStringList reply = AVCode(Broker, Encrypt(AccessCode + kCodeDelim + VerifyCode));
        if (ReplyLine(reply, 1) == QStringLiteral("1")) {
            Ui.ErrorBox(ReplyLine(reply, 3));
            return TSignonValidation::Failed;
        }
        // Tested before the user number, because here the sign-on succeeds just when the verify
        // code is changed.
        if (ReplyLine(reply, 2) == QStringLiteral("1")) {
            Ui.WarningBox(QStringLiteral("You must change your VERIFY CODE at this time."));
            return Ui.ChangeVerifyCode(Broker, VerifyCode) ? TSignonValidation::Succeeded : TSignonValidation::Failed;
        }
        // An empty answer is no user number either.
        if (IsUserNumber(ReplyLine(reply, 0))) {
            // This change was asked for by the user, so its outcome does not affect the sign-on.
            if (ChangeVerifyCode)
                Ui.ChangeVerifyCode(Broker, VerifyCode);
            return TSignonValidation::Succeeded;
        }
        Ui.ErrorBox(ReplyLine(reply, 3));
        return TSignonValidation::TryAgain;
    } catch (const Exception&) {
        CancelSignon(Broker);
        return TSignonValidation::Failed;
    }
}

void CancelSignon(TCalvane& Broker) {
    Broker.LogIn().ErrorText = kCancelled;
}

QString ConnectionLine(const TCalvane& Broker) {
    // Empty without a token logon name or after a broker error. Otherwise, for the name "ann",
    // IPsecSecurity 2 and protocol 6, it gives "ann has an encrypted connection to", the domain
    // name and "using IPv6."
    if (Broker.UnilogLogonName.isEmpty() || !Broker.CALVError().isEmpty())
        return {};
    const QString kind = Broker.IPsecSecurity() == 1   ? QStringLiteral("a secure connection to ")
                         : Broker.IPsecSecurity() == 2 ? QStringLiteral("an encrypted connection to ")
                                                       : QStringLiteral("a connection to ");
    const QString protocol = Broker.IPprotocol() == 6 ? QStringLiteral("IPv6.") : QStringLiteral("IPv4.");
    return Broker.UnilogLogonName + QStringLiteral(" has ") + kind + Broker.LogIn().DomainName +
           QStringLiteral(" using ") + protocol;
}

QString WorkstationUserId() {
    // The numeric user id as text, such as "1000", not the account's name.
    return QString::number(::getuid());
}
