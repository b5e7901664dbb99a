// The preview of an import: a simulated import (nothing is written) tells what the chosen layout
// reads from each line of the file and what the import would do with it. The preview keeps the
// first lines whole, counts the whole file, and keeps what the import would tell the person.
// Texts are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/importacao/importacao.h"
#include "client/importacao/interacao_importacao.h"
#include "foundation/currency.h"

// Lines of the file the preview shows.
inline constexpr size_t kLinhasPrevia = 50;

struct LinhaPrevia {
    ItemSimulado::Destino destino = ItemSimulado::Destino::Importado;
    uint64_t numero = 0;    // of the line (or OFX transaction); 0 for a remark on the whole file
    std::string data;       // DD/MM/AAAA, or the text read when it is no date
    int32_t documento = 0;  // 0 when none
    std::string historico;  // the bank's description
    CURRENCY valor{};       // without its sign
    char natureza = 0;      // '+', '-', '*' or 0 when none was read
    std::string situacao;   // "A importar", the reason of a refusal, or why it is skipped
    std::string origem;     // the text of the file
};

struct PreviaImportacao {
    std::vector<LinhaPrevia> linhas;  // the first kLinhasPrevia
    bool porTransacao = false;        // OFX: the lines are transactions
    uint64_t importados = 0;          // of the whole file
    uint64_t recusados = 0;
    uint64_t desconsiderados = 0;
    SituacaoImportacao situacao = SituacaoImportacao::Concluida;
    std::vector<std::string> avisos;  // notices and warnings the import would give
    std::vector<uint32_t> mensagens;  // numbered messages of the module "CL" it would show
    std::vector<HRESULT> falhas;      // server calls that failed
};

// Gathers a simulated import into a preview. Asks nobody: a file of another account is shown as
// it would be imported, its question kept among the notices.
class InteracaoPrevia final : public IInteracaoImportacao {
  public:
    explicit InteracaoPrevia(PreviaImportacao& previa) : previa_(previa) {}

    void Informa(const MensagemImportacao& mensagem) override;
    void Avisa(const MensagemImportacao& mensagem) override;
    bool Pergunta(const MensagemImportacao&) override { return false; }
    bool ConfirmaOutraConta(const MensagemImportacao& mensagem) override;
    void Simulado(const ItemSimulado& item) override;
    void MostraMensagem(uint32_t numero) override;
    void InformaErroServidor(HRESULT hr, uint32_t codigo, uint32_t grupo) override;
    void AbreArquivoErros(const std::string&) override {}
    void Progresso(uint64_t, uint64_t) override {}

  private:
    PreviaImportacao& previa_;
};
