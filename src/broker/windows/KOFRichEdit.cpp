#include "KOFRichEdit.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace {

// What an address looks like in running text; punctuation that ends a sentence is not part of it.
const QRegularExpression& AddressPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:https?://|ftp://|file:|mailto:|www\.)[^\s<>"]*[^\s<>".,;:!?)\]'])"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Copies the line piece by piece, with "at" marking the end of what has been copied. The text
// between matches and the tail are escaped too, so markup in the line shows as typed.
QString LineToHtml(const QString& Line) {
    QString html;
    qsizetype at = 0;
    for (auto match = AddressPattern().globalMatch(Line); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        html += Line.mid(at, found.capturedStart() - at).toHtmlEscaped();
        const QString address = found.captured();
        // Both values go into one arg call, which fills the places in a single pass, so a percent
        // sequence inside an address is not taken for a placeholder.
        html += QStringLiteral("<a href=\"%1\">%2</a>")
                    .arg(TKOFRichEdit::LinkFor(address).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                         address.toHtmlEscaped());
        at = found.capturedEnd();
    }
    return html + Line.mid(at).toHtmlEscaped();
}

} // namespace

TKOFRichEdit::TKOFRichEdit(QWidget* Parent) : QTextBrowser(Parent) {
    // With links left on, the browser would load the target itself and replace the text;
    // anchorClicked is still emitted.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setTabChangesFocus(true);
    connect(this, &QTextBrowser::anchorClicked, this, &TKOFRichEdit::OpenLink);
}

void TKOFRichEdit::SetLines(const QStringList& Lines) {
    QStringList html;
    for (const QString& line : Lines)
        html += LineToHtml(line);
    // HTML collapses runs of spaces; pre-wrap keeps the columns of the text and still wraps long
    // lines.
    setHtml(QStringLiteral("<div style=\"white-space: pre-wrap;\">") + html.join(QStringLiteral("<br>")) +
            QStringLiteral("</div>"));
}

QStringList TKOFRichEdit::Lines() const {
    return toPlainText().split(u'\n');
}

bool TKOFRichEdit::IsOpenableLink(const QUrl& Url) {
    const QString scheme = Url.scheme().toLower();
    return Url.isValid() &&
           (scheme == QStringLiteral("http") || scheme == QStringLiteral("https") || scheme == QStringLiteral("mailto"));
}

QUrl TKOFRichEdit::LinkFor(const QString& DetectedText) {
    // Without a scheme the URL would be relative and IsOpenableLink would refuse it.
    if (DetectedText.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + DetectedText, QUrl::TolerantMode);
    return QUrl(DetectedText, QUrl::TolerantMode);
}

void TKOFRichEdit::OpenLink(const QUrl& Url) {
    if (IsOpenableLink(Url))
        QDesktopServices::openUrl(Url);
}
