/*
 * Suggests, for each open statement entry in a period, the treasury entries most likely to match
 * it. The suggestions are printed as text or CSV and, with --aceitar, the uncontested ones are
 * recorded as manual reconciliations. ComandoSugerir reads the period and opens the statement. It
 * loads SugestoesConciliacao with a callback that describes each treasury entry, then keeps
 * pointers to the suggestions that reach --minimo. SemConflito then narrows those to the ones at
 * --aceitar or above that share no entry, and Aceita records them, returning one result per
 * suggestion for the final tally.
 */
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "client/cli/comandos.h"
#include "client/cli/opcoes_comuns.h"
#include "client/importacao/campos.h"
#include "client/sugestoes/descricoes_tesouraria.h"
#include "client/sugestoes/sugestoes_conciliacao.h"
#include "client/sugestoes/textos_sugestao.h"
#include "foundation/dates.h"
#include "foundation/money_text.h"
#include "foundation/text.h"

namespace {

constexpr const char* kUso =
    "Uso: conciliacao sugerir --empresa NOME --filial CÓDIGO --conta N\n"
    "                         --inicio DD/MM/AAAA --fim DD/MM/AAAA [--minimo PONTOS] [--csv]\n"
    "                         [--aceitar PONTOS] [--usuario N]\n"
    "Sugere, para cada lançamento do extrato em aberto no período, o lançamento (ou a soma de\n"
    "dois ou três lançamentos) da tesouraria que mais provavelmente lhe corresponde, com uma\n"
    "pontuação de 0 a 100 e os motivos. Nada é gravado sem --aceitar.\n"
    "  --minimo PONTOS   mostra só as sugestões com essa pontuação ou mais\n"
    "  --csv             escreve as sugestões separadas por ';' (UTF-8)\n"
    "  --aceitar PONTOS  grava como conciliação manual cada sugestão com essa pontuação ou mais\n"
    "                    que não divida um lançamento com outra sugestão\n";

// The columns are in the same order as the printf in EscreveCsv: five on the statement side, five
// on the treasury side, then the score and the reasons.
constexpr const char* kCabecalhoCsv =
    "extrato_data;extrato_documento;extrato_valor;extrato_historico;tesouraria_data;"
    "tesouraria_documento;tesouraria_valor;tesouraria_historico;pontuacao;motivos\n";

// Every text field goes through CampoCsv; only the score is printed unquoted, as an integer.
void EscreveCsv(const std::vector<const SugestaoConciliacao*>& sugestoes) {
    std::fputs(kCabecalhoCsv, stdout);
    for (const SugestaoConciliacao* s : sugestoes) {
        const LadoSugestao e = LadoExtrato(*s);
        const LadoSugestao t = LadoTesouraria(*s);
        std::printf(
            "%s;%s;%s;%s;%s;%s;%s;%s;%d;%s\n", CampoCsv(e.data).c_str(),
            CampoCsv(e.documento).c_str(), CampoCsv(e.valor).c_str(), CampoCsv(e.historico).c_str(),
            CampoCsv(t.data).c_str(), CampoCsv(t.documento).c_str(), CampoCsv(t.valor).c_str(),
            CampoCsv(t.historico).c_str(), s->pontuacao, CampoCsv(MotivosSugestao(*s)).c_str());
    }
}

// Suggestions are numbered from 1, and the count line is printed even when it is 0.
void Mostra(const std::vector<const SugestaoConciliacao*>& sugestoes) {
    int n = 0;
    for (const SugestaoConciliacao* s : sugestoes) {
        std::printf("Sugestão %d - pontuação %d: %s\n", ++n, s->pontuacao,
                    MotivosSugestao(*s).c_str());
        for (const tagREGEXT_BANPS& e : s->extratos) {
            // Nature '+' is printed as C and anything else as D; the value is shown without its
            // sign, so this letter carries the direction.
            std::printf("  extrato     %s  %-10s %14s %c  %s\n",
                        DataQuatroDigitos(DataDoLancamento(e)).c_str(), DocumentoExtrato(e).c_str(),
                        ValorSemSinal(e.Valor).c_str(), e.Natureza == '+' ? 'C' : 'D',
                        HistoricoExtrato(e).c_str());
        }
        // An index is used because descricoes[j] is read beside tesouraria[j]. descricoes must
        // therefore have one entry per treasury entry, in the same order.
        for (size_t j = 0; j < s->tesouraria.size(); ++j) {
            const tagREG_TESOURARIA_CONCILIACAO& t = s->tesouraria[j];
            std::printf("  tesouraria  %s  %-10s %14s %c  %s\n",
                        DataQuatroDigitos(t.iDataLancamento).c_str(),
                        DocumentoTesouraria(t).c_str(), ValorSemSinal(t.vValor).c_str(),
                        t.iPonteiroContaEnt != 0 && t.iPonteiroContaSai == 0 ? 'E' : 'S',
                        s->descricoes[j].c_str());
        }
    }
    std::printf("%d sugestão(ões).\n", n);
}

// The suggestions at or above `minimo` that share no entry with another suggestion shown.
std::vector<SugestaoConciliacao> SemConflito(
    const std::vector<const SugestaoConciliacao*>& sugestoes, int minimo) {
    // Counts how many of the given suggestions use each entry. Statement entries are keyed by
    // branch and position. Treasury entries are keyed by the month-year of their date and their
    // record position, so the same position in two months counts as two entries.
    std::map<std::pair<uint16_t, uint32_t>, int> usoExtrato;
    std::map<std::pair<uint16_t, int32_t>, int> usoTesouraria;
    for (const SugestaoConciliacao* s : sugestoes) {
        for (const tagREGEXT_BANPS& e : s->extratos) {
            ++usoExtrato[{e.iFilial, e.Posicao}];
        }
        for (const tagREG_TESOURARIA_CONCILIACAO& t : s->tesouraria) {
            ++usoTesouraria[{MesAnoDaData(t.iDataLancamento), t.lPosicaoReg}];
        }
    }
    std::vector<SugestaoConciliacao> aceitas;
    for (const SugestaoConciliacao* s : sugestoes) {
        // Conflicts are counted over every suggestion passed in, not only those at minimo. A
        // suggestion shown at 40 therefore blocks one at 95 on the same entry when aceitar is 90,
        // and neither is accepted.
        bool sozinha = s->pontuacao >= minimo;
        for (const tagREGEXT_BANPS& e : s->extratos) {
            sozinha = sozinha && usoExtrato[{e.iFilial, e.Posicao}] == 1;
        }
        for (const tagREG_TESOURARIA_CONCILIACAO& t : s->tesouraria) {
            sozinha =
                sozinha && usoTesouraria[{MesAnoDaData(t.iDataLancamento), t.lPosicaoReg}] == 1;
        }
        if (sozinha) {
            // Copied by value, so the accepted list does not depend on the pointers it was chosen
            // from.
            aceitas.push_back(*s);
        }
    }
    return aceitas;
}

}  // namespace

int ComandoSugerir(const std::vector<std::string>& palavras) {
    const Argumentos a(palavras, OpcoesComuns({"inicio", "fim", "minimo", "aceitar"}), {"csv"});
    ExtratoDoPeriodo pedido;
    int codigo = 0;
    if (!LeExtratoDoPeriodo(a, kUso, &pedido, &codigo)) {
        return codigo;
    }
    uint32_t minimo = 0;
    uint32_t aceitar = 0;
    // Both are capped at 100, the top of the score range.
    if (!LeNumero(a, "minimo", 100, &minimo, false) ||
        !LeNumero(a, "aceitar", 100, &aceitar, false)) {
        return 2;
    }
    std::unique_ptr<ITQCL_Extrato> extrato;
    if (HRESULT hr = AbreExtrato(pedido.id, &extrato); FAILED(hr)) {
        return Falha("não foi possível abrir os extratos da empresa", hr);
    }
    // The lambda below captures descricoes by reference, so descricoes must stay alive for the
    // whole Carrega call.
    DescricoesTesouraria descricoes(pedido.id.empresa, pedido.id.usuario, pedido.id.sessao);
    SugestoesConciliacao sugestoes;
    if (HRESULT hr = sugestoes.Carrega(
            *extrato, {pedido.filial, pedido.conta, pedido.inicio, pedido.fim},
            [&](const tagREG_TESOURARIA_CONCILIACAO& t) { return descricoes.Descricao(t); });
        FAILED(hr)) {
        return Falha("não foi possível ler os lançamentos em aberto", hr);
    }
    std::vector<const SugestaoConciliacao*> mostradas;
    for (const SugestaoConciliacao& s : sugestoes.Sugestoes()) {
        // minimo defaults to 0, which shows every suggestion.
        if (s.pontuacao >= static_cast<int>(minimo)) {
            mostradas.push_back(&s);
        }
    }
    if (a.Tem("csv")) {
        EscreveCsv(mostradas);
    } else {
        Mostra(mostradas);
    }
    // Without --aceitar nothing is written; the statement is still closed before returning.
    if (!a.Tem("aceitar")) {
        extrato->Finaliza();
        return 0;
    }
    const std::vector<SugestaoConciliacao> aceitas =
        SemConflito(mostradas, static_cast<int>(aceitar));
    HRESULT hr = S_OK;
    int registradas = 0;
    int alteradas = 0;
    int desequilibradas = 0;
    // Aceita sets hr. Each comparison adds 1 to the matching counter, so a result outside the
    // three kinds counts in none of them.
    for (ResultadoAceite r : sugestoes.Aceita(*extrato, aceitas, &hr)) {
        registradas += r == ResultadoAceite::Registrada;
        alteradas += r == ResultadoAceite::Alterada;
        desequilibradas += r == ResultadoAceite::Desequilibrada;
    }
    // With --csv the standard output is the file; the count goes to standard error.
    std::FILE* saida = a.Tem("csv") ? stderr : stdout;
    std::fprintf(saida,
                 "Aceitas: %d sugestão(ões) com %u pontos ou mais registrada(s) como conciliação "
                 "manual; %d recusada(s) porque um lançamento mudou ou já foi conciliado; %d "
                 "recusada(s) porque os lados não se equilibram.\n",
                 registradas, aceitar, alteradas, desequilibradas);
    // The summary is printed and the statement closed before hr is checked, so a failed acceptance
    // still shows how many were registered.
    extrato->Finaliza();
    if (FAILED(hr)) {
        return Falha("a conciliação manual falhou", hr);
    }
    return 0;
}
