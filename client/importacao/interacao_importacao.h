// What an import tells the person who runs it, and what it asks. The desktop client shows message
// boxes; the command line prints. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/importacao/motivos_recusa.h"
#include "foundation/hresult.h"
#include "server/host/typelib/records_statement.h"

// Progress is told every this many lines (OFX: transactions).
inline constexpr uint64_t kIntervaloProgresso = 1024;

// A message with the caption of its box.
struct MensagemImportacao {
    std::string titulo;
    std::string texto;
};

// What a simulated import would do with one line (OFX: one transaction).
struct ItemSimulado {
    enum class Destino { Importado, Recusado, Desconsiderado };
    Destino destino = Destino::Importado;
    std::string_view unidade;                    // "Linha" or "Transação"
    uint64_t numero = 0;                         // of the line in the file, or of the transaction
    const tagREGEXT_BANPS* registro = nullptr;   // the entry as it would be stored
    MotivoRecusa motivo = MotivoRecusa::Nenhum;  // why it would be refused
    std::string descricao;  // the reason with what was found, as the errors file would say it
    std::string origem;     // the text of the file
};

class IInteracaoImportacao {
  public:
    virtual ~IInteracaoImportacao() = default;

    // A notice to acknowledge (information icon, OK): before the file is read, how many header
    // and footer lines the layout makes the import skip; at the end, an import without errors.
    virtual void Informa(const MensagemImportacao& mensagem) = 0;
    // A warning to acknowledge (exclamation icon, OK): the errors file could not be written (the
    // text names its path), the layout read no entry from the file, a layout of unknown kind, not
    // enough memory.
    virtual void Avisa(const MensagemImportacao& mensagem) = 0;
    // The closing question of an import with errors (question icon, Yes and No): true when the
    // person wants to see the errors file; AbreArquivoErros follows.
    virtual bool Pergunta(const MensagemImportacao& mensagem) = 0;
    // Before anything is written, when the file is the statement of an account other than the
    // chosen one (question icon, Yes and No): true to import it into the chosen account.
    virtual bool ConfirmaOutraConta(const MensagemImportacao& mensagem) = 0;
    // A simulated import: what it would do with each line, in file order.
    virtual void Simulado(const ItemSimulado& item) = 0;
    // A numbered message of the module "CL" (5813: the file cannot be opened; 5828: the layout has
    // no fields).
    virtual void MostraMensagem(uint32_t numero) = 0;
    // A server call failed: its result, and the code and group that name the call in the report.
    virtual void InformaErroServidor(HRESULT hr, uint32_t codigo, uint32_t grupo) = 0;
    // Shows the errors file (the desktop's text viewer; the command line prints the path).
    virtual void AbreArquivoErros(const std::string& caminho) = 0;
    // Lines handed to the readers so far (OFX: transactions), of `total`: once at the start,
    // every kIntervaloProgresso, and once at the end.
    virtual void Progresso(uint64_t feitas, uint64_t total) = 0;
};
