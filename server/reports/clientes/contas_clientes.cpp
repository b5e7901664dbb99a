/*
 * Builds ContasClientes from the chart. SelecionaContas walks the settings' groups: it adds an
 * analytic or synthetic account named there directly, and asks the chart for the accounts of any
 * other group, or of the whole chart when no group is named. Selecao keeps each account once
 * through contas.ordem. SomaSaldosIniciais then adds debit minus credit of each visible branch's
 * opening balance to the selected accounts. It must run after SelecionaContas, since accounts not
 * selected are skipped.
 */
#include "server/reports/clientes/contas_clientes.h"

#include <cstring>
#include <memory>

#include "foundation/suite/saldo_inicial.h"
#include "server/reports/clientes/contexto_clientes.h"
#include "server/reports/clientes/ordem_alfabetica.h"
#include "server/reports/comum/servicos_relatorio.h"

namespace {

// The chart's item keeps the account number in its low 16 bits. In chart order, only items with
// one of these bits set are added.
constexpr uint32_t kMarcaLancavel = 0xFF000000u;

// One answer of the chart: the accounts of a group ("G") or of the whole chart ("X").
HRESULT Consulta(ITQCN_Plano& plano, const char* letra, uint32_t grupo,
                 std::vector<REG_ITEM_LISTA_CONTAS>& itens) {
    int32_t n = 0;
    HRESULT hr = plano.QueryAccounts(letra, grupo, &n);
    // A failed query or n <= 0 leaves the vector empty and skips the fetch.
    itens.assign(SUCCEEDED(hr) && n > 0 ? static_cast<size_t>(n) : 0, REG_ITEM_LISTA_CONTAS{});
    if (SUCCEEDED(hr) && !itens.empty()) {
        hr = plano.FetchAccounts(n, itens.data());
    }
    return hr;
}

class Selecao {
  public:
    Selecao(ITQCN_Plano& plano, ContasClientes& contas) : plano_(plano), contas_(contas) {}

    void Acrescenta(uint16_t iConta, const REG_CONTA_PLANO& reg) {
        // Skips account 0 and any account already listed, so the first group naming it decides its
        // place. It stops at 65535 entries because ordem stores place + 1 in a uint16_t.
        if (iConta == 0 || contas_.ordem[iConta] != 0 || contas_.lista.size() >= 65535) {
            return;
        }
        ContaCliente conta;
        conta.iConta = iConta;
        conta.codigo = TextoDoCampo(reg.cCodigoReduzido);
        if (conta.codigo.empty()) {
            conta.codigo = TextoDoCampo(reg.cCodigo);
        }
        conta.nome = TextoDoCampo(reg.cNome);
        conta.digito = reg.cClassificacao[0];
        contas_.lista.push_back(std::move(conta));
        // Place + 1, so 0 keeps meaning "not listed".
        contas_.ordem[iConta] = static_cast<uint16_t>(contas_.lista.size());
    }

    HRESULT Resposta(const char* letra, uint32_t grupo, bool alfabetica) {
        std::vector<REG_ITEM_LISTA_CONTAS> itens;
        if (HRESULT hr = Consulta(plano_, letra, grupo, itens); FAILED(hr)) {
            return hr;
        }
        std::vector<REG_CONTA_PLANO> registros(itens.size());
        std::vector<ContaParaOrdenar> paraOrdenar(itens.size());
        for (size_t i = 0; i < itens.size(); ++i) {
            // Records stay zeroed when LeEspecial does not fill them.
            plano_.LeEspecial(itens[i].lConta & 0xFFFFu, registros[i]);
            const REG_CONTA_PLANO& r = registros[i];
            paraOrdenar[i] = {
                r.cTipo,
                std::string(r.cClassificacao, strnlen(r.cClassificacao, sizeof r.cClassificacao)),
                std::string(r.cNome, strnlen(r.cNome, sizeof r.cNome))};
        }
        std::vector<size_t> ordem(itens.size());
        for (size_t i = 0; i < ordem.size(); ++i) {
            ordem[i] = i;
        }
        if (alfabetica) {
            ordem = OrdemAlfabetica(paraOrdenar);
        }
        for (const size_t i : ordem) {
            // Alphabetical mode picks every account whose type is not 'T'; chart order picks by
            // the mark bits instead.
            const bool marcada =
                alfabetica ? paraOrdenar[i].tipo != 'T' : (itens[i].lConta & kMarcaLancavel) != 0;
            if (marcada) {
                Acrescenta(static_cast<uint16_t>(itens[i].lConta & 0xFFFFu), registros[i]);
            }
        }
        return S_OK;
    }

  private:
    ITQCN_Plano& plano_;
    ContasClientes& contas_;
};

}  // namespace

HRESULT SelecionaContas(ITQCN_Plano& plano, const REG_CONFIGURACAO_CONCILIACAO& configuracao,
                        bool alfabetica, ContasClientes& contas) {
    Selecao selecao(plano, contas);
    bool algumGrupo = false;
    // The group list ends at its first 0.
    for (const uint16_t grupo : configuracao.iGrupos) {
        if (grupo == 0) {
            break;
        }
        algumGrupo = true;
        REG_CONTA_PLANO reg{};
        plano.LeEspecial(grupo, reg);
        // An 'A' or 'S' account counts as itself; any other type is asked for as a group.
        if (reg.cTipo == 'A' || reg.cTipo == 'S') {
            selecao.Acrescenta(grupo, reg);
        } else if (HRESULT hr = selecao.Resposta("G", grupo, alfabetica); FAILED(hr)) {
            return hr;
        }
    }
    // With no group named, the whole chart is asked for with "X".
    return algumGrupo ? S_OK : selecao.Resposta("X", 0, alfabetica);
}

HRESULT SomaSaldosIniciais(const CContextoClientes& contexto, ContasClientes& contas) {
    std::unique_ptr<IOpeningBalances> saldos;
    HRESULT hr = CriaEInicializa(
        saldos, [&](IOpeningBalances& s) { return s.Inicializa(contexto.Empresa()); });
    if (SUCCEEDED(hr)) {
        hr = saldos->Open();
    }
    if (FAILED(hr)) {
        return hr;
    }
    REG_SALDO_INICIAL reg{};
    // Reads records from 1 until Read fails, which ends the loop normally, or until a sum fails,
    // which is returned.
    for (int32_t k = 1; SUCCEEDED(hr) && SUCCEEDED(saldos->Read(k, reg)); ++k) {
        ContaCliente* conta = contas.Conta(reg.iConta);
        // Accounts not selected and branches the user may not see add nothing.
        if (conta == nullptr || !contexto.FilialVisivel(reg.iFilial)) {
            continue;
        }
        CURRENCY saldo{};
        // 500 of debit and 200 of credit add 300. A sum past CURRENCY's range fails and stops the
        // loop.
        hr = VarCySub(reg.vDebito, reg.vCredito, &saldo);
        if (SUCCEEDED(hr)) {
            hr = VarCyAdd(conta->saldoAnterior, saldo, &conta->saldoAnterior);
        }
    }
    // Closed even after a failed sum.
    saldos->Close();
    return hr;
}
