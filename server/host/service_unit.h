// The systemd unit of the service that "-Service" registers.
//
// The service runs as the system user kUsuarioServico in the group of the same name, with the
// socket's folder /run/vozerovire (RuntimeDirectory) open to that group, and under systemd's
// hardening: no new privileges, the whole file system read-only (ProtectSystem=strict) except the
// folders the server writes, a private /tmp, Unix sockets only. The folders it writes are read
// from the machine hive when the unit is written: the hive's own folder (error marks), the
// installation's "Relatorios" (layouts, files clients send) and "Cadastros" (the suite's
// database), and each registered company's "CL" and "DF" folders. A folder registered later is
// writable by the service only after "-Service" writes the unit again.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kUsuarioServico = "vozerovire";

// The absolute folders the service writes, without a final "/", each once, in order. Folders
// whose text is not an absolute path or holds a control character are left out.
std::vector<std::string> PastasGravadasPeloServico();

// The unit's text for the program at that path; false when the path cannot stand in a unit (not
// absolute, or holding a control character).
bool TextoUnidadeServico(const std::string& programa, std::string* texto);
