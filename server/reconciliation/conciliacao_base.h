// CConciliacaoBase: the accounting reconciliation of a company session. Concilia compares the
// statement entries of one branch, bank account and period with the journal entries posted to that
// account (of every branch the user may see) and marks, in memory, which correspond; the two lists
// stay until the next Concilia and are read back in their order. Nothing is written to any file.
//
// Concilia answers S_OK; kConciliaSemFilial ... kConciliaSemDataFinal for a zero argument (the
// lists then stay as they were); kConciliaSemExtrato when the account has no statement file for
// the branch; or the failure of the history codes store, the statement store or the journal
// reader. Any failure after the arguments were checked leaves both lists empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/hresult.h"
#include "foundation/session_base.h"
#include "server/host/typelib/records_accounting.h"
#include "server/host/typelib/records_settings.h"
#include "server/settings/fonte_historicos.h"

inline constexpr HRESULT kConciliaSemFilial = static_cast<HRESULT>(0x800416A9u);
inline constexpr HRESULT kConciliaSemConta = static_cast<HRESULT>(0x800416AAu);
inline constexpr HRESULT kConciliaSemDataInicial = static_cast<HRESULT>(0x800416ABu);
inline constexpr HRESULT kConciliaSemDataFinal = static_cast<HRESULT>(0x800416ACu);
inline constexpr HRESULT kConciliaSemExtrato = static_cast<HRESULT>(0x800416ADu);
// A list longer than the 16-bit counts of the interface can tell (ERROR_ARITHMETIC_OVERFLOW).
inline constexpr HRESULT kConciliaListaGrande = kListaGrande;

// Where the journal entries come from: the accounting module's monthly files, the only source.
inline constexpr int32_t kOrigemArquivosContabeis = 0;

class CConciliacaoBase : public CCNSBase {
  public:
    // The history codes store reads its histories from the source the factory makes (by default
    // FabricaFonteHistoricosPadrao()).
    CConciliacaoBase();
    explicit CConciliacaoBase(FabricaFonteHistoricos fabrica);

    HRESULT Inicializa(const std::string& bsNome, uint16_t iUsuario, int32_t lNumeroSessao);
    HRESULT Finaliza();
    // True between a successful Inicializa and Finaliza.
    bool Iniciado() const { return m_bIniciado; }

    // The reconciliation with the interface's counts: kConciliaListaGrande (both lists emptied)
    // when a list holds more entries than a count can tell.
    HRESULT Concilia(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni, uint16_t iDataFin,
                     uint16_t* iQtdLan, uint16_t* iQtdMov, int32_t iOrigem,
                     int32_t bPeriodoAnterior, int32_t bEntradasTotal);
    // The reconciliation itself; the lists are read with Lancamentos() and Movimento().
    // E_INVALIDARG for an accounting source other than kOrigemArquivosContabeis.
    HRESULT Concilia(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni, uint16_t iDataFin,
                     int32_t iOrigem, int32_t bPeriodoAnterior, int32_t bEntradasTotal);

    // Copy the first lTamanho entries of a list (no more than it holds); S_OK.
    HRESULT BuscaMovimentoConciliado(int32_t lTamanho, _SORT_EXTRATO* pListaExtrato) const;
    HRESULT BuscaLancamentosConciliados(int32_t lTamanho,
                                        _SORT_LANCAMENTOS* pListaLancamentos) const;

    // The live statement entries of the branch, account and period, none matched, by amount and
    // then date; kConciliaSemExtrato when the account has no statement file for the branch.
    HRESULT BuscaExtratoOrdenado(uint16_t iFilial, uint16_t iConta, int32_t iOrigem,
                                 uint16_t iDataIni, uint16_t iDataFin,
                                 std::vector<_SORT_EXTRATO>& extratos);

    const std::vector<_SORT_LANCAMENTOS>& Lancamentos() const { return m_lancamentos; }
    const std::vector<_SORT_EXTRATO>& Movimento() const { return m_extratos; }

    // Entries dated before the period start belong to the previous period; 0 (none) by default.
    uint16_t InicioPeriodo() const { return m_iInicioPeriodo; }
    void DefineInicioPeriodo(uint16_t iData) { m_iInicioPeriodo = iData; }
    // What previous-period entries matched within the period moved, summed over the runs since
    // the last reset: credits up, debits down.
    CURRENCY DiferencaPeriodoAnterior() const { return m_vDiferencaPeriodoAnterior; }
    void ZeraDiferencaPeriodoAnterior() { m_vDiferencaPeriodoAnterior = CURRENCY{0}; }

  private:
    HRESULT LeVerificarPositivos(int32_t* bVerificarPositivos);
    HRESULT LeHistoricosSelecionados(std::vector<_REGEXTHISPS>& historicos);
    HRESULT MontaLancamentos(uint16_t iConta, uint16_t iDataIni, uint16_t iDataFin,
                             std::vector<_SORT_LANCAMENTOS>& lancamentos);

    FabricaFonteHistoricos m_fabrica;
    bool m_bIniciado = false;
    std::vector<_SORT_LANCAMENTOS> m_lancamentos;
    std::vector<_SORT_EXTRATO> m_extratos;
    uint16_t m_iInicioPeriodo = 0;
    CURRENCY m_vDiferencaPeriodoAnterior{0};
};
