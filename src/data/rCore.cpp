#include "rCore.h"

#include "broker/wire/KOFCipher.h"
#include "common/ListHelpers.h"
#include "net/QLNet.h"
#include "platform/Exception.h"

QString FetchUserParameter(const QString& Name) {
    return RemoteCallText(QStringLiteral("QLWU PARAM"), {Name});
}

void FetchUserParameterList(TStringList& Dest, const QString& Name) {
    TStringList values;
    RemoteCallList(&values, QStringLiteral("QLWU PARAMS"), {Name});
    AssignLines(values, Dest);
}

bool ValidateSignatureCode(const QString& Code) {
    return RemoteCallText(QStringLiteral("QLWU VALIDSIG"), {Encrypt(Code)}) == QStringLiteral("1");
}

// The reply pairs its lines: a name, then its value; a last name alone has an empty value.
void LoadServerSymbolTable(TStringList& Dest) {
    TStringList reply;
    RemoteCallList(&reply, QStringLiteral("QLWUX SYMTAB"), {});
    Dest.Clear();
    for (int i = 0; i < reply.Count(); i += 2)
        Dest.Add(reply[i] + u'=' + (i + 1 < reply.Count() ? reply[i + 1] : QString()));
}

bool IsPatchInstalled(const QString& PatchId) {
    return RemoteCallText(QStringLiteral("QLWU PATCH"), {PatchId}) == QStringLiteral("1");
}

QString FetchServerVersion(const QString& Option, const QString& ClientVersion) {
    return RemoteCallText(QStringLiteral("QLWU VERSRV"), {Option, ClientVersion});
}

void FetchIDTValidText(QString& Text) {
    try {
        Text = RemoteCallText(QStringLiteral("QLWQV IDTVALID"), {QStringLiteral("10D")});
    } catch (const Exception&) {
        Text.clear(); // the text is optional; nothing depends on the server having it
    }
}
