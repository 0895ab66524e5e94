#pragma once

// SIGINT and SIGTERM end the event loop instead of the process, so that the database is closed
// and a temporary one removed.
void QuitOnShutdownSignals();
