// The statement object's session: the user's visible branches, the one-time upgrade of the
// treasury's transfer marks, and the release of the treasury connection.
#include <algorithm>
#include <cstring>

#include "foundation/dates.h"
#include "foundation/suite/campos_texto.h"
#include "foundation/suite/conexao_filial.h"
#include "foundation/suite/tesouraria.h"
#include "foundation/suite/usuario.h"
#include "foundation/text.h"
#include "server/settings/mestre_base.h"
#include "server/statements/extrato_base.h"

// Runs the base setup, checks the data folder and loads the user's branch table, then, while the
// master store holds a system version below 2 and the branch parameters set cUsaCodigoMovimento,
// upgrades the treasury transfer marks once and records version 2.
HRESULT CExtratoBase::Inicializa(const std::string& bsName, uint16_t iUsuario,
                                 int32_t lNumeroSessao) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::Inicializa");
    if (HRESULT hr = CCNSBase::Inicializa(bsName, iUsuario, lNumeroSessao); FAILED(hr)) {
        return hr;
    }
    if (!PastaDadosValida()) {
        return HResultDeCodigo(kErroRegistroSistema);
    }
    // Cleared first so that a failed table read leaves every branch inactive.
    m_filiaisAtivas.fill(false);
    HRESULT hr = LeFiliaisDoUsuario(bsName, iUsuario, m_tabelaFiliais);
    if (FAILED(hr)) {
        return hr;
    }
    for (size_t i = 0; i < kQuantidadeFlagsFilial; ++i) {
        // Any non-zero entry makes a branch active here, whereas SaldoContaAte picks only entries
        // equal to 1.
        m_filiaisAtivas[i] = m_tabelaFiliais[kInicioTabelaFiliais + i] != 0;
    }

    CMestreBase loja;
    _REG_MESTRE mestre{};
    // A master store that cannot be opened or read, or a version already 2 or more, skips the
    // upgrade and still succeeds.
    if (loja.Inicializa(bsName, iUsuario, lNumeroSessao) != S_OK || loja.Le(&mestre) != S_OK ||
        mestre.iVersaoSistema >= 2) {
        return S_OK;
    }
    CConexaoFilial conexao;
    conexao.Inicializa(bsName, iUsuario, lNumeroSessao);
    // A negative code is returned unchanged; as an HRESULT its sign bit marks it as a failure.
    if (int rc = conexao.CriaServidor(); rc < 0) {
        return rc;
    }
    REG_PARAMETROS_FILIAL parametros{};
    hr = conexao.GetInterface()->ReadParameters(parametros);
    // Released right after the one read, before hr is checked, so neither path keeps the
    // connection open.
    conexao.Finaliza();
    if (FAILED(hr)) {
        return hr;
    }
    // With the flag off the version is not written, so this check runs again on every Inicializa.
    if (parametros.cUsaCodigoMovimento == 0) {
        return S_OK;
    }
    if (hr = AtualizaParaV2(); FAILED(hr)) {
        return hr;
    }
    // Version 2 is recorded only after AtualizaParaV2 succeeds, so a failed upgrade is tried again
    // in the next session.
    mestre.iVersaoSistema = 2;
    loja.Grava(mestre);
    return S_OK;
}

HRESULT CExtratoBase::Finaliza() {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::Finaliza");
    // The base is finished first; the treasury object is then dropped so that a later
    // GaranteTesouraria builds a new one, and the base's result is what returns.
    const HRESULT hr = CCNSBase::Finaliza();
    m_tesouraria.reset();
    return hr;
}

namespace {

// The number and kind of the side a transfer is known by: money in when it has a number.
int32_t NumeroDe(const tagREG_TESOURARIA_CONCILIACAO& t) {
    return t.lNumeroConciliacaoEnt >= 1 ? t.lNumeroConciliacaoEnt : t.lNumeroConciliacaoSai;
}
// Uses the same test as NumeroDe, so the number and the type always come from the same side.
uint8_t TipoDe(const tagREG_TESOURARIA_CONCILIACAO& t) {
    return t.lNumeroConciliacaoEnt >= 1 ? t.cTipoConciliacaoE : t.cTipoConciliacaoS;
}

// The treasury-side total of a transfer for one of its accounts.
SomaVerificada TotalTesouraria(const std::vector<tagREG_TESOURARIA_CONCILIACAO>& ordenados,
                               const tagREG_TESOURARIA_CONCILIACAO& transferencia, bool entrada) {
    // ordenados is walked from the front and the walk stops at the first record whose number
    // exceeds the transfer's; records with the same number, type and account on this side are
    // summed, so two such entries of 300 and 200 give 500.
    const int32_t numero = NumeroDe(transferencia);
    const uint8_t tipo = TipoDe(transferencia);
    const uint16_t conta =
        entrada ? transferencia.iPonteiroContaEnt : transferencia.iPonteiroContaSai;
    SomaVerificada total;
    for (const auto& t : ordenados) {
        if (numero < NumeroDe(t)) {
            break;
        }
        const uint16_t contaDe = entrada ? t.iPonteiroContaEnt : t.iPonteiroContaSai;
        if (NumeroDe(t) != numero || TipoDe(t) != tipo || contaDe != conta) {
            continue;
        }
        total.Soma(t.vValor.int64);
        // Meeting the transfer itself with type 'A' throws away the running sum and keeps only its
        // own value.
        if (t.lPosicaoReg == transferencia.lPosicaoReg &&
            t.iDataLancamento == transferencia.iDataLancamento && tipo == 'A') {
            total = SomaVerificada{t.vValor.int64, false};
            break;
        }
    }
    return total;
}

// Sums the value of every statement carrying that reconciliation number, compared as unsigned.
SomaVerificada TotalExtrato(const std::vector<tagREGEXT_BANPS>& extratos, int32_t numero) {
    SomaVerificada total;
    for (const auto& e : extratos) {
        if (e.lNumeroConciliacao == static_cast<uint32_t>(numero)) {
            total.Soma(e.Valor.int64);
        }
    }
    return total;
}

}  // namespace

HRESULT CExtratoBase::AtualizaParaV2() {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::AtualizaParaV2");
    // If the branch service cannot be created the period stays 0 to 0 and the treasury query runs
    // with those dates.
    uint16_t primeira = 0;
    uint16_t ultima = 0;
    std::unique_ptr<ITQCN_Filial> filiais;
    if (SUCCEEDED(CriaServico(filiais))) {
        filiais->Inicializa(m_sNomeEmpresa, m_iUsuario, m_lNumeroSessao);
        filiais->CompanyPeriod(&primeira, &ultima);
        filiais.reset();
    }
    if (HRESULT hr = GaranteTesouraria(); FAILED(hr)) {
        return hr;
    }
    REG_FILTRO_TESOURARIA filtro{};
    filtro.lDataInicial = primeira;
    filtro.lDataFinal = ultima;
    filtro.cSomenteAbertos = 'S';
    std::vector<tagREG_TESOURARIA_CONCILIACAO> todos;
    if (HRESULT hr = BuscaTesouraria(filtro, "", todos); FAILED(hr)) {
        return hr;
    }
    std::vector<tagREG_TESOURARIA_CONCILIACAO> transferencias;
    std::copy_if(todos.begin(), todos.end(), std::back_inserter(transferencias), [](const auto& t) {
        return t.iPonteiroContaEnt != 0 && t.iPonteiroContaSai != 0;
    });
    std::stable_sort(todos.begin(), todos.end(), [](const auto& a, const auto& b) {
        return std::tie(a.lNumeroConciliacaoEnt, a.lNumeroConciliacaoSai) <
               std::tie(b.lNumeroConciliacaoEnt, b.lNumeroConciliacaoSai);
    });
    // Ordering by the two accounts puts transfers between the same accounts next to each other, so
    // each statement list is re-read only when an account or the branch changes.
    std::stable_sort(transferencias.begin(), transferencias.end(),
                     [](const auto& a, const auto& b) {
                         return std::tie(a.iPonteiroContaEnt, a.iPonteiroContaSai) <
                                std::tie(b.iPonteiroContaEnt, b.iPonteiroContaSai);
                     });
    auto porNumero = [](const tagREGEXT_BANPS& a, const tagREGEXT_BANPS& b) {
        return a.lNumeroConciliacao < b.lNumeroConciliacao;
    };
    std::vector<tagREGEXT_BANPS> entradas;
    std::vector<tagREGEXT_BANPS> saidas;
    const tagREG_TESOURARIA_CONCILIACAO* anterior = nullptr;
    for (const auto& t : transferencias) {
        if (!anterior || anterior->iPonteiroContaEnt != t.iPonteiroContaEnt ||
            anterior->iPonteiroFilial != t.iPonteiroFilial) {
            LeExtratos(t.iPonteiroFilial, t.iPonteiroContaEnt, primeira, ultima, entradas, true);
            std::stable_sort(entradas.begin(), entradas.end(), porNumero);
        }
        if (!anterior || anterior->iPonteiroContaSai != t.iPonteiroContaSai ||
            anterior->iPonteiroFilial != t.iPonteiroFilial) {
            LeExtratos(t.iPonteiroFilial, t.iPonteiroContaSai, primeira, ultima, saidas, true);
            std::stable_sort(saidas.begin(), saidas.end(), porNumero);
        }
        // anterior points into transferencias, which the loop never changes.
        anterior = &t;
        const SomaVerificada ladoEntrada = TotalTesouraria(todos, t, true);
        const SomaVerificada ladoSaida = TotalTesouraria(todos, t, false);
        const SomaVerificada extratoEntrada = TotalExtrato(entradas, t.lNumeroConciliacaoEnt);
        const SomaVerificada extratoSaida = TotalExtrato(saidas, t.lNumeroConciliacaoSai);
        // The first of the four comparisons that agrees picks the side; a treasury entry-side
        // total equal to the exit-side statement total, for example, gives 'S'. If none agrees,
        // lado stays 0 and the transfer is left unmarked.
        char lado = 0;
        if (ladoEntrada.Igual(extratoEntrada)) {
            lado = 'E';
        } else if (ladoEntrada.Igual(extratoSaida)) {
            lado = 'S';
        } else if (ladoSaida.Igual(extratoEntrada)) {
            lado = 'E';
        } else if (ladoSaida.Igual(extratoSaida)) {
            lado = 'S';
        }
        if (lado == 'E') {
            // The mark is written with code 11 when that side's type is 'A' and 12 otherwise,
            // under the month of the posting date.
            m_tesouraria->GravaConciliacao(MesAnoDaData(t.iDataLancamento), t.lPosicaoReg, 1,
                                           t.lNumeroConciliacaoEnt,
                                           t.cTipoConciliacaoE == 'A' ? 11 : 12, 'E', 0);
        } else if (lado == 'S') {
            m_tesouraria->GravaConciliacao(MesAnoDaData(t.iDataLancamento), t.lPosicaoReg, 1,
                                           t.lNumeroConciliacaoSai,
                                           t.cTipoConciliacaoS == 'A' ? 11 : 12, 'S', 0);
        }
    }
    return S_OK;
}
