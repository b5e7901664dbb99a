/*
 * Prints the period summary. Extrato and Tesouraria build the rows of the statement and treasury
 * blocks as label and amount, working out totals and differences through one Conta, and
 * ImprimeResumoTesouraria then writes them under their titles. All rows are built before anything
 * is written, so an overflow in any sum stops the summary before its first line. In the simplified
 * form, rows marked completo are skipped.
 */
#include "server/reports/tesouraria/resumo_tesouraria.h"

#include <string>
#include <vector>

#include "foundation/dates.h"
#include "foundation/money_text.h"

namespace {

// Sums and differences that remember the first overflow.
class Conta {
  public:
    CURRENCY Mais(CURRENCY a, CURRENCY b) { return Faz(VarCyAdd, a, b); }
    CURRENCY Menos(CURRENCY a, CURRENCY b) { return Faz(VarCySub, a, b); }
    HRESULT hr = S_OK;

  private:
    template <class Operacao>
    CURRENCY Faz(Operacao operacao, CURRENCY a, CURRENCY b) {
        CURRENCY c{};
        if (SUCCEEDED(hr)) {
            hr = operacao(a, b, &c);
        }
        return c;
    }
};

// A summary row; `completo`: only in the full summary; no label: a small vertical space.
struct Linha {
    std::string rotulo;
    CURRENCY valor{};
    bool completo = false;
};

std::vector<Linha> Movimento(Conta& conta, const ConciliadoEPendente& entradas,
                             const ConciliadoEPendente& saidas) {
    // Each block's totals are conciliado plus pendente. The callers read them back at indices 1
    // and 4, after their opening balance row.
    return {{"     Entradas", conta.Mais(entradas.conciliado, entradas.pendente)},
            {"          Conciliadas", entradas.conciliado},
            {"          Não Conciliadas", entradas.pendente},
            {"     Saídas", conta.Mais(saidas.conciliado, saidas.pendente)},
            {"          Conciliadas", saidas.conciliado},
            {"          Não Conciliadas", saidas.pendente}};
}

std::vector<Linha> Extrato(Conta& conta, const SomasTesouraria& s, CURRENCY inicial,
                           CURRENCY* bancario) {
    std::vector<Linha> linhas = {{"Saldo Inicial", inicial}};
    for (Linha& l : Movimento(conta, s.extratoCreditos, s.extratoDebitos)) {
        linhas.push_back(std::move(l));
    }
    // Example: an opening balance of 100, credits of 70 and debits of 40 give a difference of 30
    // and a bank balance of 130.
    const CURRENCY diferenca = conta.Menos(linhas[1].valor, linhas[4].valor);
    *bancario = conta.Mais(inicial, diferenca);
    linhas.push_back({"     Entradas - Saídas", diferenca});
    linhas.push_back({"Saldo Bancário", *bancario});
    // Subtracts the treasury's unreconciled money out, not the statement's.
    linhas.push_back({"Saldo Bancário - Saídas de Tesouraria Não Conciliadas",
                      conta.Menos(*bancario, s.saidas.pendente), true});
    return linhas;
}

std::vector<Linha> Tesouraria(Conta& conta, const SomasTesouraria& s,
                              const SaldosResumoTesouraria& saldos, CURRENCY bancario,
                              uint16_t iDataFin) {
    std::vector<Linha> linhas = {{"Saldo Inicial", saldos.tesourariaInicial}};
    for (Linha& l : Movimento(conta, s.entradas, s.saidas)) {
        linhas.push_back(std::move(l));
    }
    // The treasury's closing balance comes from the saldos given, not from this difference.
    const CURRENCY diferenca = conta.Menos(linhas[1].valor, linhas[4].valor);
    // Rows marked true appear only in the full summary; the one with no label becomes a space line
    // there.
    const std::vector<Linha> resto = {
        {"          Cheques à Vista (Data Disponibilidade = Data Emissão)", s.chequesAVista, true},
        {"          Cheques a Prazo (Data Disponibilidade > " +
             DataParaTextoQuatroDigitos(iDataFin) + ")",
         saldos.chequesAPrazo, true},
        {"     Entradas - Saídas", diferenca},
        {"Saldo Tesouraria", saldos.tesourariaFinal},
        {"Saldo Tesouraria - Saídas de Tesouraria Não Conciliadas",
         conta.Menos(saldos.tesourariaFinal, s.saidas.pendente), true},
        {"", {}, true},
        {"Saldo Bancário - Saldo Tesouraria", conta.Menos(bancario, saldos.tesourariaFinal), true}};
    linhas.insert(linhas.end(), resto.begin(), resto.end());
    return linhas;
}

}  // namespace

HRESULT ImprimeResumoTesouraria(CMontaRelatorio& relatorio, LinhasTesouraria& linhas,
                                const SomasTesouraria& somas, const SaldosResumoTesouraria& saldos,
                                uint16_t iDataFin, bool simplificado) {
    Conta conta;
    CURRENCY bancario{};
    // The bank balance that Extrato works out feeds the treasury block's final comparison.
    const std::vector<Linha> extrato = Extrato(conta, somas, saldos.extratoInicial, &bancario);
    const std::vector<Linha> tesouraria = Tesouraria(conta, somas, saldos, bancario, iDataFin);
    // Each lambda does nothing once hr has failed, so the first failure, from the sums or from the
    // builder, is the one returned.
    HRESULT hr = conta.hr;
    const auto especial = [&](int32_t codigo) {
        if (SUCCEEDED(hr)) {
            hr = relatorio.AdicionaLinhaEspecial(codigo);
        }
    };
    const auto titulo = [&](const char* texto) {
        if (SUCCEEDED(hr)) {
            hr = linhas.Titulo(texto);
        }
        // Every title is followed by a space line.
        especial(kLinhaEspaco);
    };
    const auto imprime = [&](const std::vector<Linha>& rows) {
        for (const Linha& l : rows) {
            if (simplificado && l.completo) {
                continue;
            }
            if (l.rotulo.empty()) {
                especial(kLinhaEspaco);
            } else if (SUCCEEDED(hr)) {
                hr = linhas.Linha(l.rotulo, FormataValor(l.valor));
            }
        }
    };
    especial(kLinhaSeparadora);
    especial(kLinhaEspaco);
    titulo("RESUMO DO PERÍODO");
    titulo("EXTRATO");
    imprime(extrato);
    especial(kLinhaEspaco);
    titulo("TESOURARIA");
    imprime(tesouraria);
    especial(kLinhaSeparadora);
    return hr;
}
