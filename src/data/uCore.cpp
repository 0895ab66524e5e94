/*
 * Holds the session-wide objects and flags, opens web addresses and writes the header of a work
 * copy. NavigateToURL goes on only when URLOpenerLoaded and IsWebAddress both agree, and otherwise
 * returns without a word to the caller. WorkCopyHeader reads Patient and Encounter when called and
 * puts empty text or zero for whichever is not set.
 */
#include "uCore.h"

#include "rServerDate.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

std::unique_ptr<TUser> User;
std::unique_ptr<TEncounter> Encounter;
std::unique_ptr<TChanges> Changes;
TPatient* Patient = nullptr;
TTBDateTime ICD10Date = 0;
QString LastPatientDFN;
bool StartedOver = false;
bool ForAllPatients = false;
bool AppShuttingDown = false;
bool InactivityTimedOut = false;

namespace {

constexpr int kWorkCopyWidth = 74;
constexpr int kNameColumnWidth = 39;

} // namespace

QString CurrentPatientDFN() {
    return Patient ? Patient->DFN() : QString();
}

// The platforms without a screen have nothing to show a web page with.
bool URLOpenerLoaded() {
    const QString platform = QGuiApplication::platformName();
    // The cast is null both without an application object and for a plain QCoreApplication, so
    // console programs count as unable too.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && platform != QStringLiteral("offscreen") &&
           platform != QStringLiteral("minimal");
}

bool IsWebAddress(const QString& URL) {
    const QUrl url(URL, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

void NavigateToURL(const QString& URL) {
    if (URLOpenerLoaded() && IsWebAddress(URL))
        QDesktopServices::openUrl(QUrl(URL, QUrl::StrictMode));
}

void WorkCopyHeader(TStringList& Lines, const QString& Title) {
    const QString name = Patient ? Patient->Name() : QString();
    const QString ssn = Patient ? Patient->SSN() : QString();
    const TTBDateTime dob = Patient ? Patient->DOB() : 0;
    const int age = Patient ? Patient->Age() : 0;
    const QString location = Encounter ? Encounter->LocationName() : QString();

    Lines.Add(QStringLiteral(" "));
    // A title of 20 characters gets (74 - 20) / 2 = 27 blanks; one longer than 74 gets none and
    // runs over.
    Lines.Add(QString(qMax(0, (kWorkCopyWidth - static_cast<int>(Title.size())) / 2), u' ') + Title);
    Lines.Add(QStringLiteral(" "));
    const QString left = (name + QStringLiteral("   ") + ssn).leftJustified(kNameColumnWidth) + location;
    const QString right = FormatTBDateTime(QStringLiteral("mmm dd, yyyy"), dob) + QStringLiteral(" (") +
                          QString::number(age) + u')';
    // With a location of 10 characters left is 49 wide and the birth date is padded to the other
    // 25. Neither justification cuts, so longer text widens the line.
    Lines.Add(left + right.rightJustified(kWorkCopyWidth - static_cast<int>(left.size())));
    Lines.Add(QString(kWorkCopyWidth, u'='));
    Lines.Add(QStringLiteral("*** WORK COPY ONLY ***") + QString(24, u' ') + QStringLiteral("Printed: ") +
              FormatTBDateTime(QStringLiteral("mmm dd, yyyy  hh:nn"), FetchServerNow()));
    Lines.Add(QStringLiteral(" "));
    Lines.Add(QStringLiteral(" "));
}
