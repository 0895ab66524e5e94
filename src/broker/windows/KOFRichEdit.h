#pragma once

#include <QStringList>
#include <QTextBrowser>
#include <QUrl>

// The read-only text area of the sign-on windows. The server's introductory text is shown as
// plain text, never as markup; web and mail addresses in it are detected and open in the user's
// browser or mail program when clicked, and nothing else does.
class TKOFRichEdit : public QTextBrowser {
public:
    explicit TKOFRichEdit(QWidget* Parent = nullptr);

    void SetLines(const QStringList& Lines);
    QStringList Lines() const;

    // Only these reach the desktop: a server-supplied file: or custom-scheme link could start a
    // program.
    static bool IsOpenableLink(const QUrl& Url);
    // The address a detected piece of text stands for ("www." gets "http://").
    static QUrl LinkFor(const QString& DetectedText);

private:
    void OpenLink(const QUrl& Url);
};
