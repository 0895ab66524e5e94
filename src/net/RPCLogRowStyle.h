#pragma once

#include <QString>

// How a row of the call-log window is painted; later rules win.
enum class TRPCLogRowStyle {
    rsPlain,   // window text on cream
    rsMarker,  // a flag or a form's lifecycle entry: blue on the tooltip background
    rsMatch,   // the search text occurs in the record or the name: red on yellow
};

TRPCLogRowStyle RPCLogRowStyle(const QString& Name, const QString& RecordText, const QString& SearchText);
