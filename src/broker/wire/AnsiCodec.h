#pragma once

#include <QByteArray>
#include <QString>

// The workstation's ANSI code page on the wire: Windows-1252, one byte per UTF-16 code unit, so
// a length counted in characters of the text is the length in bytes on the wire. A character the
// code page cannot hold becomes "?". Every byte decodes, and decoding then encoding gives the
// same bytes back.
QByteArray ToAnsi(QStringView Text);
QString FromAnsi(QByteArrayView Bytes);
