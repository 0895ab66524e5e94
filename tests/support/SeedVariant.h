#pragma once

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// A halvod seed with changes of a test's own, in a temporary file for the life of the object:
// HalvodProcess({"--testing", "--seed", variant.Path()}). Tests that run the demo data with one
// difference (a user's rights, the server's versions) start from DEMO_SEED_PATH.
class SeedVariant {
public:
    using TEdit = std::function<void(QJsonObject& Seed)>;

    // Throws std::runtime_error when the seed cannot be read as a JSON object or the copy written.
    SeedVariant(const QString& BaseSeedPath, const TEdit& Edit);
    SeedVariant(const SeedVariant&) = delete;
    SeedVariant& operator=(const SeedVariant&) = delete;

    QString Path() const { return FDir.filePath(QStringLiteral("seed.json")); }

private:
    QTemporaryDir FDir;
};
