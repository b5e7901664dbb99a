// The import's messages on a terminal: notices on standard output, warnings and progress on
// standard error; questions are answered no (the errors file's path is printed instead).
#pragma once

#include "client/importacao/interacao_importacao.h"

class InteracaoTerminal final : public IInteracaoImportacao {
  public:
    void Informa(const MensagemImportacao& mensagem) override;
    void Avisa(const MensagemImportacao& mensagem) override;
    bool Pergunta(const MensagemImportacao& mensagem) override;
    void MostraMensagem(uint32_t numero) override;
    void InformaErroServidor(HRESULT hr, uint32_t codigo, uint32_t grupo) override;
    void AbreArquivoErros(const std::string& caminho) override;
    void Progresso(uint64_t feitas, uint64_t total) override;

  private:
    int ultimoDecimo_ = -1;
};
