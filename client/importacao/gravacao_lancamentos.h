// Where the readers' entries go in an import: each is validated, checked against the duplicate
// keys (when the check is on), and written with Grava; what is refused, and what the server does
// not store, goes to the errors file with the reason.
#pragma once

#include <cstdint>
#include <string_view>

#include "client/importacao/arquivo_erros.h"
#include "client/importacao/importacao.h"
#include "client/importacao/leitor_linhas.h"
#include "client/importacao/validacao.h"

class GravacaoLancamentos : public IDestinoLeitura {
  public:
    // `chaves`: the keys of the entries stored in the period, or nullptr when the check is off.
    // Entries that name no statement (iConta 0) belong to the request's statement.
    GravacaoLancamentos(const PedidoImportacao& pedido, ITQCL_Extrato& extrato,
                        IInteracaoImportacao& interacao, ConjuntoChaves* chaves,
                        ArquivoErros& erros);

    void Lancamento(const tagREGEXT_BANPS& registro, std::string_view origem) override;
    void Erro(std::string_view texto) override;

    uint64_t Importados() const { return importados_; }
    uint64_t Duplicados() const { return duplicados_; }

  private:
    const PedidoImportacao& pedido_;
    ITQCL_Extrato& extrato_;
    IInteracaoImportacao& interacao_;
    ConjuntoChaves* chaves_;
    ArquivoErros& erros_;
    std::string entrada_;
    uint64_t importados_ = 0;
    uint64_t duplicados_ = 0;
    bool falhaInformada_ = false;
};
