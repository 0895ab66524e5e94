#pragma once

#include "platform/Exception.h"

// A refusal or failure of a remote procedure, thrown by a handler and turned into the reply's
// error form by the dispatcher.
class RpcFault : public Exception {
public:
    enum class Form {
        Server,      // the security segment: refusals of access, sign-on and context
        Application, // chr(24) and the text: the procedure itself failed
    };

    RpcFault(Form form, QString message) : Exception(std::move(message)), FForm(form) {}
    Form ErrorForm() const { return FForm; }

private:
    Form FForm;
};

inline RpcFault ServerFault(QString message) {
    return RpcFault(RpcFault::Form::Server, std::move(message));
}

inline RpcFault ApplicationFault(QString message) {
    return RpcFault(RpcFault::Form::Application, std::move(message));
}
