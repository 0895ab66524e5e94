#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One broker message as halvod sees it, after the bytes are decoded (AnsiCodec.h).

// The digit that starts each parameter on the wire. The client never sends its "undefined" type:
// it skips such a slot and the later parameters move up.
enum class WireParamType { Literal = 0, Reference = 1, List = 2, Global = 3, Empty = 4, Stream = 5 };

struct WireEntry {
    QString Subscript;
    QString Value;

    friend bool operator==(const WireEntry&, const WireEntry&) = default;
};

struct WireParam {
    WireParamType Type = WireParamType::Empty;
    QString Value;            // literal, reference, stream
    QList<WireEntry> Entries; // list, global: in the order they arrived

    bool IsList() const { return Type == WireParamType::List || Type == WireParamType::Global; }
    friend bool operator==(const WireParam&, const WireParam&) = default;
};

enum class WireKind {
    Command, // "10": the connection's own commands, TCPConnect and #BYE#
    Call,    // "11": a remote procedure
};

struct WireRequest {
    WireKind Kind = WireKind::Call;
    int CountWidth = 5;               // digits of every length prefix
    QString RpcVersion;               // calls only
    QString Name;                     // procedure or command
    bool HasParameterSection = true;  // #BYE# carries none at all
    QList<WireParam> Params;

    friend bool operator==(const WireRequest&, const WireRequest&) = default;
};

// One answer: two length-prefixed segments and the data. A non-empty security segment is an
// error the client raises with that text; the application segment "U411" asks for a resend.
struct WireReply {
    QString SecuritySegment;
    QString ApplicationSegment;
    QString Data;

    // A single value: the client compares the whole reply text ("accept", "1"), so no line break.
    static WireReply Value(const QString& Text);
    // An array: every line ended by CR LF, so a trailing break adds no empty line on the client.
    static WireReply Lines(const QStringList& Lines);
    static WireReply ServerError(const QString& Text);
    // The server's procedure error: chr(24) then the text, which the client raises as error 20002.
    static WireReply ApplicationError(const QString& Text);
    // "Incomplete read": the client reads this answer, drops it and sends the same message again.
    static WireReply Incomplete();

    friend bool operator==(const WireReply&, const WireReply&) = default;
};
