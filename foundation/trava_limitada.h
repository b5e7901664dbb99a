// A flock(2) taken with a bound on the wait, and who holds a lock that is not given.
#pragma once

#include <chrono>
#include <string>

// Takes the lock on the open file (exclusive or shared), trying again until `limite` has passed;
// false when it is still held then (errno EWOULDBLOCK) or cannot be taken (errno set).
bool TomaTravaLimitada(int fd, bool exclusiva, std::chrono::milliseconds limite);

// Who holds a flock on the file open as `fd`, for a person: "processo 123 (flock, usuário
// nobody)"; "outro processo" when the system does not tell.
std::string QuemTrava(int fd);
