#pragma once

#include "WireMessage.h"

#include <QByteArray>
#include <QByteArrayView>

// The server side of the broker wire format. Requests are read by their structure, never by
// looking for chr(4): a value may hold chr(4), and only the length prefixes say where it ends.

inline constexpr qsizetype kMaxMessageBytes = 64 * 1024 * 1024;
// The client counts its parameters in 16 bits.
inline constexpr qsizetype kMaxParameters = 65535;
// Entries of all list parameters of one message together; a note of thousands of lines fits.
inline constexpr qsizetype kMaxEntries = 200000;

enum class ParseStatus { Incomplete, Complete, Malformed };

struct ParseResult {
    ParseStatus Status = ParseStatus::Incomplete;
    WireRequest Request; // when Complete
    qsizetype Consumed = 0; // when Complete: the message's bytes, its chr(4) included
    QString Error;       // when Malformed: what was wrong and at which byte
};

// The message at the start of Bytes. A prefix of a valid message is Incomplete, never Malformed.
ParseResult ParseRequest(QByteArrayView Bytes);

// The same parse, resumed across calls over a buffer that only grows at its end, so that a large
// message arriving in many pieces is read once rather than once per piece. After a result other
// than Incomplete it starts afresh, and the caller drops the consumed bytes.
class RequestParser {
public:
    ParseResult Parse(QByteArrayView Buffer);

private:
    enum class Stage { Header, Parameter, FirstEntry, NextEntry };
    void Step(QByteArrayView Buffer);
    void Reset();

    Stage FStage = Stage::Header;
    qsizetype FPos = 0; // first byte not yet part of a finished step
    qsizetype FEntries = 0;
    bool FDone = false;
    WireRequest FRequest;
};

// The bytes the client would send for Request. With ParseRequest, parse then encode gives the
// message back; the encoding of an empty list is the client's "00000".
QByteArray EncodeRequest(const WireRequest& Request);

// <length><security segment><length><application segment><data>chr(4). A segment is cut to the
// 255 bytes its length can count. chr(4) in the data would end the reply early on the client, so
// it is sent as "?", the code page's mark for what it cannot carry.
QByteArray EncodeReply(const WireReply& Reply);
