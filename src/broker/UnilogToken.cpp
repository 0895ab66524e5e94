/*
 * Obtains a token in one pass and reads the user's values from it. Acquire makes a TKOFUnilogFrm
 * for the pass, and its Run picks the way in from the session and the last logon provider, then
 * goes through NetworkLogon, the certificate, or one after the other. LogonType steers this:
 * ServiceAddress reads it to pick the registry key, so it has to be right before a request is
 * sent. BindIdentity stands apart and works with values the broker already holds.
 */
#include "UnilogToken.h"

#include "Calvane.h"
#include "SignonCalls.h"
#include "UnilogServiceClient.h"
#include "UnilogUi.h"
#include "broker/wire/KOFCipher.h"

#include "platform/Application.h"
#include "platform/Registry.h"
#include "platform/StringList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHostInfo>
#include <QScopeGuard>
#include <QUrl>

namespace {

// The constant the bind carries, enciphered as the sign-on cipher writes it.
const QString kBindConstant = QStringLiteral(R"c(2SWkJq8~o>\qG8\q2J2IsO!")c");

const QString kValidateAction = QStringLiteral("http://docs.oasis-open.org/ws-sx/ws-trust/200512/RST/Validate");
const QString kIssueAction = QStringLiteral("http://docs.oasis-open.org/ws-sx/ws-trust/200512/RST/Issue");

// Overwritten in place when nothing else holds the same bytes.
void Wipe(QString& Text) {
    Text.fill(QChar(0));
    Text.clear();
}

void Wipe(QByteArray& Bytes) {
    Bytes.fill('\0');
    Bytes.clear();
}

// The data of the key's first value; empty when it has none.
QString FirstMachineValue(const QString& Key) {
    TStringList values;
    RegList(values, TRegRoot::HKEY_LOCAL_MACHINE, Key);
    // Keeps everything after the first equals sign, so an entry a=b=c yields b=c.
    return values.Count() > 0 ? values[0].section(u'=', 1) : QString();
}

QString WorkstationName() {
    const QString domain = QHostInfo::localDomainName();
    return domain.isEmpty() ? QHostInfo::localHostName() : QHostInfo::localHostName() + u'.' + domain;
}

QString AppliesTo() {
    return UnilogAppliesToAddress(WorkstationName(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

// The token's issuer is the service that gives it.
QString Issuer(const QString& ServiceAddress) {
    return UnilogIssuerAddress(QUrl(ServiceAddress).host());
}

QString SessionName() {
    const QString name = qEnvironmentVariable("SESSIONNAME");
    // Without the variable the session counts as the console, and the last logon provider decides.
    return name.isEmpty() ? QStringLiteral("Console") : name;
}

} // namespace

TKOFUnilogFrm::TKOFUnilogFrm(IUnilogUi& Ui, bool ShowCertDialog) : FUi(Ui), FShowCertDialog(ShowCertDialog) {}

TKOFUnilogFrm::~TKOFUnilogFrm() {
    // The string Run returned may share its bytes with tokenMemo. Filling detaches this copy
    // first, so the caller's token stays whole.
    Wipe(tokenMemo);
    Wipe(UserName);
}

QString TKOFUnilogFrm::Run() {
    LogonType = UnilogLogonType(SessionName(), RegRead(TRegRoot::HKEY_LOCAL_MACHINE, kLogonUiKey,
                                                       QStringLiteral("LastLoggedOnProvider")));
    QString token;
    if (LogonType == TUnilogLogonType::lTypeAD) {
        const TNetworkLogonResult result = NetworkLogon(
            {[this] {
                 TNetworkLogon answer = FUi.AskLogonType();
                 UserName = answer.UserName;
                 return answer;
             },
             [this](const QString& Name, const QString& Password) { return TokenByUserName(Name, Password); }});
        // Taken over before the next test, because the user may have turned to the card. LogonType
        // then goes from lTypeAD to lTypePIV, the branch below runs with the certificate service's
        // key, and its answer replaces an earlier refusal.
        LogonType = result.LogonType;
        token = result.Token;
    }
    if (LogonType == TUnilogLogonType::lTypePIV)
        token = TokenByCertificate();
    return token;
}

TUnilogServiceAddress TKOFUnilogFrm::ServiceAddress() const {
    const QString& key = LogonType == TUnilogLogonType::lTypeAD ? kUnilogNetworkServiceKey : kUnilogCertificateServiceKey;
    return UnilogServiceAddress(LogonType, FirstMachineValue(key), FirstMachineValue(kUnilogServiceNameKey),
                                FirstMachineValue(kUnilogPortNameKey));
}

QString TKOFUnilogFrm::TokenByCertificate() {
    const QList<TUnilogIdentity> suitable =
        LogonIdentities(ReadIdentityStore(UnilogIdentityFolder()), QDateTime::currentDateTimeUtc());
    // The last suitable identity is the preset, used as it is when no dialog is wanted.
    lCertContext.reset();
    if (!suitable.isEmpty())
        lCertContext = suitable.last();
    // With nothing to offer there is nothing to choose.
    if (FShowCertDialog && !suitable.isEmpty()) {
        const std::optional<qsizetype> chosen = FUi.ChooseCertificate(suitable);
        // The preset must not survive a cancelled choice: without an index in range no certificate
        // is left and no request goes out.
        lCertContext.reset();
        if (chosen && *chosen >= 0 && *chosen < suitable.size())
            lCertContext = suitable[*chosen];
    }
    // Done before the early return, so that the answer to an earlier network try does not stay in
    // tokenMemo.
    Wipe(tokenMemo);
    if (!lCertContext)
        return {};
    const QString address = ServiceAddress().Address;
    tokenMemo = PostToTokenService(address, UnilogValidateRequest(AppliesTo(), Issuer(address)), kValidateAction,
                                   &*lCertContext);
    return tokenMemo;
}

QString TKOFUnilogFrm::TokenByUserName(const QString& Name, const QString& Password) {
    Wipe(tokenMemo);
    const QString address = ServiceAddress().Address;
    QByteArray request =
        UnilogIssueRequest(AppliesTo(), Issuer(address), Name, Password, QDateTime::currentDateTimeUtc());
    tokenMemo = PostToTokenService(address, request, kIssueAction, nullptr);
    // The body holds the password as readable text, so it is wiped as soon as the call has
    // returned.
    Wipe(request);
    return tokenMemo;
}

TUnilogValues TKOFUnilogToken::Acquire(bool ShowCertDialog) {
    const QString title = ApplicationTitle();
    SetApplicationTitle(QStringLiteral("Halvo 2FA Login"));
    // Puts the title back on return and on an exception alike.
    const auto restoreTitle = qScopeGuard([&] { SetApplicationTitle(title); });
    TKOFUnilogFrm form(FUi, ShowCertDialog);
    return UnilogValuesFromToken(form.Run());
}

void TKOFUnilogToken::BindIdentity(TCalvane& Broker) {
    QString constant = Decrypt(kBindConstant);
    try {
        IamBindUser(Broker, Broker.UnilogSECID, constant, Broker.UnilogADUPN);
    } catch (...) {
        // The bind only spares the user the codes next time; the sign-on stands without it.
    }
    // Reached after a failed bind too, since the catch lets control go on.
    Wipe(constant);
}
