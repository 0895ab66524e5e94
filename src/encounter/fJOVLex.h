#pragma once

#include <QString>

// The code search of the diagnosis and procedure pages for lexicon application LexApp: the
// chosen code and narrative, "" when none. The search itself is not built yet: nothing is chosen.
QString PickLexiconCode(int LexApp);
