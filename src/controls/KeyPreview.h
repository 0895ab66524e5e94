#pragma once

class QEvent;
class QObject;

// A base form sees every key pressed in its window before the focused control does, and a key it
// handles goes no further. Forms embedded in another form leave their keys to the window's form.

// Told of every input event before it is delivered (the input hooks), so that the preview takes
// a key once, at its first receiver, and not again as it passes up to the parents.
void NoteKeyForPreview(QObject* Receiver, const QEvent* Event);
void InstallKeyPreview();
void RemoveKeyPreview();
