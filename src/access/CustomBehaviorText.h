#pragma once

#include <QString>

// A behaviour sent to the plug-in through RegisterCustomBehavior: its type and two texts.
struct TCustomBehavior {
    int BehaviorType = 0;
    QString Before;
    QString After;
    friend bool operator==(const TCustomBehavior&, const TCustomBehavior&) = default;
};

// A part may be at most this long: its length is written as one byte in hexadecimal.
constexpr int MaxBehaviorPartLength = 255;

// The behaviour as the master keeps it to know what it has already sent: each of the type (in
// decimal), Before and After as two upper-case hexadecimal digits of its length and the part.
// A part longer than 255 characters raises "RegisterCustomBehavior parameter can not be more
// than 255 characters long".
QString EncodeCustomBehavior(const TCustomBehavior& Behavior);
// The three parts back; a type that is no number reads as 0. Text that is not exactly three
// parts raises "Corrupted Custom Behavior".
TCustomBehavior DecodeCustomBehavior(const QString& Text);
