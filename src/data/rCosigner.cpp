/*
 * The cosignature questions all end in RequiresCosignature, which gets 0 for whichever of title
 * and note is not asked about.
 */
#include "rCosigner.h"

#include "PEKCaches.h"
#include "ReplyLines.h"

#include "common/Pieces.h"
#include "net/QLNet.h"

namespace {

bool RequiresCosignature(qint64 Title, qint64 DocIEN, qint64 Person, TTBDateTime Date, bool WithDate) {
    TRPCArgs params{Title, DocIEN, Person};
    // The date goes last, so leaving it out does not shift the other parameters.
    if (WithDate && DocumentPatchInstalled())
        params += Date;
    return Piece(RemoteCallText(QStringLiteral("PEK REQUIRES COSIGNATURE"), params), u'^', 1) == QStringLiteral("1");
}

} // namespace

bool DocumentNeedsCosigner(qint64 DocIEN, qint64 Author, TTBDateTime Date) {
    return RequiresCosignature(0, DocIEN, Author, Date, true);
}

bool TitleNeedsCosigner(qint64 Title, qint64 Author, TTBDateTime Date) {
    return RequiresCosignature(Title, 0, Author, Date, true);
}

bool IsAuthorizedCosigner(qint64 Title, qint64 DocIEN, qint64 Person, TTBDateTime Date) {
    // A title clears the note, which also makes the last argument below true. Title 12 with note
    // 900 asks about 12 and 0 with the date; title 0 with note 900 asks about the note without it.
    if (Title > 0)
        DocIEN = 0;
    return !RequiresCosignature(Title, DocIEN, Person, Date, DocIEN == 0);
}

void DefaultCosigner(qint64& IEN, QString& Name) {
    IEN = PEKPrefs().DfltCosigner;
    Name = PEKPrefs().DfltCosignerName;
}

bool IsUserInactive(const QString& UserIEN) {
    return IntegerReply(RemoteCallText(QStringLiteral("PEK USER INACTIVE?"), {UserIEN})) > 0;
}
