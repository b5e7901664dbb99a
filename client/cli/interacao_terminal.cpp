#include "client/cli/interacao_terminal.h"

#include <cstdio>

#include "client/cli/sessao_cliente.h"
#include "foundation/messages.h"
#include "foundation/systems_table.h"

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

bool InteracaoTerminal::Pergunta(const MensagemImportacao& m) {
    std::printf("%s: %s\n", m.titulo.c_str(), m.texto.c_str());
    return false;
}

void InteracaoTerminal::MostraMensagem(uint32_t numero) {
    std::string texto = CDEVuzeagem::BuscaTextoMensagem(numero, kSistemaConciliacao);
    if (texto.empty()) {
        texto = TextoErroDesconhecido(numero);
    }
    std::fprintf(stderr, "conciliacao: %s\n", texto.c_str());
}

void InteracaoTerminal::InformaErroServidor(HRESULT hr, uint32_t, uint32_t) {
    std::fprintf(stderr, "conciliacao: o servidor recusou a operação: %s\n",
                 DescreveErro(hr).c_str());
}

void InteracaoTerminal::AbreArquivoErros(const std::string& caminho) {
    std::printf("Arquivo de erros: %s\n", caminho.c_str());
}

void InteracaoTerminal::Progresso(uint64_t feitas, uint64_t total) {
    if (total < kLinhasComProgresso) {
        return;
    }
    const int decimo = static_cast<int>(feitas * 10 / total);
    if (decimo != ultimoDecimo_) {
        ultimoDecimo_ = decimo;
        std::fprintf(stderr, "Importando: %d%% (%llu de %llu linhas)\n", decimo * 10,
                     static_cast<unsigned long long>(feitas),
                     static_cast<unsigned long long>(total));
    }
}
