#pragma once

// The screen cursor. One state, not a stack: an error path sets it back to the default
// whatever was shown before, and the guards below restore only what they set themselves.
enum class TCursor { crDefault, crHourGlass };

TCursor ScreenCursor();
void SetScreenCursor(TCursor Cursor);

// Shows the hourglass while it lives, when the cursor was the default one (or always when
// asked to), and puts the default back on every path.
class THourglass {
public:
    explicit THourglass(bool show = true);
    ~THourglass();
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;

private:
    bool FSet = false;
};

// Processes the pending events of the application once, when there is an application.
void ProcessMessages();
