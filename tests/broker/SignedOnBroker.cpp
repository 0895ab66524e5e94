/*
 * Brings tests to a signed-on broker: DemoSeedUser looks up a user's codes in the demo seed, and
 * SignedOnBroker connects with such codes and creates the application context. Both throw when a
 * step fails, so a returned value is ready for use.
 */
#include "SignedOnBroker.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

DemoUser DemoSeedUser(const QString& Name) {
    QFile file(DEMO_SEED_PATH);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the demo seed");
    const QJsonArray users = QJsonDocument::fromJson(file.readAll()).object().value("users").toArray();
    for (const QJsonValue& user : users)
        if (user["name"].toString() == Name)
            return {Name, user["accessCode"].toString(), user["verifyCode"].toString()};
    throw std::runtime_error("the demo seed has no user " + Name.toStdString());
}

std::unique_ptr<TCalvane> SignedOnBroker(int Port, const QString& Codes) {
    auto broker = std::make_unique<TCalvane>(nullptr);
    broker->SetServer("127.0.0.1");
    broker->SetListenerPort(Port);
    broker->AccessVerifyCodes = Codes;
    broker->SetConnected(true);
    // Needs the signed-on session, so it follows SetConnected.
    if (!broker->CreateContext("QL ZAMR GUI CHART"))
        throw std::runtime_error("the application context was refused");
    return broker;
}
