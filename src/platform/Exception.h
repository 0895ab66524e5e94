#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The class library's standard exception: every plain exception of the program carries its
// user-facing text in Message.
class Exception : public std::exception {
public:
    explicit Exception(QString message);

    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FWhat.constData(); }

private:
    QString FMessage;
    QByteArray FWhat;
};

// A text that should hold a number (or another fixed format) and does not.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
