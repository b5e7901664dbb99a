// Reports for the system log, under the source name "VO Zerovire".
#pragma once

#include <cstdint>
#include <string>

#include "foundation/guid.h"
#include "foundation/hresult.h"

inline constexpr uint16_t EVENTLOG_ERROR_TYPE = 1;
inline constexpr uint16_t EVENTLOG_WARNING_TYPE = 2;
inline constexpr uint16_t EVENTLOG_INFORMATION_TYPE = 4;

inline constexpr const char* kFonteEventos = "VO Zerovire";

class IRegistroEventos {
  public:
    virtual ~IRegistroEventos() = default;
    // One event: its type, identifier and two strings (the text, then the details).
    virtual void Registra(uint16_t tipo, uint32_t idEvento, const std::string& texto,
                          const std::string& detalhes) = 0;
};

// syslog(3), facility user, with the source name as identity.
class RegistroEventosSyslog : public IRegistroEventos {
  public:
    void Registra(uint16_t tipo, uint32_t idEvento, const std::string& texto,
                  const std::string& detalhes) override;
};

// The sink in use (syslog until another is installed; nullptr restores it). The caller keeps the
// installed object alive.
IRegistroEventos& RegistroEventos();
void DefineRegistroEventos(IRegistroEventos* registro);

// Reports an event about a server class: the text, then "HR: 0x... (text)", the class identifier
// and the running program's path; the event identifier is the HRESULT's 32 bits.
void RegistraEvento(const CLSID& clsid, HRESULT hr, uint16_t tipo, const std::string& texto);

// A readable Portuguese text for the HRESULTs this system meets; empty for others.
std::string TextoHResult(HRESULT hr);
