#pragma once

class RpcDispatcher;

// The user, parameter and settings procedures: the user's server parameters ("QLWU PARAM",
// "QLWU PARAMS", "QLWQV IDTVALID"), the electronic signature check ("QLWU VALIDSIG"), the
// symbol table for developers ("QLWUX SYMTAB"), patch and version questions ("QLWU PATCH",
// "QLWU VERSRV"), and the user's font size and saved sizes ("QLWCH ..."). All are application
// procedures and work on the signed-on user's own data.
void RegisterSettingsHandlers(RpcDispatcher& dispatcher);
