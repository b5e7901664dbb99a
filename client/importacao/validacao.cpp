/*
 * Validates one imported entry and keeps the keys the duplicate check looks up. ConjuntoChaves
 * holds two maps: chaves_ maps a key of branch, account and the fields chosen by opcoes_ to counts
 * of stored entries and the first file entry, and identificadores_ maps branch, account and the
 * bank's identifier to a file entry's number. Stored entries go in through AdicionaGravado; each
 * file entry is looked up with Busca and, once accepted, recorded with AdicionaDoArquivo. Every
 * key is built in the single buffer chave_, so a key returned by Monta holds only until the next
 * one is built.
 */
#include "client/importacao/validacao.h"

#include <cstring>
#include <string_view>

#include "client/importacao/importacao.h"
#include "foundation/dates.h"
#include "foundation/money_text.h"

namespace {

// Buckets made at the start, so that the keys of a period and of a large file are not rehashed.
constexpr size_t kBaldesIniciais = 100000;
// Separates the parts of a key; no text field of an entry can hold it.
constexpr char kSeparador = '\0';

// A fixed-size field need not end in a NUL; strnlen stops at the field's size, so a full field
// yields all its bytes.
std::string_view Texto(const char* campo, size_t tamanho) {
    return {campo, strnlen(campo, tamanho)};
}

}  // namespace

MotivoRecusa ValidaLancamento(const tagREGEXT_BANPS& registro, uint16_t dataInicial,
                              uint16_t dataFinal) {
    const std::string_view data = Texto(registro.Data, sizeof registro.Data);
    if (!DataTextoValida(data)) {
        return MotivoRecusa::DataInvalida;
    }
    const uint16_t numero = TextoParaData(data);
    // DataNoPeriodo does the comparison, not a plain range test. The tests' period from 01/12/2026
    // to 31/12/2027 accepts 05/06/2027, whose number wraps around to 1.
    if (!DataNoPeriodo(numero, dataInicial, dataFinal)) {
        return MotivoRecusa::ForaDoPeriodo;
    }
    // The amount is tested before the '*' mark, so an entry with amount 0 and '*' gets
    // ValorNaoPositivo.
    if (registro.Valor.int64 <= 0) {
        return MotivoRecusa::ValorNaoPositivo;
    }
    if (registro.Natureza == '*') {
        return MotivoRecusa::LinhaRecusada;
    }
    return MotivoRecusa::Nenhum;
}

ConjuntoChaves::ConjuntoChaves(uint8_t opcoes) : opcoes_(opcoes) {
    chaves_.reserve(kBaldesIniciais);
}

void ConjuntoChaves::AdicionaGravado(const tagREGEXT_BANPS& registro, uint16_t filial,
                                     uint16_t conta) {
    // operator[] creates the counts at zero on first sight; only the first stored entry's record
    // number is kept, and later ones only raise the count.
    Ocorrencias& o = chaves_[Monta(registro, filial, conta)];
    if (o.gravados++ == 0) {
        o.posicao = registro.Posicao;
    }
}

std::optional<Repetido> ConjuntoChaves::Busca(const tagREGEXT_BANPS& registro, uint16_t filial,
                                              uint16_t conta, std::string_view identificador) {
    // A known identifier settles the match before any field is compared: the same identifier in
    // the same statement repeats that file entry, whatever its date, amount or text.
    if (!identificador.empty()) {
        const auto it = identificadores_.find(MontaIdentificador(filial, conta, identificador));
        if (it != identificadores_.end()) {
            return Repetido{false, it->second};
        }
    }
    const auto it = chaves_.find(Monta(registro, filial, conta));
    if (it == chaves_.end()) {
        return std::nullopt;
    }
    Ocorrencias& o = it->second;
    // Without an identifier, a stored entry is reported ahead of the file's. Otherwise the key
    // came from AdicionaDoArquivo, and doArquivo names its first file entry.
    if (identificador.empty()) {
        if (o.gravados > 0) {
            return Repetido{true, o.posicao};
        }
        return Repetido{false, o.doArquivo};
    }
    // Each stored entry answers for one identified file entry. With two stored, F1 and F2 both
    // match and F3 finds none left; file entries with equal fields but other identifiers never
    // match here.
    if (o.usados < o.gravados) {
        ++o.usados;
        return Repetido{true, o.posicao};
    }
    return std::nullopt;
}

void ConjuntoChaves::AdicionaDoArquivo(const tagREGEXT_BANPS& registro, uint16_t filial,
                                       uint16_t conta, std::string_view identificador,
                                       uint64_t numero) {
    Ocorrencias& o = chaves_[Monta(registro, filial, conta)];
    // Only the first file entry with the key is kept as the one later entries repeat.
    if (o.doArquivo == 0) {
        o.doArquivo = numero;
    }
    if (!identificador.empty()) {
        // emplace leaves the first number in place when the same identifier comes again.
        identificadores_.emplace(MontaIdentificador(filial, conta, identificador), numero);
    }
}

// Branch and account open every key, so equal fields in another statement never match.
void ConjuntoChaves::ComecaChave(uint16_t filial, uint16_t conta) {
    chave_.clear();
    chave_ += std::to_string(filial);
    chave_ += kSeparador;
    chave_ += std::to_string(conta);
    chave_ += kSeparador;
}

const std::string& ConjuntoChaves::MontaIdentificador(uint16_t filial, uint16_t conta,
                                                      std::string_view identificador) {
    ComecaChave(filial, conta);
    chave_ += identificador;
    return chave_;
}

const std::string& ConjuntoChaves::Monta(const tagREGEXT_BANPS& r, uint16_t filial,
                                         uint16_t conta) {
    ComecaChave(filial, conta);
    // The separator after each part is written even when the option leaves the field out, so
    // fields keep their places. Code "A" with description "-B" and code "A-" with description "B"
    // build different keys.
    if (opcoes_ & kDuplicidadeData) {
        // The date goes in as its number, so "18/06/10" and "18/06/2010" give the same key.
        chave_ += std::to_string(TextoParaData(Texto(r.Data, sizeof r.Data)));
    }
    chave_ += kSeparador;
    if (opcoes_ & kDuplicidadeCodigo) {
        chave_ += Texto(r.cCodigoMvtoBco, sizeof r.cCodigoMvtoBco);
    }
    chave_ += kSeparador;
    if (opcoes_ & kDuplicidadeDescricao) {
        chave_ += Texto(r.cHistBco, sizeof r.cHistBco);
    }
    chave_ += kSeparador;
    if (opcoes_ & kDuplicidadeDocumento) {
        chave_ += std::to_string(r.Documento);
    }
    chave_ += kSeparador;
    if (opcoes_ & kDuplicidadeValor) {
        chave_ += FormataValor(r.Valor);
    }
    chave_ += kSeparador;
    if (opcoes_ & kDuplicidadeSinal) {
        chave_ += r.Natureza;
    }
    return chave_;
}
