/*
 * Reads the latest vitals, checks one value and stores a list, turning the store's reply into text
 * for the user. StoreVitals passes the reply and the list it sent to VitalsStoreErrorText, which
 * has RefusalText word each refusal. Refusals point at entries by line number, so the list must be
 * the very one sent, in the same order.
 */
#include "rVitals.h"

#include "ReplyLines.h"

#include "common/Pieces.h"
#include "net/QLNet.h"

#include <QHash>

namespace {

const QString kStoreRPC = QStringLiteral("QLQQVI2 VITALS VAL & STORE");
const QString kCallFailed = QStringLiteral("Error executing RPC <") + kStoreRPC + u'>';
const QString kCRLF = QStringLiteral("\r\n");

// The name a refusal gives the upload line it is about; "" for a line that is no vital.
QString UploadLineTypeName(const QString& Line) {
    if (Piece(Line, u'^', 1) != QStringLiteral("VIT"))
        return QString();
    static const QHash<QString, QString> names{
        {QStringLiteral("TMP"), QStringLiteral("Temperature")}, {QStringLiteral("PU"), QStringLiteral("Pulse")},
        {QStringLiteral("RS"), QStringLiteral("Respiration")},  {QStringLiteral("BP"), QStringLiteral("Blood Preasure")},
        {QStringLiteral("HT"), QStringLiteral("Height")},       {QStringLiteral("WT"), QStringLiteral("Weight")},
        {QStringLiteral("PN"), QStringLiteral("Pain")},
    };
    // A code outside the table gives "" as well, and the refusal then goes without the entry's
    // name.
    return names.value(Piece(Line, u'^', 2));
}

// One refusal line n^label^message[^value] of the upload's line n.
QString RefusalText(const QString& Reply, const TStringList& Upload) {
    QString text = Piece(Reply, u'^', 2) + QStringLiteral(": ") + Piece(Reply, u'^', 3) + kCRLF;
    const QString value = Piece(Reply, u'^', 4);
    // When the server quotes the value, the upload line is not looked up: 2^Pulse^Too high^400
    // gives "Pulse: Too high" and "Value: 400" on two lines.
    if (!value.isEmpty())
        return text + QStringLiteral("Value: ") + value + kCRLF;
    bool isNumber = false;
    // Server lines count from 1 and Upload from 0, so "3" reads Upload[2]; "0" or a number past
    // the end adds no entry text.
    const int index = Piece(Reply, u'^', 1).toInt(&isNumber) - 1;
    if (isNumber && index >= 0 && index < Upload.Count()) {
        const QString line = Upload[index];
        const QString name = UploadLineTypeName(line);
        if (!name.isEmpty())
            text += u' ' + name + QStringLiteral("  ") + Piece(line, u'^', 5);
    }
    return text + kCRLF;
}

} // namespace

void LoadLastVitals(TStringList& Dest, const QString& DFN) {
    SetLines(Dest, CallLines(QStringLiteral("QLQQVI VITALS"), {DFN}));
}

bool VitalRateCheck(const QString& Code, const QString& Value, const QString& Unit) {
    const QStringList reply = CallLines(QStringLiteral("QLQQVI2 VITALS RATE CHECK"), {Code, Value, Unit});
    return !reply.isEmpty() && reply.first() == QStringLiteral("1");
}

QString VitalsStoreErrorText(const QStringList& Reply, const TStringList& Upload) {
    // A "0" followed by more lines is not success: those lines are read as refusals.
    if (Reply.isEmpty() || (Reply.size() == 1 && Reply.first() == QStringLiteral("0")))
        return QString();
    QString text;
    for (qsizetype i = 1; i < Reply.size(); ++i)
        text += RefusalText(Reply[i], Upload);
    // A refusal that says nothing is still a refusal.
    return text.isEmpty() ? kCallFailed : text;
}

void StoreVitals(const TStringList& Upload, QString& ErrorText) {
    TStringList reply;
    ErrorText = TryRemoteCallList(kStoreRPC, {Upload}, reply, false) ? VitalsStoreErrorText(reply.ToQStringList(), Upload)
                                                                      : kCallFailed;
}
