/*
 * Converts a statement entry between its two disk records, the main record and the complement, and
 * the tagREGEXT_BANPS entry the rest of the server uses. It also builds the statement file names.
 * The complement pointer is split into a high byte and a low word that carries an offset, and the
 * two pointer functions undo each other's encoding. Text fields are copied between arrays of equal
 * size with zero fill.
 */
#include "server/statements/statement_records.h"

#include <cstdio>
#include <cstring>

#include "foundation/dates.h"

namespace {

// Copies a fixed text field up to its first zero and zero-fills the rest.
template <size_t N, size_t M>
void CopiaTexto(char (&destino)[N], const char (&origem)[M]) {
    // The sizes must match, so no copy can overrun. strnlen bounds a source with no zero, so a
    // full field copies all N bytes with no terminator.
    static_assert(N == M);
    std::memset(destino, 0, N);
    std::memcpy(destino, origem, strnlen(origem, N));
}

}  // namespace

// For example, 70000 gives alto 1 and baixo (70000 + 1) % 65536 = 4465.
void GravaPonteiroComplemento(RegistroExtrato& r, uint32_t ponteiro) {
    const uint32_t alto = ponteiro / 65536;
    r.cPonteiroAlto = static_cast<uint8_t>(alto);
    r.iPonteiroBaixo = static_cast<uint16_t>((ponteiro + alto) % 65536);
}

uint32_t LePonteiroComplemento(const RegistroExtrato& r) {
    const uint32_t alto = r.cPonteiroAlto;
    // Adding 65536 before subtracting keeps the unsigned result from wrapping. For 131071, stored
    // as alto 1 and baixo 0, this gives 65536 + 65535 = 131071; for 4465 with alto 1 it gives back
    // 70000.
    return alto * 65536 + ((r.iPonteiroBaixo + 65536u - alto) % 65536);
}

tagREGEXT_BANPS EntradaDeRegistros(const RegistroExtrato& principal,
                                   const RegistroComplemento& complemento) {
    tagREGEXT_BANPS e{};
    e.Valor = principal.Valor;
    e.DocGrupo = principal.DocGrupo;
    e.Documento = principal.Documento;
    DataParaTextoExato(principal.iData, e.Data);
    // Each flag bit becomes one character or value: credit gives '+', reconciled gives 'S', and
    // deleted gives 1.
    e.Natureza = (principal.cFlags & kFlagCredito) ? '+' : '-';
    e.Conciliado = (principal.cFlags & kFlagConciliado) ? 'S' : 'N';
    e.Excluido = (principal.cFlags & kFlagExcluido) ? 1 : 0;
    e.cVersaoRegistro = principal.cVersao;
    e.iPonteiroComplemento = static_cast<int32_t>(LePonteiroComplemento(principal));
    e.lNumeroConciliacao = complemento.lNumeroConciliacao;
    CopiaTexto(e.cCodigoMvtoBco, complemento.cCodigoMvtoBco);
    CopiaTexto(e.cHistBco, complemento.cHistBco);
    e.cTipoConciliacao = complemento.cTipoConciliacao;
    e.iDataConciliacao = complemento.iDataConciliacao;
    return e;
}

void RegistrosDeEntrada(const tagREGEXT_BANPS& entrada, RegistroExtrato& principal,
                        RegistroComplemento& complemento) {
    // Both records are zeroed first, so every field not set below goes to disk as zero.
    principal = RegistroExtrato{};
    complemento = RegistroComplemento{};
    principal.Valor = entrada.Valor;
    principal.DocGrupo = entrada.DocGrupo;
    principal.Documento = entrada.Documento;
    principal.iData = DataDoLancamento(entrada);
    if (entrada.Natureza == '+') {
        principal.cFlags |= kFlagCredito;
    }
    if (entrada.Conciliado == 'S') {
        principal.cFlags |= kFlagConciliado;
    }
    principal.cVersao = kVersaoRegistro;
    GravaPonteiroComplemento(principal, static_cast<uint32_t>(entrada.iPonteiroComplemento));
    complemento.lNumeroConciliacao = entrada.lNumeroConciliacao;
    CopiaTexto(complemento.cCodigoMvtoBco, entrada.cCodigoMvtoBco);
    CopiaTexto(complemento.cHistBco, entrada.cHistBco);
    complemento.cTipoConciliacao = entrada.cTipoConciliacao;
}

std::string NomeArquivoExtrato(const char* prefixo, uint16_t iConta, uint16_t iFilial) {
    char nome[32];
    // For example, prefix "CLE", account 12 and branch 1 give "CLE00012.001".
    std::snprintf(nome, sizeof nome, "%s%05u.%03u", prefixo, unsigned{iConta}, unsigned{iFilial});
    return nome;
}
