#pragma once

#include <QString>

// What the call log writes in place of a code or token, so that neither the log window nor the
// debug report that stores the log on the server ever holds one. The wire is unchanged.
inline const QString kMaskedValue = QStringLiteral("********");

// Parameter ParamNumber (from 1) of the procedure carries a code or token.
bool IsSensitiveParam(const QString& RPCName, int ParamNumber);

// Text with the value of every "SSHPW=" word (any case) masked, for the start-up entry that
// shows the command line.
QString MaskStartupSecrets(const QString& Text);
