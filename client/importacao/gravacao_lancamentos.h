// Where the readers' entries go in an import: balance rows are skipped; every other entry is
// validated, checked against the duplicate keys (when the check is on) and written with Grava, or,
// in a simulation, only told to the person. What is refused, and what the server does not store,
// goes to the errors file as "<Linha|Transação> N: <reason> - <text of the file>".
//
// When the statement object offers ITQCL_ExtratoLote, accepted entries wait and go to the server
// in lists of kEntradasPorLote (one round trip, the statement files opened once), with the same
// outcome as writing them one by one: an entry whose duplicate check could depend on a waiting
// one (the same key or bank id) sends the list first, entries of another statement send it too,
// and the errors-file lines that come while entries wait are held back and written in file order
// once their results are known. Descarrega sends what waits; the counts are final after it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/importacao/arquivo_erros.h"
#include "client/importacao/importacao.h"
#include "client/importacao/leitor_linhas.h"
#include "client/importacao/validacao.h"
#include "server/host/typelib/itqcl_extrato_lote.h"

inline constexpr size_t kEntradasPorLote = 1000;

class GravacaoLancamentos : public IDestinoLeitura {
  public:
    // `chaves`: the keys of the entries stored in the period, or nullptr when the check is off.
    // `erros`: nullptr in a simulation. `unidade`: what the numbers count, "Linha" or "Transação"
    // (UTF-8). Entries that name no statement (iConta 0) belong to the request's statement.
    GravacaoLancamentos(const PedidoImportacao& pedido, ITQCL_Extrato& extrato,
                        IInteracaoImportacao& interacao, ConjuntoChaves* chaves,
                        ArquivoErros* erros, std::string_view unidade);

    void Lancamento(const LancamentoLido& lido) override;
    void Erro(MotivoRecusa motivo, std::string_view texto) override;
    // Writes the entries that wait and the errors-file lines held back with them.
    void Descarrega();

    // Entries handed over, balance rows and refused ones included.
    uint64_t Lidos() const { return lidos_; }
    uint64_t Importados() const { return importados_; }
    uint64_t Recusados() const { return recusados_; }
    uint64_t Desconsiderados() const { return desconsiderados_; }
    const std::array<uint64_t, kQuantidadeMotivos>& PorMotivo() const { return porMotivo_; }
    bool ServidorPerdido() const { return servidorPerdido_; }

  private:
    // An accepted entry on its way to the server.
    struct Aceito {
        tagREGEXT_BANPS registro;
        uint64_t numero;
        std::string_view origem;
        std::string_view identificador;
        uint16_t filial;
        uint16_t conta;
    };

    void Recusa(const LancamentoLido& lido, MotivoRecusa motivo, std::string_view detalhe);
    void RecusaNaoGravado(const Aceito& aceito, HRESULT hr);
    // Counts the refusal and puts "<unit> N: <reason>[: <detail>]" in entrada_; where the reason
    // starts.
    size_t MontaEntrada(uint64_t numero, MotivoRecusa motivo, std::string_view detalhe);
    void Grava(const LancamentoLido& lido, uint16_t filial, uint16_t conta);
    // What the server answered for an accepted entry.
    void Gravado(const Aceito& aceito, HRESULT hr);
    void AdicionaErro(std::string_view texto);
    void Simula(ItemSimulado::Destino destino, const LancamentoLido& lido, MotivoRecusa motivo,
                std::string_view descricao);
    const std::string& DescreveRepetido(const Repetido& repetido);

    const PedidoImportacao& pedido_;
    ITQCL_Extrato& extrato_;
    IInteracaoImportacao& interacao_;
    ConjuntoChaves* chaves_;
    ArquivoErros* erros_;
    std::string unidade_;  // UTF-8
    std::string unidadeCp1252_;
    std::string periodo_;            // "01/06/2010 a 30/06/2010"
    std::string repetidoNoArquivo_;  // "igual à linha "
    std::string repetidoGravado_;    // "igual ao lançamento nº "
    std::string jaGravado_;          // " já gravado"
    std::string detalhe_;
    std::string entrada_;
    uint64_t lidos_ = 0;
    uint64_t importados_ = 0;
    uint64_t recusados_ = 0;
    uint64_t desconsiderados_ = 0;
    std::array<uint64_t, kQuantidadeMotivos> porMotivo_{};
    bool falhaInformada_ = false;
    bool servidorPerdido_ = false;

    ITQCL_ExtratoLote* lote_ = nullptr;
    std::vector<Aceito> aceitos_;
    // The keys of the waiting entries, and the errors-file lines held back, each with the number
    // of entries that waited before it.
    std::optional<ConjuntoChaves> chavesAceitas_;
    std::vector<std::pair<size_t, std::string>> errosAdiados_;
    std::vector<tagREGEXT_BANPS> registros_;
    std::vector<HRESULT> resultados_;
    std::vector<int32_t> posicoes_;
};
