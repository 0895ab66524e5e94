/*
 * Loads a JSON seed, lets the caller's function change it in memory and saves the result in a
 * temporary directory. The base seed is only opened for reading, so tests can share it.
 */
#include "SeedVariant.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <stdexcept>

namespace {

QJsonObject ReadSeed(const QString& Path) {
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read the seed " + Path + ": " + file.errorString()).toStdString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        throw std::runtime_error(("the seed " + Path + " is no JSON object: " + error.errorString()).toStdString());
    return document.object();
}

} // namespace

SeedVariant::SeedVariant(const QString& BaseSeedPath, const TEdit& Edit) {
    QJsonObject seed = ReadSeed(BaseSeedPath);
    Edit(seed);
    QFile file(Path());
    // The checks run from left to right, so nothing is written unless the file opened. The flush
    // brings out an error that a buffered write would not show yet.
    if (!FDir.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(seed).toJson()) < 0 || !file.flush())
        throw std::runtime_error(("cannot write the seed variant " + Path()).toStdString());
}
