// Registration of the server in the machine hive (under SOFTWARE\Classes): the application entry,
// the ProgIDs and class entries of every class with LocalServer32 = the program's full path, the
// type library and interfaces; as a service also LocalService, ServiceParameters and a systemd
// unit file, in the folder VOZ_SYSTEMD_DIR names (default /etc/systemd/system).
#pragma once

#include <string>

inline constexpr const char* kNomeServico = "RIVEDU";
inline constexpr const char* kArquivoUnidade = "rivedu.service";

std::string PastaUnidadesSystemd();


// 0 or the registry's error code; `erro` says what failed.
long RegistraServidor(const std::string& programa, bool comoServico, std::string* erro);
long DesregistraServidor(std::string* erro);
