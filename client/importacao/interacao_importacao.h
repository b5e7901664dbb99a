// What an import tells the person who runs it, and what it asks. The desktop client shows message
// boxes; the command line prints. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/hresult.h"

// A message with the caption of its box.
struct MensagemImportacao {
    std::string titulo;
    std::string texto;
};

class IInteracaoImportacao {
  public:
    virtual ~IInteracaoImportacao() = default;

    // A notice to acknowledge (information icon, OK): before the file is read, how many header
    // and footer lines the layout makes the import skip; at the end, an import without errors.
    virtual void Informa(const MensagemImportacao& mensagem) = 0;
    // A warning to acknowledge (exclamation icon, OK): the errors file could not be written (the
    // text names its path), a layout of unknown kind, not enough memory.
    virtual void Avisa(const MensagemImportacao& mensagem) = 0;
    // The closing question of an import with errors (question icon, Yes and No): true when the
    // person wants to see the errors file; AbreArquivoErros follows.
    virtual bool Pergunta(const MensagemImportacao& mensagem) = 0;
    // A numbered message of the module "CL" (5813: the file cannot be opened; 5828: the layout has
    // no fields).
    virtual void MostraMensagem(uint32_t numero) = 0;
    // A server call failed: its result, and the code and group that name the call in the report.
    virtual void InformaErroServidor(HRESULT hr, uint32_t codigo, uint32_t grupo) = 0;
    // Shows the errors file (the desktop's text viewer; the command line prints the path).
    virtual void AbreArquivoErros(const std::string& caminho) = 0;
    // Lines handed to the readers so far, of `total`: once at the start, every 1024 lines, and
    // once at the end.
    virtual void Progresso(uint64_t feitas, uint64_t total) = 0;
};
