/*
 * Converts between the stored notation and TDFMData entries. Reading takes two stages: TParser
 * turns the text into a tree of strings and lists, then ReadEntry and ReadColumns pick out the
 * keys they know. Writing builds the text directly, doubling quotes so that the parser gets the
 * same strings back.
 */
#include "AccessData.h"

#include <QStringList>
#include <array>
#include <variant>

namespace {

// Must stay in the order of TKW508AccessibilityStatus: the position is cast to the status when
// reading, and the status to the position when writing.
const std::array<QString, 4> StatusNames = {QStringLiteral("stsOK"), QStringLiteral("stsNoTabStop"),
                                            QStringLiteral("stsDefault"), QStringLiteral("stsNoData")};

// An item of the notation: a string or a list.
struct TNode {
    // Tells which of the other two fields counts: Items for a list, Text for a string.
    bool IsList = false;
    QString Text;
    std::vector<TNode> Items;
};

class TParser {
public:
    explicit TParser(const QString& Text) : FText(Text) {}

    // The outer list; an empty one for text that is no list.
    TNode Parse() {
        SkipBlanks();
        TNode root;
        if (Peek() == u'(')
            ReadList(root);
        return root;
    }

private:
    // A null character stands for the end of the text, which is how ReadList notices a list that
    // was never closed.
    QChar Peek() const { return FPos < FText.size() ? FText[FPos] : QChar(); }
    void SkipBlanks() {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
    }

    // At "(": reads to the matching ")" or the end.
    void ReadList(TNode& List) {
        List.IsList = true;
        ++FPos;
        for (;;) {
            SkipBlanks();
            const QChar c = Peek();
            // An unclosed list keeps the items read so far.
            if (c.isNull())
                return;
            if (c == u')') {
                ++FPos;
                return;
            }
            TNode item;
            if (c == u'(') {
                ReadList(item);
            } else if (c == u'\'') {
                item.Text = ReadString();
            } else {
                // Steps over one character so that the loop moves on; the items around it are
                // still read.
                ++FPos; // not of the notation
                continue;
            }
            List.Items.push_back(std::move(item));
        }
    }

    // At a quote: the string, '' standing for a quote.
    QString ReadString() {
        // 'It''s' gives It's: the second quote is followed by a third, so one is kept and both are
        // passed; the last has no partner and ends the string. Without a closing quote the string
        // runs to the end of the text.
        QString text;
        ++FPos;
        while (FPos < FText.size()) {
            const QChar c = FText[FPos++];
            if (c != u'\'') {
                text += c;
            } else if (Peek() == u'\'') {
                text += c;
                ++FPos;
            } else {
                break;
            }
        }
        return text;
    }

    // Only a reference, so the text must outlive the parser.
    const QString& FText;
    qsizetype FPos = 0;
};

const QString Separator = QStringLiteral(" = ");

bool SplitPair(const QString& Text, QString& Key, QString& Value) {
    // Splits at the first separator: "Text = a = b" gives the key "Text" and the value "a = b".
    const qsizetype at = Text.indexOf(Separator);
    if (at < 0)
        return false;
    Key = Text.left(at);
    Value = Text.mid(at + Separator.size());
    return true;
}

// Anything that does not read as false counts as true.
bool ReadBoolean(const QString& Text) {
    return Text.trimmed().compare(QStringLiteral("False"), Qt::CaseInsensitive) != 0;
}

void ReadColumns(const TNode& List, TDFMData& Entry) {
    for (const TNode& item : List.Items) {
        QString key, value;
        if (item.IsList || !SplitPair(item.Text, key, value))
            continue;
        bool ok = false;
        const int column = key.trimmed().toInt(&ok);
        // "3 = False" gives column 3 with false; a key that is no number is kept as column -1.
        Entry.Columns.push_back({ok ? column : -1, ReadBoolean(value)});
    }
}

TDFMData ReadEntry(const TNode& List) {
    TDFMData entry;
    for (size_t i = 0; i < List.Items.size(); ++i) {
        const TNode& item = List.Items[i];
        if (item.IsList)
            continue;
        QString key, value;
        if (!SplitPair(item.Text, key, value)) {
            // The list after a bare "Columns" belongs to it, and ++i steps past it. Without a list
            // following, the word is ignored, as is a list that no "Columns" precedes.
            if (item.Text.trimmed() == QStringLiteral("Columns") && i + 1 < List.Items.size()
                && List.Items[i + 1].IsList)
                ReadColumns(List.Items[++i], entry);
            continue;
        }
        // Keys must match in letter case, and a repeated key overwrites the earlier value. An
        // unknown status name leaves the entry as it was, stsNoData unless set before.
        if (key == QStringLiteral("Component"))
            entry.ComponentName = value;
        else if (key == QStringLiteral("Label"))
            entry.LabelName = value;
        else if (key == QStringLiteral("Property"))
            entry.PropertyName = value;
        else if (key == QStringLiteral("Text"))
            entry.Text = value;
        else if (key == QStringLiteral("Status"))
            for (size_t s = 0; s < StatusNames.size(); ++s)
                if (value == StatusNames[s])
                    entry.Status = static_cast<TKW508AccessibilityStatus>(s);
    }
    return entry;
}

QString Quoted(const QString& Text) {
    QString doubled = Text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

} // namespace

QString StatusName(TKW508AccessibilityStatus Status) {
    return StatusNames[static_cast<size_t>(Status)];
}

std::vector<TDFMData> ReadAccessDataText(const QString& Data) {
    std::vector<TDFMData> entries;
    // Strings directly in the outer list are passed over, while each inner list gives an entry,
    // even an empty one.
    for (const TNode& item : TParser(Data).Parse().Items)
        if (item.IsList)
            entries.push_back(ReadEntry(item));
    return entries;
}

QString WriteAccessDataText(const std::vector<TDFMData>& Entries) {
    QStringList lists;
    for (const TDFMData& entry : Entries) {
        // The component is written even when its name is empty; the other texts are left out when
        // empty.
        QStringList strings{Quoted(QStringLiteral("Component = ") + entry.ComponentName)};
        if (!entry.LabelName.isEmpty())
            strings.append(Quoted(QStringLiteral("Label = ") + entry.LabelName));
        if (!entry.PropertyName.isEmpty())
            strings.append(Quoted(QStringLiteral("Property = ") + entry.PropertyName));
        if (!entry.Text.isEmpty())
            strings.append(Quoted(QStringLiteral("Text = ") + entry.Text));
        strings.append(Quoted(QStringLiteral("Status = ") + StatusName(entry.Status)));
        // Columns follow the status, as in ('Component = Grid' 'Status = stsOK' 'Columns' ('0 =
        // True' '1 = False')).
        if (!entry.Columns.empty()) {
            QStringList columns;
            for (const TDFMColumnData& column : entry.Columns)
                columns.append(Quoted(QString::number(column.fColumn) + Separator
                                      + (column.fValue ? QStringLiteral("True") : QStringLiteral("False"))));
            strings.append(Quoted(QStringLiteral("Columns")) + QStringLiteral(" (") + columns.join(u' ') + u')');
        }
        lists.append(u'(' + strings.join(u' ') + u')');
    }
    // No entries give "()", which reads back as no entries.
    return u'(' + lists.join(u' ') + u')';
}
