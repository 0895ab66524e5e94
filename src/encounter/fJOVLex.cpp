#include "fJOVLex.h"

QString PickLexiconCode(int LexApp) {
    return {};
}
