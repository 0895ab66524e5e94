#pragma once

class RpcDispatcher;

// The client's debug report after a server error, kept for support staff in arrival order:
//   "QLDEBUG SAVEDESC" (key, list)   the failure's description lines
//   "QLDEBUG SAVERPCS" (key, list)   the lines of one call-log entry; an empty list is kept too
// The key is "DUZ^mm/dd/yyyy hh:mm:ss"; one naming another user's DUZ is refused. Both answer "1".
void RegisterDebugReportHandlers(RpcDispatcher& dispatcher);
