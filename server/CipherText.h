#pragma once

#include <QString>

// Whether text carries the cipher's row marks at both ends (KOFCipher.h). Decrypt gives "" both
// for an enciphered empty text and for text that was never enciphered; only this tells them
// apart, and one-time handles are recognised by not being enciphered.
bool IsEnciphered(const QString& text);
