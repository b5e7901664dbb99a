// Treasury reconciliation: the reconciliation query, the automatic and manual runs, and the
// reading of what automatic postings would need.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

#include "foundation/dates.h"
#include "foundation/suite/tesouraria.h"
#include "server/settings/mestre_base.h"
#include "server/statements/extrato_base.h"
#include "server/statements/reconciliation_counter.h"
#include "server/statements/reconciliation_group.h"
#include "server/statements/treasury_matching.h"

namespace {

// The company whose treasury keeps the availability date where the others keep the posting date.
constexpr std::string_view kEmpresaDataDisponibilidade = "DORAVID DIROZEREZERE LTDA.";

// Builds the treasury query filter; every field not set here stays zero.
REG_FILTRO_TESOURARIA Filtro(uint16_t dataInicial, uint16_t dataFinal, char seletor,
                             char somenteAbertos, char semPrevisao) {
    REG_FILTRO_TESOURARIA filtro{};
    filtro.lDataInicial = dataInicial;
    filtro.lDataFinal = dataFinal;
    filtro.cSeletorData = seletor;
    filtro.cSomenteAbertos = somenteAbertos;
    filtro.cSemPrevisao = semPrevisao;
    return filtro;
}

}  // namespace

// A prefix match, so longer names beginning with the constant match too; BuscaConciliacaoEx asks
// with the name its caller passes.
bool EmpresaTrocaDatasTesouraria(std::string_view sNomeEmpresa) {
    return sNomeEmpresa.starts_with(kEmpresaDataDisponibilidade);
}

// Creates and initializes the treasury service on first use and reuses it afterwards, until
// Finaliza drops it. BuscaTesouraria dereferences m_tesouraria, so callers run this first.
HRESULT CExtratoBase::GaranteTesouraria() {
    if (m_tesouraria) {
        return S_OK;
    }
    return CriaEInicializa(m_tesouraria, [this](ITreasury& t) {
        return t.Inicializa(m_sNomeEmpresa, m_iUsuario, m_lNumeroSessao);
    });
}

// Three calls: count the matching entries, fetch their pointers, then fetch the records for those
// pointers into saida. saida is cleared first, so a zero or negative count gives an empty list
// with S_OK.
HRESULT CExtratoBase::BuscaTesouraria(const REG_FILTRO_TESOURARIA& filtro,
                                      const std::string& bancos,
                                      std::vector<tagREG_TESOURARIA_CONCILIACAO>& saida) {
    saida.clear();
    int32_t quantidade = 0;
    if (HRESULT hr = m_tesouraria->BuscaQuantidadeLancamentos(filtro, bancos, 0, &quantidade);
        FAILED(hr)) {
        return hr;
    }
    if (quantidade < 1) {
        return S_OK;
    }
    std::vector<REG_PONTEIRO_TESOURARIA> ponteiros(static_cast<size_t>(quantidade));
    if (HRESULT hr = m_tesouraria->BuscaApenasPonteirosLancamentos(quantidade, ponteiros.data());
        FAILED(hr)) {
        return hr;
    }
    saida.resize(static_cast<size_t>(quantidade));
    return m_tesouraria->BuscaRegistrosLancamentos(quantidade, ponteiros.data(), saida.data());
}

HRESULT CExtratoBase::LeExtratos(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                 uint16_t iDataFim, std::vector<tagREGEXT_BANPS>& saida,
                                 bool formaFilial) {
    saida.clear();
    int32_t quantidade = 0;
    if (HRESULT hr = BuscaQuantidadeMovimento(iFilial, iConta, iDataIni, iDataFim, &quantidade);
        FAILED(hr) || quantidade == 0) {
        // A zero count returns the count's success code with saida left empty.
        return hr;
    }
    saida.resize(static_cast<size_t>(quantidade));
    // A given branch, or formaFilial set, reads by plain int32 positions; iFilial 0 without
    // formaFilial uses the Ex calls with tagREG_PONTEIRO_EXTRATOS entries and branch 0.
    if (iFilial != 0 || formaFilial) {
        std::vector<int32_t> posicoes(static_cast<size_t>(quantidade));
        HRESULT hr = BuscaApenasPonteirosMovimento(iFilial, iConta, iDataIni, iDataFim, quantidade,
                                                   posicoes.data());
        if (SUCCEEDED(hr)) {
            hr =
                BuscaRegistrosMovimento(iFilial, iConta, quantidade, posicoes.data(), saida.data());
        }
        return hr;
    }
    std::vector<tagREG_PONTEIRO_EXTRATOS> ponteiros(static_cast<size_t>(quantidade));
    HRESULT hr = BuscaApenasPonteirosMovimentoEx(0, iConta, iDataIni, iDataFim, quantidade,
                                                 ponteiros.data());
    if (SUCCEEDED(hr)) {
        hr = BuscaRegistrosMovimentoEx(0, iConta, quantidade, ponteiros.data(), saida.data());
    }
    return hr;
}

// Opens the master store just for this one read and finishes it again; a store that cannot be
// opened gives kErroRegistroSistema.
HRESULT CExtratoBase::LeMestre(_REG_MESTRE* mestre) {
    CMestreBase loja;
    if (loja.Inicializa(m_sNomeEmpresa, m_iUsuario, m_lNumeroSessao) != S_OK) {
        return HResultDeCodigo(kErroRegistroSistema);
    }
    const HRESULT codigo = loja.Le(mestre);
    loja.Finaliza();
    // The master store answers bare record-file codes; here they travel as failures.
    return codigo == S_OK ? S_OK : HResultDeCodigo(static_cast<uint32_t>(codigo));
}

HRESULT CExtratoBase::BuscaConciliacao(const std::string& bsModo, const std::string& bsModoExt,
                                       uint16_t iDataIni, uint16_t iDataFim, uint16_t iDataLimite,
                                       uint16_t iPonteiroBanco, uint16_t iFilial,
                                       tagARRAY_CONCILIACAO* ppRegConciliacao) {
    return BuscaConciliacaoEx(bsModo, bsModoExt, iDataIni, iDataFim, iDataLimite, iPonteiroBanco,
                              iFilial, ppRegConciliacao, 1, 0, 1, "");
}

// Builds the list shown for reconciling one bank. Statements are read with iDataLimite as start
// and 0 as end; the third argument is not used, and iDataFim splits what falls inside the period
// from what falls after it. Statements and treasury sides whose reconciliation is not complete by
// iDataFim come back shown as open.
HRESULT CExtratoBase::BuscaConciliacaoEx(const std::string& bsModo, const std::string& bsModoExt,
                                         uint16_t, uint16_t iDataFim, uint16_t iDataLimite,
                                         uint16_t iPonteiroBanco, uint16_t iFilial,
                                         tagARRAY_CONCILIACAO* ppRegConciliacao,
                                         int32_t bPosteriorDataFinal, int32_t bSomenteExtratos,
                                         int32_t bExtratoPosterior,
                                         const std::string& sNomeEmpresa) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::BuscaConciliacao");
    if (!ppRegConciliacao) {
        return E_POINTER;
    }
    std::vector<tagREGEXT_BANPS> extratos;
    if (HRESULT hr = LeExtratos(iFilial, iPonteiroBanco, iDataLimite, 0, extratos); FAILED(hr)) {
        return hr;
    }
    std::unordered_set<uint32_t> conciliadosAte;  // A: reconciled up to the end of the period
    std::unordered_set<uint32_t> posteriores;     // B: reconciliations reaching past it
    conciliadosAte.reserve(100000);
    posteriores.reserve(100000);
    tagARRAY_CONCILIACAO resultado;
    for (tagREGEXT_BANPS& e : extratos) {
        if (bPosteriorDataFinal == 0) {
            // With bPosteriorDataFinal 0, a statement reconciled after iDataFim is shown as
            // unreconciled and its number stays out of set A.
            if (!DataAntes(iDataFim, e.iDataConciliacao)) {
                conciliadosAte.insert(e.lNumeroConciliacao);
            } else {
                e.Conciliado = 'N';
            }
        }
        const bool depoisDoFim = DataAntes(iDataFim, DataDoLancamento(e));
        // With bExtratoPosterior 0, a statement posted after iDataFim puts its number in set B,
        // and statements later in the list sharing that number are shown as unreconciled too;
        // earlier ones are not.
        if (bExtratoPosterior == 0 && (depoisDoFim || posteriores.count(e.lNumeroConciliacao))) {
            e.Conciliado = 'N';
            posteriores.insert(e.lNumeroConciliacao);
        }
        const bool aberto = e.cTipoConciliacao == 0;
        // Statements after iDataFim are left out; bsModoExt "C" also drops open ones
        // (cTipoConciliacao 0) and "N" drops reconciled ones, while any other mode, such as "T",
        // keeps both.
        if (!depoisDoFim && !(aberto && bsModoExt == "C") && !(!aberto && bsModoExt == "N")) {
            resultado.pListaExtratos.push_back(e);
        }
    }
    // bSomenteExtratos 1 returns here without touching the treasury, which is how SaldoContaAte
    // uses it.
    if (bSomenteExtratos == 1) {
        *ppRegConciliacao = std::move(resultado);
        return S_OK;
    }
    if (HRESULT hr = GaranteTesouraria(); FAILED(hr)) {
        return hr;
    }
    // The name comes from the caller, not from m_sNomeEmpresa.
    const bool especial = EmpresaTrocaDatasTesouraria(sNomeEmpresa);
    std::vector<tagREG_TESOURARIA_CONCILIACAO> tesouraria;
    // The special company filters with date selector 'E', others with 'D'; bsModo "N" sets
    // cSomenteAbertos to 'A', and the bank list is the bank number followed by a newline.
    if (HRESULT hr = BuscaTesouraria(
            Filtro(iDataLimite, iDataFim, especial ? 'E' : 'D', bsModo == "N" ? 'A' : 0, 'S'),
            std::to_string(iPonteiroBanco) + "\n", tesouraria);
        FAILED(hr)) {
        return hr;
    }
    // A number counts as reopened when it was not reconciled by iDataFim (set A, when that check
    // is on) or reaches past it (set B, when that check is on); such a treasury side gets its type
    // cleared to 0 so that it shows as open.
    auto reaberto = [&](int32_t numero) {
        const auto n = static_cast<uint32_t>(numero);
        return (bPosteriorDataFinal == 0 && !conciliadosAte.count(n)) ||
               (bExtratoPosterior == 0 && posteriores.count(n));
    };
    for (tagREG_TESOURARIA_CONCILIACAO& t : tesouraria) {
        // With a branch given, an entry is kept when either its entry branch or its exit branch is
        // that branch.
        if (iFilial != 0 && t.iPonteiroFilial != iFilial && t.iPonteiroFilialSaida != iFilial) {
            continue;
        }
        if (reaberto(t.lNumeroConciliacaoEnt)) {
            t.cTipoConciliacaoE = 0;
        }
        if (reaberto(t.lNumeroConciliacaoSai)) {
            t.cTipoConciliacaoS = 0;
        }
        if (especial) {
            // For that company the two dates trade places, so callers read the availability date
            // from iDataLancamento.
            std::swap(t.iDataLancamento, t.iDataDisponibilidade);
        }
        resultado.pListaTesouraria.push_back(t);
    }
    *ppRegConciliacao = std::move(resultado);
    return S_OK;
}

HRESULT CExtratoBase::ProcessaConciliacaoAutomatica(uint16_t iDataIni, uint16_t iDataFim,
                                                    uint16_t iDataLimite, uint16_t iPonteiroBanco,
                                                    uint16_t iFilial, uint8_t cVerificarDocumento,
                                                    int32_t* iExtratosRestantes) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::ProcessaConciliacaoAutomatica");
    _REG_MESTRE mestre{};
    if (HRESULT hr = LeMestre(&mestre); FAILED(hr)) {
        return hr;
    }
    // A non-zero iDataLimite replaces the start date for both the statement read and the treasury
    // read.
    if (iDataLimite > 0) {
        iDataIni = iDataLimite;
    }
    // The counter is held before the lists are read, so that no other run pairs from lists that
    // this one is about to change.
    ContadorConciliacao contador;
    MarcasPendentes marcas;
    if (HRESULT hr = IniciaRodada(contador, marcas, iPonteiroBanco); FAILED(hr)) {
        return hr;
    }
    std::vector<tagREGEXT_BANPS> extratos;
    if (HRESULT hr = LeExtratos(iFilial, iPonteiroBanco, iDataIni, iDataFim, extratos);
        FAILED(hr)) {
        return hr;
    }
    // Set to the statement count only when there is at least one; after writing it drops by the
    // groups written, so 10 statements and 7 groups leave 3.
    if (!extratos.empty() && iExtratosRestantes) {
        *iExtratosRestantes = static_cast<int32_t>(extratos.size());
    }
    if (HRESULT hr = GaranteTesouraria(); FAILED(hr)) {
        return hr;
    }
    std::vector<tagREG_TESOURARIA_CONCILIACAO> tesouraria;
    if (HRESULT hr = BuscaTesouraria(Filtro(iDataIni, iDataFim, 'E', 'A', 'S'),
                                     std::to_string(iPonteiroBanco) + "\n", tesouraria);
        FAILED(hr)) {
        return hr;
    }
    // With either list empty nothing can pair, so this returns S_OK after the counter was already
    // taken.
    if (extratos.empty() || tesouraria.empty()) {
        return S_OK;
    }
    std::vector<GrupoConciliacao> grupos;
    // Each pair becomes its own group of one statement and one treasury mark, with the statement
    // marked automatic ('A') and reconciled.
    for (const ParConciliacao& par : EmparelhaAutomatico(
             extratos, tesouraria, {iPonteiroBanco, iFilial, cVerificarDocumento == 1})) {
        tagREGEXT_BANPS e = extratos[par.extrato];
        const tagREG_TESOURARIA_CONCILIACAO& t = tesouraria[par.tesouraria];
        const bool credito = e.Natureza == '+';
        e.cTipoConciliacao = 'A';
        e.Conciliado = 'S';
        // Credits, or a master with cNaoAtualizaDataDisp set, pass 0; a debit otherwise passes its
        // own posting date.
        const uint16_t disponibilidade =
            credito || mestre.cNaoAtualizaDataDisp != 0 ? 0 : DataDoLancamento(e);
        // The treasury mark goes on the entry side for a credit and on the exit side for a debit,
        // under the month of the treasury posting date.
        grupos.push_back(
            {{e},
             {MarcaTesouraria(MesAnoDaData(t.iDataLancamento), t.lPosicaoReg, credito ? 'E' : 'S',
                              kOrigemConciliacaoAutomatica, disponibilidade)}});
    }
    size_t feitos = 0;
    // feitos is subtracted whatever GravaGrupos returns.
    const HRESULT hr = GravaGrupos(contador, marcas, iPonteiroBanco, grupos, &feitos);
    if (iExtratosRestantes) {
        *iExtratosRestantes -= static_cast<int32_t>(feitos);
    }
    return hr;
}

HRESULT CExtratoBase::ProcessaConciliacaoManual(int32_t lQtdExtratos,
                                                const tagREGEXT_BANPS* pRegExtrato,
                                                int32_t lQtdTesouraria,
                                                const tagREG_TESOURARIA_CONCILIACAO* pRegTesouraria,
                                                uint16_t iPonteiroBanco) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::ProcessaConciliacaoManual");
    // Negative counts are refused before any pointer is read.
    if (lQtdExtratos < 0 || lQtdTesouraria < 0) {
        return E_INVALIDARG;
    }
    if ((lQtdExtratos > 0 && !pRegExtrato) || (lQtdTesouraria > 0 && !pRegTesouraria)) {
        return E_POINTER;
    }
    // The whole group is checked before anything is written.
    for (int32_t i = 0; i < lQtdExtratos; ++i) {
        const tagREGEXT_BANPS& e = pRegExtrato[i];
        // A statement is refused when it has no position, a branch above kMaiorFilial, or an
        // account other than this bank; account 0 is accepted.
        if (e.Posicao == 0 || e.iFilial > kMaiorFilial ||
            (e.iConta != 0 && e.iConta != iPonteiroBanco)) {
            return E_INVALIDARG;
        }
    }
    for (int32_t i = 0; i < lQtdTesouraria; ++i) {
        const tagREG_TESOURARIA_CONCILIACAO& t = pRegTesouraria[i];
        // A treasury entry must have this bank on one of its sides and a branch that FilialAtiva
        // accepts.
        if ((t.iPonteiroContaEnt != iPonteiroBanco && t.iPonteiroContaSai != iPonteiroBanco) ||
            !FilialAtiva(t.iPonteiroFilial)) {
            return E_INVALIDARG;
        }
    }
    // With nothing to reconcile this succeeds without reading the master or taking the counter.
    if (lQtdExtratos == 0 && lQtdTesouraria == 0) {
        return S_OK;
    }
    _REG_MESTRE mestre{};
    if (HRESULT hr = LeMestre(&mestre); FAILED(hr)) {
        return hr;
    }
    ContadorConciliacao contador;
    MarcasPendentes marcas;
    if (HRESULT hr = IniciaRodada(contador, marcas, iPonteiroBanco); FAILED(hr)) {
        return hr;
    }
    GrupoConciliacao grupo;
    uint16_t ultimoDebito = 0;
    for (int32_t i = 0; i < lQtdExtratos; ++i) {
        tagREGEXT_BANPS e = pRegExtrato[i];
        e.cTipoConciliacao = 'M';
        e.Conciliado = 'S';
        grupo.extratos.push_back(e);
        if (e.Natureza == '-') {
            // DataAntes acts as the ordering, so this keeps the latest debit posting date; it
            // stays 0 when there are no debits.
            ultimoDebito = std::max(ultimoDebito, DataDoLancamento(e), DataAntes);
        }
    }
    for (int32_t i = 0; i < lQtdTesouraria; ++i) {
        const tagREG_TESOURARIA_CONCILIACAO& t = pRegTesouraria[i];
        // When both accounts are this bank, the entry side wins.
        const bool entrada = t.iPonteiroContaEnt == iPonteiroBanco;
        // The exit side takes the latest debit date unless cNaoAtualizaDataDisp is set; the entry
        // side always takes 0.
        const uint16_t disponibilidade =
            entrada || mestre.cNaoAtualizaDataDisp != 0 ? 0 : ultimoDebito;
        grupo.tesouraria.push_back(MarcaTesouraria(MesAnoDaData(t.iDataLancamento), t.lPosicaoReg,
                                                   entrada ? 'E' : 'S', kOrigemConciliacaoManual,
                                                   disponibilidade));
    }
    // The treasury service is created only when there are treasury marks to write.
    if (lQtdTesouraria > 0) {
        if (HRESULT hr = GaranteTesouraria(); FAILED(hr)) {
            return hr;
        }
    }
    // All statements and marks go into one group, written under the counter taken above.
    std::vector<GrupoConciliacao> grupos{std::move(grupo)};
    size_t feitos = 0;
    return GravaGrupos(contador, marcas, iPonteiroBanco, grupos, &feitos);
}

HRESULT CExtratoBase::ProcessaLancamentosAutomaticos(uint16_t iDataIni, uint16_t iDataFim,
                                                     uint16_t iDataLimite, uint16_t iPonteiroBanco,
                                                     uint16_t iFilial) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::ProcessaLancamentosAutomaticos");
    std::vector<tagREGEXT_BANPS> extratos;
    if (HRESULT hr = LeExtratos(iFilial, iPonteiroBanco, iDataIni, iDataFim, extratos, true);
        FAILED(hr)) {
        return hr;
    }
    CMestreBase mestre;
    mestre.Inicializa(m_sNomeEmpresa, m_iUsuario, m_lNumeroSessao);
    uint16_t regras = 0;
    // The rule count sizes the list, so a count left at 0 gives an empty list.
    mestre.BuscaQuantProTesBan(&regras);
    std::vector<_REG_PROP_CONC_TESBAN_PS> lidas(regras);
    mestre.BuscaRegistrosTesBan(regras, lidas.data());
    if (HRESULT hr = GaranteTesouraria(); FAILED(hr)) {
        return hr;
    }
    std::vector<tagREG_TESOURARIA_CONCILIACAO> tesouraria;
    // The treasury query ends at iDataLimite rather than iDataFim and leaves both the open-only
    // and no-forecast selectors at 0; its result is what the call returns.
    return BuscaTesouraria(Filtro(iDataIni, iDataLimite, 'E', 0, 0),
                           std::to_string(iPonteiroBanco) + "\n", tesouraria);
}
