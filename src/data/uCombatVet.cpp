/*
 * Fills the combat-veteran fields from one server call, made in the constructor; an empty reply
 * counts as not eligible.
 */
#include "uCombatVet.h"

#include "ReplyLines.h"

#include "common/Pieces.h"

TCombatVet::TCombatVet(const QString& DFN) : FDFN(DFN) {
    const QStringList reply = TryCallLines(QStringLiteral("QL GET COMBAT VET"), {DFN});
    FIsEligible = !reply.isEmpty() && reply.first() != QStringLiteral("NOTCV");
    if (!FIsEligible)
        return;
    // value() gives "" for a line the reply lacks.
    FServiceBranch = Piece(reply.value(0), u'^', 2);
    FStatus = Piece(reply.value(1), u'^', 2);
    FSeperationDate = Piece(reply.value(2), u'^', 2);
    FExpirationDate = Piece(reply.value(3), u'^', 2);
    FOIF_OEF = reply.value(4);
}
