/*
 * Keeps the user's note titles and preferences, the patch test and the site parameters after the
 * first request, so later ones cost no server call. Each getter fills its own slot in one shared
 * static TCaches and returns what it holds. The slots do not record whose answers they are, so
 * ClearPEKCaches has to run before another user's values are wanted.
 */
#include "PEKCaches.h"

#include "ReplyLines.h"
#include "User.h"
#include "rCore.h"
#include "rEntryNames.h"
#include "uCore.h"

#include "common/Pieces.h"
#include "net/QLNet.h"

namespace {

constexpr int kProgressNotes = 3;

// An empty slot means not asked yet, which keeps it apart from a cached false or an empty reply.
struct TCaches {
    std::optional<TNoteTitles> Titles;
    std::optional<TPEKPrefs> Prefs;
    std::optional<bool> PatchInstalled;
    std::optional<QString> SiteParameters;
};

TCaches& Caches() {
    static TCaches caches;
    return caches;
}

// The reply has no section line of its own: one is put in front, so it reads as one section.
TNoteTitles LoadPersonalNoteTitles() {
    TStringList reply;
    reply.Add(QStringLiteral("~SHORT LIST"));
    reply.AddStrings(CallLines(QStringLiteral("PEK PERSONAL TITLE LIST"), {User->DUZ(), kProgressNotes}));
    TStringList items;
    SectionItems(items, reply, QStringLiteral("SHORT LIST"));
    const QString byDefault = SectionDefault(reply, QStringLiteral("SHORT LIST"));
    // Without a default title the IEN becomes 0 and the name stays empty.
    return {IENOf(Piece(byDefault, u'^', 1)), Piece(byDefault, u'^', 2), items.ToQStringList()};
}

TPEKPrefs LoadDocumentPreferences() {
    const QString line = RemoteCallText(QStringLiteral("PEK GET PERSONAL PREFERENCES"), {User->DUZ()});
    const auto piece = [&](int n) { return Piece(line, u'^', n); };
    TPEKPrefs prefs;
    prefs.DfltLoc = IENOf(piece(2));
    prefs.DfltLocName = EntryDisplayName(prefs.DfltLoc, 44);
    // Any value other than "A" sorts descending.
    prefs.SortAscending = piece(4) == QStringLiteral("A");
    prefs.SortBy = piece(3);
    prefs.AskNoteSubject = piece(8) == QStringLiteral("1");
    prefs.DfltCosigner = IENOf(piece(9));
    prefs.DfltCosignerName = EntryDisplayName(prefs.DfltCosigner, 200);
    prefs.MaxNotes = piece(10).toInt(); // 0 when not a number
    const QString cosign = RemoteCallText(QStringLiteral("PEK REQUIRES COSIGNATURE"), {kProgressNotes, 0, User->DUZ()});
    prefs.AskCosigner = Piece(cosign, u'^', 1) == QStringLiteral("1");
    return prefs;
}

} // namespace

const TNoteTitles& NoteTitles() {
    std::optional<TNoteTitles>& titles = Caches().Titles;
    // If loading throws, the slot stays empty and the next call tries again.
    if (!titles)
        titles = LoadPersonalNoteTitles();
    return *titles;
}

const TPEKPrefs& PEKPrefs() {
    std::optional<TPEKPrefs>& prefs = Caches().Prefs;
    if (!prefs)
        prefs = LoadDocumentPreferences();
    return *prefs;
}

bool DocumentPatchInstalled() {
    std::optional<bool>& installed = Caches().PatchInstalled;
    if (!installed)
        installed = IsPatchInstalled(QStringLiteral("PEK*1.0*175"));
    return *installed;
}

const QString& DocumentSiteParameters() {
    std::optional<QString>& parameters = Caches().SiteParameters;
    if (!parameters)
        parameters = RemoteCallText(QStringLiteral("PEK GET SITE PARAMETERS"), {});
    return *parameters;
}

// Destroys the cached values, so references handed out earlier by NoteTitles, PEKPrefs or
// DocumentSiteParameters must not be used afterwards.
void ClearPEKCaches() {
    Caches() = TCaches();
}
