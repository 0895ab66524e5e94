/*
 * Runs a spelling or grammar check over a text. WordSpellCheck gets the checker from
 * LoadedChecker, which keeps it in the shared State() between calls, then steps through the text
 * and opens the dialog only when something is flagged. SetTextCheckerLoader works on the same
 * state, so a new loader takes effect at the next check.
 */
#include "uWordSpell.h"

#include "TextCheckRun.h"
#include "TextChecker.h"
#include "fSpellCheck.h"
#include "fWordNotify.h"

#include "common/MessageBox.h"
#include "platform/Screen.h"

#include <QPointer>

namespace {

struct TWordSpellState {
    TTextCheckerLoader Loader;
    std::unique_ptr<ITextChecker> Checker;
    QPointer<TfrmWordNotify> Notice;
};

TWordSpellState& State() {
    static TWordSpellState state;
    return state;
}

// The notice goes away on every way out of the load, a failed one included.
class TShownNotice {
public:
    explicit TShownNotice(TfrmWordNotify* Notice) : FNotice(Notice) {
        FNotice->show();
        // Painted at once, because the load that follows blocks the event loop.
        FNotice->repaint();
        ProcessMessages();
    }
    ~TShownNotice() {
        if (FNotice)
            FNotice->hide();
    }
    TShownNotice(const TShownNotice&) = delete;
    TShownNotice& operator=(const TShownNotice&) = delete;

private:
    QPointer<TfrmWordNotify> FNotice;
};

// Loaded once per run; a failed load is tried again at the next check.
ITextChecker* LoadedChecker() {
    TWordSpellState& state = State();
    if (state.Checker)
        return state.Checker.get();
    if (!state.Notice)
        state.Notice = CreateForm<TfrmWordNotify>(nullptr);
    const TShownNotice notice(state.Notice);
    const THourglass hourglass;
    // A null result leaves Checker empty, and that is what makes the next call load again.
    state.Checker = state.Loader ? state.Loader() : LoadTextChecker();
    return state.Checker.get();
}

} // namespace

bool WordSpellCheck(QString& Text, bool Spell) {
    ITextChecker* checker = LoadedChecker();
    if (!checker)
        return false;
    TTextCheckRun run(*checker, Text, Spell);
    // With nothing flagged the dialog is skipped. Text is written only below this point, so a
    // cancelled check leaves it alone.
    if (run.Next() && !CheckTextInDialog(run))
        return false;
    Text = run.Text();
    ShowMessageBox(Spell ? QStringLiteral("The spelling check is complete.")
                         : QStringLiteral("The grammar check is complete."),
                   Spell ? QStringLiteral("Spell Check") : QStringLiteral("Grammar Check"), MB_ICONINFORMATION);
    return true;
}

TTextCheckerLoader SetTextCheckerLoader(TTextCheckerLoader Loader) {
    // Without this, LoadedChecker would go on returning the old checker and never call the new
    // loader.
    State().Checker.reset();
    return std::exchange(State().Loader, std::move(Loader));
}
