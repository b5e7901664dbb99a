// The two lists of the accounting reconciliation: the journal entries posted to the account and
// the statement entries of the branch and account, and the settings they are read with.
#include <algorithm>
#include <cstring>

#include "foundation/dates.h"
#include "server/reconciliation/accounting_matching.h"
#include "server/reconciliation/complemento_lancamento.h"
#include "server/reconciliation/conciliacao_base.h"
#include "server/reconciliation/le_lancamento.h"
#include "server/settings/historicos_base.h"
#include "server/statements/extrato_base.h"

namespace {

// Copies a zero-terminated text field into another of the same size, zero-padded.
template <size_t N, class T, class U>
void CopiaTexto(T (&destino)[N], const U (&origem)[N]) {
    // strnlen caps the length at N, so an unterminated field copies all N bytes and the result is
    // left without a terminator.
    const auto* bytes = reinterpret_cast<const char*>(origem);
    // Zeroes the whole destination first, so the bytes after the text are padding.
    std::memset(destino, 0, N);
    std::memcpy(destino, bytes, strnlen(bytes, N));
}

// Runs `consulta` on the history codes store opened for the session, then closes it.
template <class Consulta>
HRESULT ComHistoricos(const CCNSBase& sessao, const FabricaFonteHistoricos& fabrica,
                      Consulta consulta) {
    // A fresh store is opened for each query, with the company, user and session of this session.
    CPropriedadesCBNBase loja(fabrica);
    HRESULT hr = loja.Inicializa(sessao.NomeEmpresa(), sessao.Usuario(), sessao.NumeroSessao());
    if (SUCCEEDED(hr)) {
        hr = consulta(loja);
    }
    // Finaliza runs even when Inicializa or the query failed.
    const HRESULT fim = loja.Finaliza();
    // The first failure wins; otherwise the result of closing the store is returned.
    return FAILED(hr) ? hr : fim;
}

}  // namespace

HRESULT CConciliacaoBase::LeVerificarPositivos(int32_t* bVerificarPositivos) {
    return ComHistoricos(*this, m_fabrica, [&](CPropriedadesCBNBase& loja) {
        return loja.LePropriedade(bVerificarPositivos);
    });
}

// Count, positions and records are fetched in that order with the same quantity; a count of zero
// gives empty vectors.
HRESULT CConciliacaoBase::LeHistoricosSelecionados(std::vector<_REGEXTHISPS>& historicos) {
    return ComHistoricos(*this, m_fabrica, [&](CPropriedadesCBNBase& loja) {
        uint16_t quantidade = 0;
        if (HRESULT hr = loja.BuscaQuantidadeHistoricos(&quantidade); FAILED(hr)) {
            return hr;
        }
        std::vector<int32_t> posicoes(quantidade);
        if (HRESULT hr = loja.BuscaApenasPonteirosHistoricos(quantidade, posicoes.data());
            FAILED(hr)) {
            return hr;
        }
        historicos.assign(quantidade, _REGEXTHISPS{});
        return loja.BuscaRegistrosHistorico(quantidade, posicoes.data(), historicos.data());
    });
}

HRESULT CConciliacaoBase::MontaLancamentos(uint16_t iConta, uint16_t iDataIni, uint16_t iDataFin,
                                           std::vector<_SORT_LANCAMENTOS>& lancamentos) {
    std::vector<_REGEXTHISPS> historicos;
    if (HRESULT hr = LeHistoricosSelecionados(historicos); FAILED(hr)) {
        return hr;
    }
    // The reader covers the company's accounting folder between the two dates, which may span
    // several monthly files.
    CTQLeLancamento leitor;
    if (HRESULT hr =
            leitor.Abre(m_sNomeEmpresa, m_iUsuario, m_sDiretorioContabil, iDataIni, iDataFin);
        FAILED(hr)) {
        return hr;
    }
    REG_LANCAMENTO_CNLC registro;
    uint16_t iMesAno = 0;
    int32_t lPosicao = 0;
    std::string linha;
    // Reads until Proximo answers nonzero, collecting each record with its month key and record
    // position.
    while (leitor.Proximo(registro, iMesAno, lPosicao) == 0) {
        // Entries that neither debit nor credit the account are skipped.
        if (registro.iContaDebito != iConta && registro.iContaCredito != iConta) {
            continue;
        }
        _SORT_LANCAMENTOS l{};
        // A debit to the account is an inflow. For example, debit 3 and credit 6 with account 3
        // gives Contrapartida 6 and Natureza '+'.
        const bool debitada = registro.iContaDebito == iConta;
        l.Conta = iConta;
        l.Contrapartida = debitada ? registro.iContaCredito : registro.iContaDebito;
        l.Natureza = debitada ? '+' : '-';
        l.Data = DataDoMesAno(registro.cDia, iMesAno);
        l.CodHis = registro.iHistorico;
        l.Valor = registro.vValor;
        l.Complemento = static_cast<int32_t>(registro.lComplemento);
        l.Posicao = static_cast<uint32_t>(lPosicao);
        l.Documento = registro.lDocumento;
        // A history code of zero or less never matches. Otherwise the first selected history with
        // the same code is used.
        const auto escolhido =
            l.CodHis <= 0
                ? historicos.end()
                : std::find_if(historicos.begin(), historicos.end(),
                               [&](const _REGEXTHISPS& h) { return h.iIndHis == l.CodHis; });
        if (escolhido != historicos.end()) {
            l.VerificarComplemento = 1;
            // Takes the complement line numbered by the pick. Documento is then replaced by its
            // leading integer: " 55" gives 55, and an empty line gives 0.
            leitor.LinhaComplemento(escolhido->iNroComplemento, linha);
            l.Documento = InteiroInicial(linha);
        }
        lancamentos.push_back(l);
    }
    leitor.Fecha();
    // Sorted before being handed to ConciliaListas, which works on both lists in their sorted
    // order.
    OrdenaLancamentos(lancamentos);
    return S_OK;
}

HRESULT CConciliacaoBase::BuscaExtratoOrdenado(uint16_t iFilial, uint16_t iConta, int32_t iOrigem,
                                               uint16_t iDataIni, uint16_t iDataFin,
                                               std::vector<_SORT_EXTRATO>& extratos) {
    EscopoRastreio escopo(m_pTimer, "CConciliacaoBase::BuscaExtratoOrdenado");
    // Cleared first so the output is empty on every failure path.
    extratos.clear();
    if (iOrigem != kOrigemArquivosContabeis) {
        return E_INVALIDARG;
    }
    CExtratoBase loja;
    HRESULT hr = loja.Inicializa(m_sNomeEmpresa, m_iUsuario, m_lNumeroSessao);
    if (FAILED(hr)) {
        return hr;
    }
    // The statement file is chosen by account and branch. A missing file answers
    // kConciliaSemExtrato, after the store is closed.
    loja.SetNomeArquivo(iConta, iFilial);
    if (!loja.ExisteExtrato()) {
        loja.Finaliza();
        return kConciliaSemExtrato;
    }
    int32_t quantidade = 0;
    std::vector<int32_t> posicoes;
    std::vector<tagREGEXT_BANPS> registros;
    // Count, positions and records are each fetched only if the previous call succeeded; the store
    // is closed whichever way they end.
    hr = loja.BuscaQuantidadeMovimento(iFilial, iConta, iDataIni, iDataFin, &quantidade);
    if (SUCCEEDED(hr)) {
        posicoes.resize(static_cast<size_t>(quantidade));
        hr = loja.BuscaApenasPonteirosMovimento(iFilial, iConta, iDataIni, iDataFin, quantidade,
                                                posicoes.data());
    }
    if (SUCCEEDED(hr)) {
        registros.resize(posicoes.size());
        hr = loja.BuscaRegistrosMovimento(iFilial, iConta, quantidade, posicoes.data(),
                                          registros.data());
    }
    loja.Finaliza();
    if (FAILED(hr)) {
        return hr;
    }
    extratos.reserve(registros.size());
    for (const tagREGEXT_BANPS& r : registros) {
        _SORT_EXTRATO e{};
        // The record's date is converted to the same date code the journal entries use.
        e.Data = DataDoLancamento(r);
        e.iConta = r.iConta;
        e.Valor = r.Valor;
        e.Natureza = r.Natureza;
        CopiaTexto(e.cCodigoMvtoBco, r.cCodigoMvtoBco);
        CopiaTexto(e.cHistBco, r.cHistBco);
        e.Documento = r.Documento;
        e.Posicao = r.Posicao;
        extratos.push_back(e);
    }
    // Sorted by amount and then date, to match the journal list's order.
    OrdenaExtratos(extratos);
    return S_OK;
}
