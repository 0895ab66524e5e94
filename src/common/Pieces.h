#pragma once

#include "platform/StringList.h"

#include <QList>
#include <QString>

// Piece records: a line split at one delimiter character, pieces numbered from 1. A missing
// piece reads as "", and a piece number below 1 means piece 1, so no malformed reply throws.

QString ExtractPiece(const QString& Text, QChar Delim, int PieceNum);
// Always Last - First delimiters, also where Text has fewer pieces ("a^b", 1..4 gives "a^b^^"),
// so callers can rebuild fixed-layout records from it.
QString ExtractPieces(const QString& Text, QChar Delim, int First, int Last);
QString Piece(const QString& Text, QChar Delim, int PieceNum);
QString Pieces(const QString& Text, QChar Delim, int First, int Last);
// Pads with delimiters when Text is too short ("a^b", piece 4 := x gives "a^b^^x").
void SetPiece(QString& Text, QChar Delim, int PieceNum, const QString& NewPiece);

// Ordinal comparison, -1, 0 or 1; CaseInsensitive folds only a to z, as ComparePieces does.
int CompareOrdinalText(const QString& A, const QString& B, bool CaseInsensitive);

// The sign of the first differing listed piece, in the order given; 0 when all are equal or the
// list is empty. CaseInsensitive folds only a to z, and to capitals: "_" then sorts after "a"
// as well as "A", and letters beyond z keep their case.
int ComparePieces(const QString& S1, const QString& S2, const QList<int>& PieceNums, QChar Delim,
                  bool CaseInsensitive);

// Not stable: lines with equal pieces may change places. A list that keeps itself sorted, or
// has fewer than two lines, is left alone.
void SortByPiece(TStringList& List, QChar Delim, int PieceNum, bool Descending = false);

// Sectioned replies: "~Name" starts a section, which runs to the next "~" line; inside it "d"
// lines carry the default and "i" lines the items. Other lines, empty ones too, are ignored.
QString SectionDefault(const TStringList& Src, const QString& Section);
void SectionItems(TStringList& Dest, const TStringList& Src, const QString& Section);
