/*
 * Builds one shared set of hooks, empty, on the first call.
 */
#include "JOVEditorHooks.h"

TJOVEditorHooks& JOVEditorHooks() {
    static TJOVEditorHooks hooks;
    return hooks;
}
