/*
 * Maps a scroll position to the text from which a long list is read. The table must hold exactly
 * LongListAlphaCount entries in ascending order, because the lookup clamps to that count and the
 * last entry doubles as the end marker.
 */
#include "LongListAlphaTable.h"

#include <QStringList>

namespace {

// Built on first use and not changed afterwards, so the references handed out from it stay valid.
const QStringList& Table() {
    static const QStringList table = [] {
        QStringList entries{QString(), QStringLiteral(" ")};
        // "_" stands for the blank that ends "DP " and "EM ".
        for (const QString& entry : QStringLiteral("ACE ADG ALA AMI ANA ANT ARE ASU AZO BCP BIC BOO BST CAF CAR CD6 CHE "
                                                   "CHO CMC CON CPD CVI DAA DEF DEP DIA DIH DIP DP_ EAR EM_ EPI ETH F2G "
                                                   "FIB FML FUM GEL GLU GPQ HAL HEM HIS HUN HYL IDS IND INT ISO KEX LAN "
                                                   "LEV LOY MAG MAX MER MET MIC MON MUD NAI NEU NIT NUC OMP OTH P42 PAR "
                                                   "PEN PHA PHO PLA POL PRA PRO PSE PYR RAN REP RIB SAA SCL SFL SMO SPO "
                                                   "STR SUL TAG TET THI TOL TRI TRY UNC VAR VIT WRO ZYM")
                                        .split(u' '))
            entries.append(QString(entry).replace(u'_', u' '));
        entries.append(QString(3, QChar(127)));
        return entries;
    }();
    return table;
}

} // namespace

const QString& LongListAlphaTable(int Position) {
    // Positions out of range are clamped: -5 gives the empty entry at 0, 250 the end marker at
    // 100.
    return Table().at(Position < 0 ? 0 : Position >= LongListAlphaCount ? LongListAlphaCount - 1 : Position);
}

const QString& LongListEndText() {
    return Table().last();
}
