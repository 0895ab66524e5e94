/*
 * Substitutes characters between two randomly picked table rows and carries the row numbers in the
 * message itself. Encrypt puts the source row's number before the text and the target row's after
 * it, each as the character 32 above the number. Decrypt reads both back and runs Translate with
 * the rows swapped. BrokerPiece stands apart and cuts delimited text.
 */
#include "KOFCipher.h"

#include <QRandomGenerator>

namespace {

int RowCount() {
    return static_cast<int>(CipherRows().size());
}

} // namespace

QString Encrypt(const QString& Text) {
    auto* random = QRandomGenerator::global();
    const int i = static_cast<int>(random->bounded(RowCount()));
    int j = i;
    // Equal rows would leave the text as it was, so j is drawn until it differs; this needs a
    // table of at least two rows.
    while (j == i)
        j = static_cast<int>(random->bounded(RowCount()));
    const QStringList& rows = CipherRows();
    return QChar(char16_t(i + 32)) + Translate(Text, rows[i], rows[j]) + QChar(char16_t(j + 32));
}

QString Decrypt(const QString& Text) {
    if (Text.size() < 2)
        return {};
    const int i = Text.front().unicode() - 32;
    const int j = Text.back().unicode() - 32;
    if (i < 0 || i >= RowCount() || j < 0 || j >= RowCount())
        return {};
    const QStringList& rows = CipherRows();
    return Translate(Text.mid(1, Text.size() - 2), rows[j], rows[i]);
}

QString Translate(const QString& Text, const QString& FromChars, const QString& ToChars) {
    QString result;
    result.reserve(Text.size());
    for (const QChar c : Text) {
        const qsizetype p = FromChars.indexOf(c);
        if (p < 0)
            result += c;
        else if (p < ToChars.size())
            result += ToChars.at(p);
    }
    return result;
}

QString BrokerPiece(const QString& Text, const QString& Delim, int FirstNum, int LastNum) {
    if (LastNum == 0)
        LastNum = FirstNum;
    QString rest = Text;
    QString result;
    for (int n = 1; n <= LastNum; ++n) {
        const qsizetype at = Delim.isEmpty() ? -1 : rest.indexOf(Delim);
        if (n < FirstNum) {
            rest = at < 0 ? QString() : rest.mid(at + Delim.size());
            continue;
        }
        // Pieces 2 to 3 of "a^b^" give "b": nothing is left by piece 3, so its delimiter is not
        // added.
        if (n > FirstNum && !rest.isEmpty())
            result += Delim;
        if (at < 0) {
            result += rest;
            rest.clear();
        } else {
            result += rest.left(at);
            rest = rest.mid(at + Delim.size());
        }
    }
    return result;
}
