/*
 * Copies, appends, reverses and frees string lists, and copies lines between lists and controls
 * reached through ILineAccess. The QuickCopy overloads check the kind of each ILineAccess side
 * first and then move the text as a QStringList. The freeing functions take the owning pointer by
 * reference and leave it null.
 */
#include "ListHelpers.h"

namespace {

void CheckLineKind(const ILineAccess& Object) {
    switch (Object.LineKind()) {
    case ILineAccess::TLineKind::lkLines:
        return;
    case ILineAccess::TLineKind::lkRichEditLines:
        throw QuickCopyError(
            QStringLiteral("You must pass the TRichEdit object into QuickCopy, NOT it's Lines property."));
    case ILineAccess::TLineKind::lkUnsupported:
        throw QuickCopyError(QStringLiteral("Unsupported object type (") + Object.ClassName()
                             + QStringLiteral(") passed into QuickCopy."));
    }
}

} // namespace

void AssignLines(const TStringList& Src, TStringList& Dest) {
    Dest.Assign(Src);
}

void AppendLines(const TStringList& Src, TStringList& Dest) {
    if (Src.Count() == 0)
        return;
    if (&Src == &Dest) {
        // AddStrings would chase its own growing end.
        TStringList copy;
        copy.Assign(Src);
        Dest.AddStrings(copy);
        return;
    }
    Dest.AddStrings(Src);
}

void InvertList(TStringList& List) {
    List.BeginUpdate();
    // Swaps pairs from the ends inwards; with five lines it swaps 0 and 4, then 1 and 3, and the
    // middle one stays.
    for (int i = 0; i < List.Count() / 2; ++i)
        List.Exchange(i, List.Count() - 1 - i);
    List.EndUpdate();
}

bool QuickCopy(const TStringList& From, TStringList& To) {
    To.Assign(From.ToQStringList());
    return true;
}

bool QuickCopy(const TStringList& From, ILineAccess& To) {
    CheckLineKind(To);
    To.SetLines(From.ToQStringList());
    return true;
}

bool QuickCopy(const ILineAccess& From, TStringList& To) {
    CheckLineKind(From);
    To.Assign(From.Lines());
    return true;
}

bool QuickCopy(const ILineAccess& From, ILineAccess& To) {
    CheckLineKind(From);
    // Both sides are checked before any line is read or set, so a refusal leaves To as it was.
    CheckLineKind(To);
    To.SetLines(From.Lines());
    return true;
}

void FreeListWithObjects(std::unique_ptr<TStringList>& List, bool FreeObjects) {
    if (!List)
        return;
    // Without FreeObjects, the list's own ownership setting decides what happens to the objects.
    if (FreeObjects) {
        // Freed here, so the list must not free them a second time.
        List->SetOwnsObjects(false);
        // An object must hang on one line at most, or it would be deleted twice; a line without an
        // object is harmless, as deleting null does nothing.
        for (int i = List->Count() - 1; i >= 0; --i)
            delete List->Objects(i);
    }
    List.reset();
}

void FreeObjectList(std::unique_ptr<TStringList>& List) {
    FreeListWithObjects(List, true);
}
