// TCP sockets of the remote endpoint: the server's listener, a desktop's connection to it.
// Both are close-on-exec, non-blocking and send small messages at once (no Nagle delay).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace rivedu {

// A listener on the address (numeric IPv4 or IPv6) and port, or -1 with errno set.
int EscutaTcp(const std::string& endereco, uint16_t porta);
// Accepts one connection of the listener: its descriptor, and in `par` a number that stands for
// the peer's address (the connection limits count connections of one address together); -1 with
// errno set when accepting fails.
int AceitaTcp(int escuta, uint32_t* par);
// A socket connected to the machine (name or address) and port within `limite`, or -1 when it
// cannot be reached.
int ConectaTcp(const std::string& maquina, uint16_t porta, std::chrono::milliseconds limite);

}  // namespace rivedu
