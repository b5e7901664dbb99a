/*
 * Answers the import's callbacks on a terminal. printf on standard output carries notices,
 * simulated lines and the errors file path; standard error carries warnings, message texts, server
 * refusals and progress. Two members hold state. aceitaOutraConta_, fixed at construction, is the
 * only answer ConfirmaOutraConta gives. ultimoDecimo_ makes Progresso print once per tenth of the
 * lines.
 */
#include "client/cli/interacao_terminal.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/sessao/sessao_cliente.h"
#include "foundation/messages.h"
#include "foundation/money_text.h"
#include "foundation/systems_table.h"
#include "foundation/text.h"

namespace {

// Imports of more lines than this report their progress.
constexpr uint64_t kLinhasComProgresso = 5000;

}  // namespace

void InteracaoTerminal::Informa(const MensagemImportacao& m) {
    std::printf("%s: %s\n", m.titulo.c_str(), m.texto.c_str());
}

void InteracaoTerminal::Avisa(const MensagemImportacao& m) {
    std::fprintf(stderr, "%s: %s\n", m.titulo.c_str(), m.texto.c_str());
}

// Answers no without reading input, so the command never waits on a question.
bool InteracaoTerminal::Pergunta(const MensagemImportacao&) {
    return false;
}

// Prints the mismatch, then which way was taken, and returns the flag given at construction.
bool InteracaoTerminal::ConfirmaOutraConta(const MensagemImportacao& m) {
    std::fprintf(stderr, "conciliacao: %s\n", m.texto.c_str());
    std::fputs(aceitaOutraConta_
                   ? "conciliacao: importando na conta escolhida (--outra-conta).\n"
                   : "conciliacao: nada foi importado; use --outra-conta para importar o arquivo "
                     "na conta escolhida.\n",
               stderr);
    return aceitaOutraConta_;
}

void InteracaoTerminal::Simulado(const ItemSimulado& item) {
    // The prefix appears only when numero is not 0. For example, unit "Linha" and number 3 give
    // "Linha 3: ".
    std::string onde;
    if (item.numero != 0) {
        onde = std::string(item.unidade) + " " + std::to_string(item.numero) + ": ";
    }
    switch (item.destino) {
        case ItemSimulado::Destino::Importado: {
            const tagREGEXT_BANPS& r = *item.registro;
            // %.12s and strnlen bound both arrays, so neither needs a terminator. Natureza '-'
            // prints D and anything else C. The description is converted from Windows-1252 to
            // UTF-8.
            std::printf(
                "%simportaria %.12s %s %s doc. %d %s\n", onde.c_str(), r.Data,
                r.Natureza == '-' ? "D" : "C", FormataValorDecimais(r.Valor, 2).c_str(),
                r.Documento,
                Cp1252ParaUtf8(std::string_view(r.cHistBco, strnlen(r.cHistBco, sizeof r.cHistBco)))
                    .c_str());
            break;
        }
        case ItemSimulado::Destino::Recusado:
            std::printf("%srecusaria: %s%s%s\n", onde.c_str(), item.descricao.c_str(),
                        item.origem.empty() ? "" : " - ", item.origem.c_str());
            break;
        case ItemSimulado::Destino::Desconsiderado:
            std::printf("%sdesconsideraria (linha de saldo): %s\n", onde.c_str(),
                        item.origem.c_str());
            break;
    }
}

void InteracaoTerminal::MostraMensagem(uint32_t numero) {
    std::string texto = CDEVuzeagem::BuscaTextoMensagem(numero, kSistemaConciliacao);
    // An empty lookup falls back to the text for an unknown error.
    if (texto.empty()) {
        texto = TextoErroDesconhecido(numero);
    }
    std::fprintf(stderr, "conciliacao: %s\n", texto.c_str());
}

// Only hr is described; the code and group are not shown.
void InteracaoTerminal::InformaErroServidor(HRESULT hr, uint32_t, uint32_t) {
    std::fprintf(stderr, "conciliacao: o servidor recusou a operação: %s\n",
                 DescreveErro(hr).c_str());
}

void InteracaoTerminal::AbreArquivoErros(const std::string& caminho) {
    std::printf("Arquivo de erros: %s\n", caminho.c_str());
}

void InteracaoTerminal::Progresso(uint64_t feitas, uint64_t total) {
    // Imports under 5000 lines print nothing. This also keeps total from ever being 0 in the
    // division below.
    if (total < kLinhasComProgresso) {
        return;
    }
    // Integer tenths: 2600 of 6000 gives 26000 / 6000 = 4, printed as 40%. ultimoDecimo_ starts at
    // -1, so the first call always prints, and at most 11 lines (0% to 100%) appear.
    const int decimo = static_cast<int>(feitas * 10 / total);
    if (decimo != ultimoDecimo_) {
        ultimoDecimo_ = decimo;
        std::fprintf(stderr, "Importando: %d%% (%llu de %llu linhas)\n", decimo * 10,
                     static_cast<unsigned long long>(feitas),
                     static_cast<unsigned long long>(total));
    }
}
