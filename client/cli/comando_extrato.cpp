/*
 * Lists the statement entries of a branch, account and period, either as a fixed-width table or as
 * ";"-separated CSV. `LeLancamentos` fetches the entries through the three-step count,
 * record-number and record calls; `ComandoExtrato` sorts them by date and prints them. Credits and
 * debits are summed apart with overflow tracking. An overflow suppresses the totals line and turns
 * the exit code into an error after the listing has been printed. Texts arrive in CP1252 and are
 * converted to UTF-8 before printing.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "client/cli/comandos.h"
#include "client/cli/opcoes_comuns.h"
#include "foundation/dates.h"
#include "foundation/money_text.h"
#include "foundation/text.h"

namespace {

constexpr const char* kUso =
    "Uso: conciliacao extrato --empresa NOME --filial CÓDIGO --conta N\n"
    "                         --inicio DD/MM/AAAA --fim DD/MM/AAAA [--csv] [--usuario N]\n"
    "Lista os lançamentos do extrato da conta no período, por data (filial 0: todas as\n"
    "filiais que o usuário pode ver), em tabela ou, com --csv, separados por \";\".\n";

// The field is cut at its first zero byte or at its full size, whichever comes first, so an
// unterminated field is read safely.
std::string Texto(const char* campo, size_t tamanho) {
    return Cp1252ParaUtf8(std::string(campo, strnlen(campo, tamanho)));
}

// The text cut or padded to `largura` characters (not bytes), for the table's columns.
std::string Coluna(const std::string& texto, size_t largura) {
    // Counts characters by the UTF-8 lead byte and copies whole sequences. For example,
    // "Histórico" is 9 characters in 10 bytes and gets 31 spaces to reach 40. Longer texts stop at
    // `largura` characters, and since `caracteres` never passes `largura`, the padding count never
    // goes negative.
    std::string saida;
    size_t caracteres = 0;
    for (size_t i = 0; i < texto.size() && caracteres < largura; ++caracteres) {
        size_t n = 1;
        const auto c = static_cast<unsigned char>(texto[i]);
        // A continuation byte met out of place counts as one character, so malformed text still
        // advances.
        n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        saida.append(texto, i, n);
        i += n;
    }
    return saida + std::string(largura - caracteres, ' ');
}

// An entry's reconciliation state as people read it.
std::string Situacao(const tagREGEXT_BANPS& e) {
    // Any state other than 'A' or 'M', zero included, reads as open.
    if (e.cTipoConciliacao == 'A') {
        return "automática nº " + std::to_string(e.lNumeroConciliacao);
    }
    if (e.cTipoConciliacao == 'M') {
        return "manual nº " + std::to_string(e.lNumeroConciliacao);
    }
    return "em aberto";
}

}  // namespace

// The statement entries of a period, in the three calls (count, record numbers, records).
HRESULT LeLancamentos(ITQCL_Extrato& extrato, uint16_t filial, uint16_t conta, uint16_t inicio,
                      uint16_t fim, std::vector<tagREGEXT_BANPS>* saida) {
    // A count of zero returns the call's success code without touching `saida`, so callers see
    // whatever the vector held before, which is empty in the callers shown.
    int32_t n = 0;
    if (HRESULT hr = extrato.BuscaQuantidadeMovimento(filial, conta, inicio, fim, &n);
        FAILED(hr) || n == 0) {
        return hr;
    }
    // Both arrays are sized to the count before the calls, because the server fills exactly `n`
    // record numbers and then `n` records from them.
    std::vector<tagREG_PONTEIRO_EXTRATOS> ponteiros(static_cast<size_t>(n));
    saida->assign(static_cast<size_t>(n), tagREGEXT_BANPS{});
    HRESULT hr =
        extrato.BuscaApenasPonteirosMovimentoEx(filial, conta, inicio, fim, n, ponteiros.data());
    // The records are only asked for when the record numbers came back, and the first failure is
    // the one returned.
    if (SUCCEEDED(hr)) {
        hr = extrato.BuscaRegistrosMovimentoEx(filial, conta, n, ponteiros.data(), saida->data());
    }
    return hr;
}

int ComandoExtrato(const std::vector<std::string>& palavras) {
    const Argumentos a(palavras, OpcoesExtratoDoPeriodo(), {"csv"});
    ExtratoDoPeriodo pedido;
    int codigo = 0;
    if (!LeExtratoDoPeriodo(a, kUso, &pedido, &codigo)) {
        return codigo;
    }
    const IdentidadeSessao& id = pedido.id;
    const uint16_t filial = pedido.filial;
    const uint16_t conta = pedido.conta;
    const uint16_t inicio = pedido.inicio;
    const uint16_t fim = pedido.fim;
    std::unique_ptr<ITQCL_Extrato> extrato;
    if (HRESULT hr = AbreExtrato(id, &extrato); FAILED(hr)) {
        return Falha("não foi possível abrir os extratos da empresa", hr);
    }
    std::vector<tagREGEXT_BANPS> lancamentos;
    if (HRESULT hr = LeLancamentos(*extrato, filial, conta, inicio, fim, &lancamentos);
        FAILED(hr)) {
        return Falha("não foi possível ler o extrato", hr);
    }
    // By date; the entries of a day in the order the statements keep them.
    std::stable_sort(lancamentos.begin(), lancamentos.end(),
                     [](const tagREGEXT_BANPS& x, const tagREGEXT_BANPS& y) {
                         return DataAntes(DataDoLancamento(x), DataDoLancamento(y));
                     });
    const bool csv = a.Tem("csv");
    if (csv) {
        std::printf("data;filial;documento;codigo;historico;valor;situacao\n");
    } else {
        // The header uses the same widths as the rows below. "Histórico" goes through `Coluna`
        // because its accented letter takes two bytes, and `%-40s` would pad by bytes.
        std::printf("%-8s %-3s %-10s %s %15s  %s\n", "Data", "Fil", "Documento",
                    Coluna("Histórico", 40).c_str(), "Valor", "Conciliação");
    }
    SomaVerificada creditos;
    SomaVerificada debitos;
    for (const auto& e : lancamentos) {
        // A '-' nature marks a debit. It is printed with a leading minus and summed into
        // `debitos`; everything else counts as a credit.
        const std::string valor = (e.Natureza == '-' ? "-" : "") + FormataValorDecimais(e.Valor, 2);
        (e.Natureza == '-' ? debitos : creditos).Soma(e.Valor.int64);
        const std::string historico = Texto(e.cHistBco, sizeof e.cHistBco);
        if (csv) {
            // Text fields go through `CampoCsv`. The value and the state are written as they are.
            std::printf("%s;%u;%d;%s;%s;%s;%s\n", CampoCsv(Texto(e.Data, sizeof e.Data)).c_str(),
                        unsigned{e.iFilial}, e.Documento,
                        CampoCsv(Texto(e.cCodigoMvtoBco, sizeof e.cCodigoMvtoBco)).c_str(),
                        CampoCsv(historico).c_str(), valor.c_str(), Situacao(e).c_str());
        } else {
            // The date field is printed raw, at most 12 bytes, because `%.12s` stops at that width
            // even without a terminator.
            std::printf("%-8.12s %3u %10d %s %15s  %s\n", e.Data, unsigned{e.iFilial}, e.Documento,
                        Coluna(historico, 40).c_str(), valor.c_str(), Situacao(e).c_str());
        }
    }
    const bool estourou = creditos.estourou || debitos.estourou;
    // The totals line appears only in the table, and only when neither sum overflowed, so a
    // wrapped total is never shown.
    if (!csv && !estourou) {
        std::printf("%zu lançamento(s); créditos %s; débitos %s\n", lancamentos.size(),
                    FormataValorDecimais(CURRENCY{creditos.valor}, 2).c_str(),
                    FormataValorDecimais(CURRENCY{debitos.valor}, 2).c_str());
    }
    // The extract is closed before the overflow is reported, so the listing stays printed while
    // the exit code still signals the failure.
    extrato->Finaliza();
    if (estourou) {
        return Falha("os totais do extrato passam do maior valor possível", DISP_E_OVERFLOW);
    }
    return 0;
}
