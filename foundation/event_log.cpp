/*
 * Sends events to whichever sink is installed, falling back to syslog, and builds the standard
 * details text for events about a server class. The installed sink is an atomic pointer read on
 * every call, so it can be swapped at any time, while the object it points to stays the caller's
 * to keep alive.
 */
#include "foundation/event_log.h"

#include <syslog.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<IRegistroEventos*> g_registro{nullptr};

// readlink adds no terminator, so the length it returns builds the string; a failure gives an
// empty path, and a longer path is cut to 260 bytes.
std::string CaminhoDoPrograma() {
    char buf[261];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

}  // namespace

void RegistroEventosSyslog::Registra(uint16_t tipo, uint32_t idEvento, const std::string& texto,
                                     const std::string& detalhes) {
    // Error and warning map to their syslog levels; information and any other type go out as
    // LOG_INFO.
    const int prioridade = tipo == EVENTLOG_ERROR_TYPE     ? LOG_ERR
                           : tipo == EVENTLOG_WARNING_TYPE ? LOG_WARNING
                                                           : LOG_INFO;
    // Opening the log around each message makes every message carry the source name as its
    // identity.
    openlog(kFonteEventos, LOG_PID, LOG_USER);
    // The identifier prints as eight hex digits, for example [800706BA].
    syslog(prioridade, "[%08X] %s %s", idEvento, texto.c_str(), detalhes.c_str());
    closelog();
}

IRegistroEventos& RegistroEventos() {
    // Built on first use and kept for the rest of the program.
    static RegistroEventosSyslog padrao;
    IRegistroEventos* instalado = g_registro.load();
    return instalado ? *instalado : padrao;
}

void DefineRegistroEventos(IRegistroEventos* registro) {
    g_registro.store(registro);
}

std::string TextoHResult(HRESULT hr) {
    // Switching on the unsigned bits lets negative HRESULTs match their usual hex spelling.
    switch (static_cast<uint32_t>(hr)) {
        case 0x00000000u:
            return "A operação foi concluída com êxito.";
        case 0x80004001u:
            return "Não implementado.";
        case 0x80004003u:
            return "Ponteiro inválido.";
        case 0x80004005u:
            return "Erro não especificado.";
        case 0x80070005u:
            return "Acesso negado.";
        case 0x8007000Eu:
            return "Memória insuficiente para concluir esta operação.";
        case 0x80070057u:
            return "Parâmetro incorreto.";
        case 0x800706BAu:
            return "O servidor RPC não está disponível.";
        case 0x80010108u:
            return "O objeto chamado foi desconectado de seus clientes.";
        case 0x8002000Au:
            return "Estouro de capacidade.";
        default:
            return {};
    }
}

void RegistraEvento(const CLSID& clsid, HRESULT hr, uint16_t tipo, const std::string& texto) {
    // Sixteen bytes hold "0x", up to eight hex digits and the terminator.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", static_cast<uint32_t>(hr));
    // For example, 0x800706BA gives "\nHR: 0x800706BA (O servidor RPC não está disponível.)", then
    // the CLSID and program lines; an unknown code leaves the parentheses empty.
    const std::string detalhes = std::string("\nHR: ") + hex + " (" + TextoHResult(hr) +
                                 ")\nCLSID: " + TextoGuid(clsid) +
                                 "\nPrograma: " + CaminhoDoPrograma() + "\n";
    RegistroEventos().Registra(tipo, static_cast<uint32_t>(hr), texto, detalhes);
}
