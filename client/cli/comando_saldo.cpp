/*
 * Shows or writes an account's monthly statement balances, or shows its balance at the start of
 * one day. Exactly one of --mes or --dia must be given. The statement is then opened through
 * AbreExtrato. With --dia the command calls GetSaldoConta. With --mes it may first call SetSaldo
 * and then always calls GetSaldo, so a write is echoed back from the server as it was stored. The
 * exit code is 0 on success, 2 for bad arguments, and the result of Falha when a server call
 * fails.
 */
#include <cstdio>

#include "client/cli/comandos.h"
#include "client/cli/opcoes_comuns.h"
#include "foundation/dates.h"
#include "foundation/money_text.h"

namespace {

constexpr const char* kUso =
    "Uso: conciliacao saldo --empresa NOME --filial CÓDIGO --conta N --mes MM/AAAA\n"
    "                       [--anterior VALOR --atual VALOR]\n"
    "     conciliacao saldo --empresa NOME --filial CÓDIGO --conta N --dia DD/MM/AAAA\n"
    "Mostra os saldos do extrato no início e no fim do mês, ou grava-os com --anterior e\n"
    "--atual (valores como 1.234,56 ou -10,00); com --dia, mostra o saldo da conta no início\n"
    "do dia (filial 0: soma das filiais que o usuário pode ver).\n";

}  // namespace

int ComandoSaldo(const std::vector<std::string>& palavras) {
    const Argumentos a(palavras, OpcoesComuns({"mes", "dia", "anterior", "atual"}));
    if (a.Tem("help")) {
        return Ajuda(kUso);
    }
    // The comparison is true when both options or neither are given; the parser's own error is
    // reported first.
    if (!a.Erro().empty() || a.Tem("mes") == a.Tem("dia")) {
        return Uso(kUso, a.Erro().empty() ? "informe --mes ou --dia" : a.Erro());
    }
    IdentidadeSessao id;
    uint32_t filial = 0;
    uint32_t conta = 0;
    // Balances are written only for a branch of the company; they are read for any (0: all).
    const bool grava = a.Tem("anterior") || a.Tem("atual");
    // A failure to read the identity, branch or account exits with 2 before anything on the server
    // is opened.
    if (!LeIdentidade(a, &id) || !LeFilialEConta(a, id, !grava, &filial, &conta)) {
        return 2;
    }
    std::unique_ptr<ITQCL_Extrato> extrato;
    if (HRESULT hr = AbreExtrato(id, &extrato); FAILED(hr)) {
        return Falha("não foi possível abrir os extratos da empresa", hr);
    }
    // The extrato calls take 16-bit branch and account codes, so the parsed values are narrowed
    // here.
    const auto f = static_cast<uint16_t>(filial);
    const auto c = static_cast<uint16_t>(conta);
    if (a.Tem("dia")) {
        uint16_t dia = 0;
        // --dia is parsed only on this path; a date that does not parse exits with 2.
        if (!LeData(a, "dia", &dia)) {
            return 2;
        }
        CURRENCY saldo{};
        // The argument order is branch, account, day; SetSaldo and GetSaldo below take account,
        // month, branch instead.
        if (HRESULT hr = extrato->GetSaldoConta(f, c, dia, &saldo); FAILED(hr)) {
            return Falha("não foi possível calcular o saldo", hr);
        }
        std::printf("Saldo em %s: %s\n", DataParaTexto(dia).c_str(),
                    FormataValorDecimais(saldo, 2).c_str());
        return 0;
    }
    uint16_t mes = 0;
    if (!LeMes(a, "mes", &mes)) {
        return 2;
    }
    // Both values are read before any write, so a failure on either exits with 2 and nothing is
    // stored.
    if (grava) {
        CURRENCY anterior{};
        CURRENCY atual{};
        if (!LeValor(a, "anterior", &anterior) || !LeValor(a, "atual", &atual)) {
            return 2;
        }
        if (HRESULT hr = extrato->SetSaldo(c, mes, f, anterior, atual); FAILED(hr)) {
            return Falha("não foi possível gravar os saldos", hr);
        }
    }
    CURRENCY anterior{};
    CURRENCY atual{};
    // Read back after a write, so what is printed is what the server now holds, not the values
    // typed in.
    if (HRESULT hr = extrato->GetSaldo(c, mes, f, &anterior, &atual); FAILED(hr)) {
        return Falha("não foi possível ler os saldos", hr);
    }
    std::printf("Saldos de %s: anterior %s; atual %s\n", MesAnoParaTexto(mes).c_str(),
                FormataValorDecimais(anterior, 2).c_str(), FormataValorDecimais(atual, 2).c_str());
    return 0;
}
