#pragma once

#include <QString>
#include <functional>
#include <memory>

class ITextChecker;

// Checks the spelling (Spell) or the grammar of Text with the user, in the check's own dialog.
// True when the check reached the end of the text, or found nothing to flag; Text then holds
// the user's changes. False, with Text as it was, when the user cancelled or the dictionaries
// cannot be loaded. The dictionaries load on the first call that finds them, with a notice.
bool WordSpellCheck(QString& Text, bool Spell);

// What loads the dictionaries; returns the loader it replaces and drops what is loaded, so
// tests can load other dictionaries or none. An empty one restores the hunspell "en_US" one.
using TTextCheckerLoader = std::function<std::unique_ptr<ITextChecker>()>;
TTextCheckerLoader SetTextCheckerLoader(TTextCheckerLoader Loader);
