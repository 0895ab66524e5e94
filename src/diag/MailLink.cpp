/*
 * Builds a mailto link from recipients, subject and report text, and opens it. ErrorMailLink drops
 * recipients that IsPlainMailAddress refuses, percent-encodes each part and joins them.
 * OpenMailLink hands the link to the opener SetMailOpener stored, or to QDesktopServices when none
 * is set; that opener is one process-wide value without a lock.
 */
#include "MailLink.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

TMailOpener& Opener() {
    static TMailOpener opener;
    return opener;
}

QString Comparable(QString Text) {
    Text.remove(QLatin1Char('\r'));
    Text.remove(QLatin1Char('\n'));
    return Text.toCaseFolded();
}

QByteArray Encoded(const QString& Text) {
    return QUrl::toPercentEncoding(Text);
}

} // namespace

bool IsPlainMailAddress(const QString& Address) {
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z0-9._+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    return plain.match(Address).hasMatch();
}

QUrl ErrorMailLink(const QStringList& Recipients, const QString& Subject, const QString& Body,
                   const QString& LogFileText) {
    QStringList to;
    for (const QString& recipient : Recipients)
        if (IsPlainMailAddress(recipient.trimmed()))
            to += QString::fromLatin1(Encoded(recipient.trimmed()));
    QString body = Body;
    // Compared first so that the same report does not appear twice.
    if (!LogFileText.isEmpty() && Comparable(LogFileText) != Comparable(Body))
        body += kCrLf + QString(50, QLatin1Char('X')) + kCrLf + QString(15, QLatin1Char(' ')) +
                QStringLiteral("Session Errors") + kCrLf + QString(50, QLatin1Char('X')) + kCrLf + kCrLf + LogFileText;
    // Each part is encoded before joining, so the separators written here are the only raw ones:
    // an "&" in the body becomes "%26" and cannot start another field.
    const QByteArray link = "mailto:" + to.join(QLatin1Char(',')).toLatin1() + "?subject=" + Encoded(Subject) +
                            "&body=" + Encoded(body);
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

TMailOpener SetMailOpener(TMailOpener NewOpener) {
    TMailOpener old = std::move(Opener());
    Opener() = std::move(NewOpener);
    return old;
}

bool OpenMailLink(const QUrl& Link) {
    if (Link.scheme() != QLatin1String("mailto"))
        return false;
    return Opener() ? Opener()(Link) : QDesktopServices::openUrl(Link);
}
