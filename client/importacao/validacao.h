// Validation of an imported entry and the duplicate check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "client/importacao/motivos_recusa.h"
#include "server/host/typelib/records_statement.h"

// The first test the entry fails, in this order: DataInvalida, ForaDoPeriodo, ValorNaoPositivo,
// LinhaRecusada; Nenhum when it passes them all.
MotivoRecusa ValidaLancamento(const tagREGEXT_BANPS& registro, uint16_t dataInicial,
                              uint16_t dataFinal);

// The entry that an entry repeats.
struct Repetido {
    bool gravado = false;  // a stored entry (numero: its record number) or one of the file
    uint64_t numero = 0;   // (numero: its line or transaction)
};

// Keys of the entries the duplicate check compares: the statement (branch and account) and the
// fields the options choose (date, movement code, description, document, amount, sign). Entries
// of one statement with the same key are duplicates, except when both carry the bank's own
// identifier of the transaction (OFX FITID): then the same identifier is the duplicate and
// different identifiers never are, so two real equal fees of one day both go in. As the stored
// entries keep no identifier, each stored entry with the key answers for one identified entry of
// the file. Every look-up and insertion costs the same whatever the number of keys.
class ConjuntoChaves {
  public:
    explicit ConjuntoChaves(uint8_t opcoes);

    // A stored entry of the period (its record number in Posicao).
    void AdicionaGravado(const tagREGEXT_BANPS& registro, uint16_t filial, uint16_t conta);
    // The entry this one repeats, if any. With an identifier, a stored entry found is used up.
    std::optional<Repetido> Busca(const tagREGEXT_BANPS& registro, uint16_t filial, uint16_t conta,
                                  std::string_view identificador);
    // An entry of the file that was accepted, with its line or transaction number.
    void AdicionaDoArquivo(const tagREGEXT_BANPS& registro, uint16_t filial, uint16_t conta,
                           std::string_view identificador, uint64_t numero);

  private:
    struct Ocorrencias {
        uint32_t gravados = 0;   // stored entries with the key
        uint32_t usados = 0;     // of those, answered for an identified entry of the file
        uint32_t posicao = 0;    // the first stored one's record number
        uint64_t doArquivo = 0;  // the first entry of the file with the key, 0 when none
    };
    void ComecaChave(uint16_t filial, uint16_t conta);
    const std::string& Monta(const tagREGEXT_BANPS& registro, uint16_t filial, uint16_t conta);
    const std::string& MontaIdentificador(uint16_t filial, uint16_t conta,
                                          std::string_view identificador);

    uint8_t opcoes_;
    std::string chave_;
    std::unordered_map<std::string, Ocorrencias> chaves_;
    std::unordered_map<std::string, uint64_t> identificadores_;
};
