#include "server/statements/reconciliation_counter.h"

namespace {

HRESULT Falha(int codigo) {
    return HResultDeCodigo(static_cast<uint32_t>(codigo));
}

}  // namespace

HRESULT ContadorConciliacao::Abre(const std::string& pastaDados, uint16_t iPonteiroBanco) {
    banco_ = iPonteiroBanco;
    posicao_ = 0;
    atual_ = RegistroNumeroConciliacao{};
    if (int rc = arquivo_.Abre(pastaDados + kArquivoNumeros, 'G', sizeof atual_, true)) {
        return Falha(rc);
    }
    RegistroNumeroConciliacao r;
    int rc = 0;
    for (uint32_t n = 1; (rc = arquivo_.LeRegistro(n, &r)) == 0; ++n) {
        atual_ = r;
        if (r.iPonteiroBanco == iPonteiroBanco) {
            posicao_ = n;
            break;
        }
    }
    if (rc != 0 && rc != kErroFimDeArquivo) {
        arquivo_.Fecha();
        return Falha(rc);
    }
    return S_OK;
}

uint32_t ContadorConciliacao::Proximo() {
    ++atual_.lNrConciliacao;
    atual_.iPonteiroBanco = banco_;
    return atual_.lNrConciliacao;
}

HRESULT ContadorConciliacao::Grava() {
    uint32_t posicao = posicao_;
    const int rc = arquivo_.GravaRegistro(&atual_, &posicao, sizeof atual_);
    const int fecha = arquivo_.Fecha();
    if (rc != 0) {
        return Falha(rc);
    }
    return fecha > 1 ? Falha(fecha) : S_OK;
}
