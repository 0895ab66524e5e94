/*
 * Looks for a fixed set of secrets in files and texts, adding each hit to FFound as place and
 * secret, and counting in FRead what was actually searched.
 */
#include "SecretSearch.h"

#include <QDirIterator>
#include <QFile>

TSecretSearch::TSecretSearch(const QStringList& Secrets) {
    // An empty string is contained in every text and would be found everywhere.
    for (const QString& secret : Secrets)
        if (!secret.isEmpty() && !FSecrets.contains(secret))
            FSecrets += secret;
}

void TSecretSearch::SearchFolder(const QString& Path) {
    QDirIterator files(Path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext())
        SearchFile(files.next());
}

void TSecretSearch::SearchFile(const QString& Path) {
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Listed among the findings, so a file that couldn't be searched doesn't pass unnoticed.
        FFound += Path + QStringLiteral(": unreadable");
        return;
    }
    const QByteArray bytes = file.readAll();
    ++FRead;
    // The encodings differ only beyond ASCII: é is two bytes in UTF-8, one in Latin-1.
    for (const QString& secret : FSecrets)
        if (bytes.contains(secret.toUtf8()) || bytes.contains(secret.toLatin1()))
            FFound += Path + QStringLiteral(": ") + secret;
}

void TSecretSearch::SearchText(const QString& Where, const QString& Text) {
    ++FRead;
    for (const QString& secret : FSecrets)
        if (Text.contains(secret))
            FFound += Where + QStringLiteral(": ") + secret;
}
