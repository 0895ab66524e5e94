/*
 * Reads the lines of an encounter, pieces parted by "^", into one VisitSaveList. A single pass
 * sorts each line by its tag into visit fields, providers, items and comments, and the first line
 * that breaks a rule refuses the whole list. Work that depends on several lines waits until the
 * pass is over: the header fills gaps, the required fields are checked and comments are joined to
 * their items. The lines may therefore come in any order.
 */
#include "VisitSaveList.h"

#include "RpcFault.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// The tags of item lines without their last character: "POV+" adds an item of kind "POV" and
// "POV-" deletes one.
const QStringList kItemKinds{"POV", "CPT", "IMM", "SK", "PED", "HF", "XAM"};

// The save list writes the shipboard answer as "SHD", the reply reads it back as "SHAD".
const QHash<QString, QString>& AnswerColumns() {
    static const QHash<QString, QString> columns{{"SC", "sc"},   {"AO", "ao"},   {"IR", "ir"},   {"EC", "ec"},
                                                 {"MST", "mst"}, {"HNC", "hnc"}, {"CV", "cv"},   {"SHD", "shad"}};
    return columns;
}

// Declared as not returning, so the callers may use an optional right after the test that calls
// this.
[[noreturn]] void Unreadable(int number) {
    throw ServerFault(QStringLiteral("Line %1 of the encounter cannot be read.").arg(number));
}

// Digits alone pass, with no sign, space or empty text. The limit of 18 digits keeps each value
// within a qint64, so the conversion cannot overflow.
std::optional<qint64> Number(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\d{1,18}$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

// Tests the shape alone: seven digits, then optionally a point and one to six digits. "3230705"
// and "3230705.143" pass, "3230705." does not.
bool IsDate(const QString& text) {
    static const QRegularExpression date(QStringLiteral("^\\d{7}(\\.\\d{1,6})?$"));
    return date.match(text).hasMatch();
}

// Counts from 1, as the line format does. A piece past the end is empty, so short lines need no
// length check of their own.
QString PieceOf(const QStringList& pieces, int number) {
    return number <= pieces.size() ? pieces[number - 1] : QString();
}

} // namespace

// The tags for the reply, each beside the key its answer has in VisitSaveList::Answers. The keys
// must match those in AnswerColumns, or an answer that was saved would not be found again.
const QList<AnswerTag>& VisitAnswerTags() {
    static const QList<AnswerTag> tags{{"sc", "SC"},   {"ao", "AO"},   {"ir", "IR"}, {"ec", "EC"},
                                       {"mst", "MST"}, {"hnc", "HNC"}, {"cv", "CV"}, {"shad", "SHAD"}};
    return tags;
}

VisitSaveList ReadVisitSaveList(const QStringList& lines) {
    VisitSaveList list;
    QString headerVisit;
    QHash<QString, int> itemOfNumber;
    QHash<QString, QString> comments;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList p = lines[i].split(u'^');
        const QString tag = p[0];
        // "POV+" gives "POV". An empty line has an empty tag, from which no character may be cut.
        const QString kind = tag.chopped(tag.isEmpty() ? 0 : 1);
        const int number = i + 1;
        if (tag == QStringLiteral("HDR")) {
            if (PieceOf(p, 2) != QStringLiteral("0") && PieceOf(p, 2) != QStringLiteral("1"))
                Unreadable(number);
            list.Inpatient = PieceOf(p, 2) == QStringLiteral("1");
            headerVisit = PieceOf(p, 4);
        } else if (tag == QStringLiteral("VST")) {
            const QString field = PieceOf(p, 2);
            const QString value = PieceOf(p, 3);
            if (field == QStringLiteral("DT")) {
                if (!IsDate(value))
                    Unreadable(number);
                list.Date = value;
            } else if (field == QStringLiteral("PT")) {
                const std::optional<qint64> dfn = Number(value);
                if (!dfn)
                    Unreadable(number);
                // Recorded apart from the number, so that the check at the end can tell a patient
                // line that was sent from one that is missing.
                list.HasDfn = true;
                list.Dfn = *dfn;
            } else if (field == QStringLiteral("HL")) {
                const std::optional<qint64> location = Number(value);
                if (!location)
                    Unreadable(number);
                list.Location = *location;
            } else if (field == QStringLiteral("VC")) {
                if (value.size() != 1 || !value[0].isLetter())
                    Unreadable(number);
                list.Category = value;
            } else if (field == QStringLiteral("PR")) {
                const std::optional<qint64> parent = Number(value);
                if (!parent)
                    Unreadable(number);
                // 0 is accepted here and later treated as no parent.
                list.Parent = *parent;
            } else if (field == QStringLiteral("OL")) {
                list.OutsideLocation = value;
            } else if (AnswerColumns().contains(field)) {
                if (value != QStringLiteral("0") && value != QStringLiteral("1"))
                    Unreadable(number);
                // Stored under the column's key, not the tag sent: "VST^SHD^1" sets "shad" to 1.
                list.Answers.insert(AnswerColumns().value(field), value.toInt());
            } else {
                Unreadable(number);
            }
        } else if (tag == QStringLiteral("PRV") || tag == QStringLiteral("PRV-")) {
            const std::optional<qint64> ien = Number(PieceOf(p, 2));
            if (!ien || *ien == 0)
                Unreadable(number);
            // Both tags make an entry, and the second value tells a removal from an addition. The
            // third is set by "1" in piece 6 alone; anything else there leaves it off without an
            // error.
            list.Providers += {*ien, tag == QStringLiteral("PRV-"), PieceOf(p, 6) == QStringLiteral("1")};
        } else if (tag == QStringLiteral("COM")) {
            if (p.size() < 3 || PieceOf(p, 2).isEmpty())
                Unreadable(number);
            // The text may itself contain "^", so all pieces from the third on are joined again:
            // "COM^1^a^b" keeps "a^b". A later comment with the same number replaces the earlier
            // one.
            comments.insert(PieceOf(p, 2), p.mid(2).join(u'^'));
        } else if ((tag.endsWith(u'+') || tag.endsWith(u'-')) && kItemKinds.contains(kind)) {
            SavedItem item;
            item.Kind = kind;
            item.Delete = tag.endsWith(u'-');
            // Always stores eight pieces, padded with empty ones, so piece 2 is Pieces[0] and
            // piece 9 is Pieces[7] however short the line is.
            for (int piece = 2; piece <= 9; ++piece)
                item.Pieces += PieceOf(p, piece);
            if (item.Code().isEmpty())
                Unreadable(number);
            // Applies to "CPT-" lines as well as "CPT+".
            if (item.Kind == QStringLiteral("CPT") && !Number(PieceOf(p, 5)))
                Unreadable(number);
            const QString commentNumber = PieceOf(p, 10);
            // The size before the item is added is the index it will have: the third item gets 2.
            // An index stays right while the list grows, which a pointer into it would not.
            if (!commentNumber.isEmpty())
                itemOfNumber.insert(commentNumber, static_cast<int>(list.Items.size()));
            list.Items += item;
        } else {
            Unreadable(number);
        }
    }
    // The header's visit string stands in for visit lines the list left out.
    const QStringList visit = headerVisit.split(u';');
    // Visit lines win over the header wherever either stands. No header leaves an empty string
    // here, whose pieces are all empty and fill nothing.
    if (list.Location == 0)
        list.Location = Number(PieceOf(visit, 1)).value_or(0);
    if (list.Date.isEmpty() && IsDate(PieceOf(visit, 2)))
        list.Date = PieceOf(visit, 2);
    if (const QString category = PieceOf(visit, 3).left(1);
        list.Category.isEmpty() && !category.isEmpty() && category[0].isLetter())
        list.Category = category;
    // The patient can only come from a "PT" line, as the visit string has no place for one. A
    // missing location is let through, because the caller may still supply it.
    if (list.Date.isEmpty() || list.Category.isEmpty() || !list.HasDfn)
        throw ServerFault(QStringLiteral("The encounter names no patient, date or category."));
    // A comment whose number no item carries is dropped. If several items carry the same number,
    // the last of them gets the comment.
    for (auto comment = comments.cbegin(); comment != comments.cend(); ++comment)
        if (const auto item = itemOfNumber.constFind(comment.key()); item != itemOfNumber.cend())
            list.Items[*item].Comment = comment.value();
    return list;
}
