#pragma once

#include <QString>
#include <QStringList>

// Looks for secrets in what the program left: files read as bytes (each secret as UTF-8 and as
// Latin-1) and texts the test reads from the program. Empty secrets are never looked for.
class TSecretSearch {
public:
    explicit TSecretSearch(const QStringList& Secrets);

    // Every file below Path, at any depth.
    void SearchFolder(const QString& Path);
    void SearchFile(const QString& Path);
    // Where names the text in what is found.
    void SearchText(const QString& Where, const QString& Text);

    // "<where>: <secret>" for each secret found, in the order found.
    const QStringList& Found() const { return FFound; }
    // Files and texts read; a search that read nothing proves nothing.
    int Read() const { return FRead; }

private:
    QStringList FSecrets;
    QStringList FFound;
    int FRead = 0;
};
