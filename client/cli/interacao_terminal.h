// The import's messages on a terminal: notices on standard output, warnings and progress on
// standard error. The closing question of the desktop client is not asked: the command prints the
// errors file's path and the refusals by reason instead (resumo_importacao.h). A file of another
// account is imported only when the command line says so (--outra-conta). A simulation prints
// what it would do with each line.
#pragma once

#include "client/importacao/interacao_importacao.h"

class InteracaoTerminal final : public IInteracaoImportacao {
  public:
    explicit InteracaoTerminal(bool aceitaOutraConta = false)
        : aceitaOutraConta_(aceitaOutraConta) {}

    void Informa(const MensagemImportacao& mensagem) override;
    void Avisa(const MensagemImportacao& mensagem) override;
    bool Pergunta(const MensagemImportacao& mensagem) override;
    bool ConfirmaOutraConta(const MensagemImportacao& mensagem) override;
    void Simulado(const ItemSimulado& item) override;
    void MostraMensagem(uint32_t numero) override;
    void InformaErroServidor(HRESULT hr, uint32_t codigo, uint32_t grupo) override;
    void AbreArquivoErros(const std::string& caminho) override;
    void Progresso(uint64_t feitas, uint64_t total) override;

  private:
    bool aceitaOutraConta_;
    int ultimoDecimo_ = -1;
};
