// CCNSBase: the session every business object of the server starts from. Inicializa turns the
// company name, user and session that the client passes into the company's data folders, read
// from the company key of the machine hive; a company without a key leaves the folders empty (the
// stores then look in the server's current folder) and still succeeds.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/hresult.h"
#include "foundation/profiler.h"

class CCNSBase {
  public:
    CCNSBase() = default;
    virtual ~CCNSBase() = default;

    HRESULT Inicializa(const std::string& bsNome, uint16_t iUsuario, int32_t lNumeroSessao);
    HRESULT Finaliza();

    const std::string& NomeEmpresa() const { return m_sNomeEmpresa; }
    const std::string& Modulo() const { return m_sModulo; }
    // This module's data folder ("CL" of the company key), ending in "/"; empty when unknown.
    const std::string& Diretorio() const { return m_sDiretorio; }
    // The accounting module's data folder ("CN"), ending in "/"; empty when unknown.
    const std::string& DiretorioContabil() const { return m_sDiretorioContabil; }
    uint16_t Usuario() const { return m_iUsuario; }
    int32_t NumeroSessao() const { return m_lNumeroSessao; }

    // The profiler through which every business operation opens its trace scope; none by default.
    CTimer* Rastreio() const { return m_pTimer; }
    void DefineRastreio(CTimer* timer) { m_pTimer = timer; }

  protected:
    int32_t m_lNumeroSessao = 0;
    uint16_t m_iUsuario = 0;
    std::string m_sModulo;
    std::string m_sDiretorio;
    std::string m_sDiretorioContabil;
    std::string m_sNomeEmpresa;
    CTimer* m_pTimer = nullptr;
};
