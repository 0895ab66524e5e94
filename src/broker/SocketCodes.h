#pragma once

// Users read the broker's error table, which numbers socket errors the workstation's way; these
// map the POSIX numbers onto it so every error keeps its familiar text.
int SocketCodeFromErrno(int Errno);
// Resolver failures (getaddrinfo results).
int SocketCodeFromResolver(int GaiError);
