/*
 * Hands out reconciliation numbers per bank from a file of fixed records. Abre takes vez_ on the
 * file path, opens the file waiting up to espera (creating it with a zero record when missing),
 * and finds the bank's record. ElevaPara can raise the number held in memory, and Reserva writes
 * that number plus the quantity for the bank and syncs it. Abre must succeed first.
 */
#include "server/statements/reconciliation_counter.h"

#include <algorithm>

namespace {

HRESULT Falha(int codigo) {
    return HResultDeCodigo(static_cast<uint32_t>(codigo));
}

}  // namespace

HRESULT ContadorConciliacao::Abre(const std::string& pastaDados, uint16_t iPonteiroBanco,
                                  std::chrono::milliseconds espera) {
    banco_ = iPonteiroBanco;
    posicao_ = 0;
    atual_ = RegistroNumeroConciliacao{};
    const std::string caminho = pastaDados + kArquivoNumeros;
    // If vez_ cannot be taken within espera, the call fails with the sharing code and nothing is
    // opened, as the 50 ms test shows.
    if (!vez_.Toma(caminho, espera)) {
        return Falha(kErroCompartilhamento);
    }
    int rc = arquivo_.AbreAguardando(caminho, 'G', sizeof atual_, true, espera);
    if (rc == kErroArquivoNaoEncontrado) {
        rc = CriaComRegistroZero(caminho, sizeof atual_);
        if (rc == 0) {
            rc = arquivo_.Abre(caminho, 'G', sizeof atual_, false);
        }
    }
    // Any open failure releases vez_, so a later Abre can take it.
    if (rc != 0) {
        vez_.Solta();
        return Falha(rc);
    }
    // A size that is not a whole number of records means the file is damaged.
    if (arquivo_.Tamanho() % sizeof atual_ != 0) {
        Fecha();
        return Falha(kErroArquivoInvalido);
    }
    RegistroNumeroConciliacao r;
    // Stops at the first record of this bank and keeps its position. If no record matches,
    // posicao_ stays 0.
    for (uint32_t n = 1; (rc = arquivo_.LeRegistro(n, &r)) == 0; ++n) {
        atual_ = r;
        if (r.iPonteiroBanco == iPonteiroBanco) {
            posicao_ = n;
            break;
        }
    }
    if (rc != 0 && rc != kErroFimDeArquivo) {
        Fecha();
        return Falha(rc);
    }
    return S_OK;
}

void ContadorConciliacao::ElevaPara(uint32_t numero) {
    // Only ever raises the number: ElevaPara(5) on 7 keeps 7.
    atual_.lNrConciliacao = std::max(atual_.lNrConciliacao, numero);
}

HRESULT ContadorConciliacao::Reserva(uint32_t quantidade) {
    // Rejects a reserve that would pass UINT32_MAX, for example 10 more on 4294967290.
    if (quantidade > UINT32_MAX - atual_.lNrConciliacao) {
        return E_INVALIDARG;
    }
    RegistroNumeroConciliacao novo{};
    novo.lNrConciliacao = atual_.lNrConciliacao + quantidade;
    novo.iPonteiroBanco = banco_;
    uint32_t posicao = posicao_;
    if (int rc = arquivo_.GravaRegistro(&novo, &posicao, sizeof novo)) {
        return Falha(rc);
    }
    if (int rc = arquivo_.Sincroniza()) {
        return Falha(rc);
    }
    // posicao_ is updated only after the write and sync succeed. For a new bank, position 0
    // becomes the record number GravaRegistro reports, so later reserves rewrite that record.
    posicao_ = posicao;
    return S_OK;
}
