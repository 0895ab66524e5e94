#pragma once

#include "platform/StringList.h"

// The current patient's unresolved consults, and a consult's detail report.

// Only the exact answer "1" counts: the server adds a second flag when the user may complete
// them, and then this asks for no note dialog.
bool HasUnresolvedConsults();
struct TUnresolvedConsultFlags {
    bool Unresolved = false; // the patient has consults waiting for a note
    bool MayComplete = false;
};
extern TUnresolvedConsultFlags UnresolvedConsultFlags;
void LoadUnresolvedConsultFlags();
void LoadConsultDetail(TStringList& Dest, qint64 ConsultIEN);
