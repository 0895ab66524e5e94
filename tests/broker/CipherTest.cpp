/*
 * Checks the cipher's row table, then Encrypt and Decrypt built on it, and the helper that cuts
 * delimited text into pieces. Encrypting swaps characters between two rows, so the round trip
 * works only while the rows are permutations of one another, which the first test makes sure of.
 */
#include "broker/wire/KOFCipher.h"
#include "support/QtPrinters.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(Cipher, TableRowsArePermutationsOfOneSetWithoutCaret) {
    const QStringList& rows = CipherRows();
    ASSERT_EQ(rows.size(), 20);
    const QString sorted = [&] {
        QString s = rows[0];
        std::sort(s.begin(), s.end());
        return s;
    }();
    for (const QString& row : rows) {
        QString s = row;
        std::sort(s.begin(), s.end());
        EXPECT_EQ(s, sorted) << "a row must hold the same characters as every other, each once";
        EXPECT_FALSE(row.contains(u'^')) << "ciphertexts are joined with ^ on the wire";
        for (const QChar c : row)
            EXPECT_GT(c.unicode(), 32);
    }
    // No character occurs twice in the first row; since the other rows sort to the same string,
    // this holds for them too.
    EXPECT_EQ(QSet<QChar>(sorted.begin(), sorted.end()).size(), sorted.size());
}

TEST(Cipher, EncryptThenDecryptGivesTheTextBack) {
    const QString texts[] = {"", "ACCESS;VERIFY", "QL ZAMR GUI CHART", "a^b~c|\x7f", QString::fromUtf8("é€")};
    for (const QString& text : texts) {
        // Repeated because Encrypt picks the two rows itself.
        for (int round = 0; round < 20; ++round) {
            const QString cipher = Encrypt(text);
            ASSERT_EQ(cipher.size(), text.size() + 2);
            // The first and last characters carry the row numbers plus 32, so '#' (35) means row
            // 3. The rows must differ, or the text would go out unchanged.
            const int i = cipher.front().unicode() - 32, j = cipher.back().unicode() - 32;
            EXPECT_TRUE(i >= 0 && i < 20 && j >= 0 && j < 20 && i != j);
            EXPECT_EQ(Decrypt(cipher), text);
        }
    }
}

TEST(Cipher, CharactersInNoRowPassUnchanged) {
    const QString outside = QString(" ^") + QChar(0xE9) + QChar(0x20AC);
    // Skips the leading row character and leaves out the trailing one.
    EXPECT_EQ(Encrypt(outside).mid(1, outside.size()), outside);
    // "b" and "c" have no counterpart in the shorter target, so they are dropped.
    EXPECT_EQ(Translate("abc", "abc", "x"), "x");
}

TEST(BrokerPiece, PiecesByOneOrMoreDelimiterCharacters) {
    struct Case {
        QString text, delim;
        int first, last;
        QString expected;
    };
    // A last piece of 0 means just the first one asked for, and a piece past the end is empty.
    const Case cases[] = {
        {"a^b^c", "^", 2, 0, "b"},
        {"a^^c", "^", 1, 3, "a^^c"},   // an empty middle piece keeps both delimiters
        {"a^b^", "^", 1, 3, "a^b"},    // an empty last piece drops its delimiter
        {"a~~b~~c", "~~", 2, 3, "b~~c"},
        {"a^b", "^", 5, 0, ""},
        {"", "^", 1, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BrokerPiece(c.text, c.delim, c.first, c.last), c.expected) << c.text.toStdString();
}
