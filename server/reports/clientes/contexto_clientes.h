// The customer and supplier report context of a TQCL_Conciliacao object: what
// ITQCL_Conciliacao::Inicializa fixes for every customer or supplier report of the session — the
// company, user and session, the accounting module's and this module's data folders, the user's
// visible branches and restricted histories as they were at that moment, the accounting-balance
// server (kept open for the context's life) and whether dates are shown with four-digit years.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/hresult.h"
#include "foundation/suite/saldo_contabil.h"
#include "foundation/suite/usuario.h"

class CContextoClientes {
  public:
    // S_OK; 1 when the company key or its "CN" or "CL" folder is missing; or the HRESULT of the
    // user server, the history-permission server or the accounting-balance server. The context
    // keeps the result: Pronto() tells whether a report can run on it.
    HRESULT Inicializa(const std::string& bsNome, uint16_t iUsuario, int32_t lNumeroSessao);

    // S_OK after a complete Inicializa; otherwise what stopped it (E_UNEXPECTED before any, and
    // E_FAIL for the missing folders), as a failure.
    HRESULT Pronto() const { return pronto_; }

    const std::string& Empresa() const { return empresa_; }
    uint16_t Usuario() const { return usuario_; }
    int32_t Sessao() const { return sessao_; }
    const std::string& DiretorioContabil() const { return diretorioContabil_; }
    const std::string& Diretorio() const { return diretorio_; }
    const TABELA_FILIAIS& Filiais() const { return filiais_; }
    // The restricted history codes, without the terminating 0.
    const std::vector<int16_t>& HistoricosRestritos() const { return restritos_; }
    IAccountingBalances& Saldos() const { return *saldos_; }
    bool AnoQuatroDigitos() const { return anoQuatroDigitos_; }

    // Whether the branch (0-999) is one the user may see.
    bool FilialVisivel(int32_t filial) const;

  private:
    HRESULT pronto_ = E_UNEXPECTED;
    std::string empresa_;
    uint16_t usuario_ = 0;
    int32_t sessao_ = 0;
    std::string diretorioContabil_;
    std::string diretorio_;
    TABELA_FILIAIS filiais_{};
    std::vector<int16_t> restritos_;
    std::unique_ptr<IAccountingBalances> saldos_;
    bool anoQuatroDigitos_ = false;
};
