/*
 * Keeps the pending-marks list as fixed 32-byte records behind a zero record. Abre opens the file,
 * creating it with only that zero record when it is missing. Registra rewrites the whole list with
 * its closing record and syncs it. Pendentes reads the list back from record 1 and hands it out
 * only when the closing record matches. Conclui empties it again. Abre must come before the
 * others.
 */
#include "server/statements/pending_marks.h"

namespace {

// Turns a storage error code into the HRESULT that callers return.
HRESULT Falha(int codigo) {
    return HResultDeCodigo(static_cast<uint32_t>(codigo));
}

}  // namespace

HRESULT MarcasPendentes::Abre(const std::string& pastaDados) {
    const std::string caminho = pastaDados + kArquivoMarcas;
    // Only a missing file leads to creating it; any other open error is returned.
    int rc = arquivo_.Abre(caminho, 'G', sizeof(RegistroMarca), true);
    if (rc == kErroArquivoNaoEncontrado) {
        rc = CriaComRegistroZero(caminho, sizeof(RegistroMarca));
        if (rc == 0) {
            rc = arquivo_.Abre(caminho, 'G', sizeof(RegistroMarca), false);
        }
    }
    return rc == 0 ? S_OK : Falha(rc);
}

HRESULT MarcasPendentes::Pendentes(std::vector<RegistroMarca>* marcas) {
    marcas->clear();
    RegistroMarca r;
    int rc = 0;
    // Record 0 is the zero record, so marks start at record 1.
    for (uint32_t n = 1; (rc = arquivo_.LeRegistro(n, &r)) == 0; ++n) {
        if (r.cTipo == 'F') {
            // A closing count that differs from the marks read (for example 'F' with 3 after two
            // marks) means a torn list, so nothing is handed out.
            if (r.lNumero != marcas->size()) {
                marcas->clear();
            }
            return S_OK;
        }
        // Any other kind, such as the zero bytes of an emptied list, means there is no list.
        if (r.cTipo != 'X' && r.cTipo != 'T') {
            break;
        }
        marcas->push_back(r);
    }
    marcas->clear();
    // Running off the end without a closing record also yields an empty list; only a real read
    // error fails.
    return rc == 0 || rc == kErroFimDeArquivo ? S_OK : Falha(rc);
}

HRESULT MarcasPendentes::Esvazia() {
    const RegistroMarca zero{};
    // Truncates the file and writes the zero record back, so it looks as it did when created.
    int rc = arquivo_.Esvazia();
    if (rc == 0) {
        rc = arquivo_.GravaInicio(&zero, sizeof zero);
    }
    return rc == 0 ? S_OK : Falha(rc);
}

HRESULT MarcasPendentes::Registra(const std::vector<RegistroMarca>& marcas) {
    if (HRESULT hr = Esvazia(); FAILED(hr)) {
        return hr;
    }
    for (const RegistroMarca& m : marcas) {
        uint32_t posicao = 0;
        if (int rc = arquivo_.GravaRegistro(&m, &posicao, sizeof m)) {
            return Falha(rc);
        }
    }
    RegistroMarca fim{};
    fim.cTipo = 'F';
    fim.lNumero = static_cast<uint32_t>(marcas.size());
    uint32_t posicao = 0;
    if (int rc = arquivo_.GravaRegistro(&fim, &posicao, sizeof fim)) {
        return Falha(rc);
    }
    // Synced before returning, so the full list is on disk before any mark is made. A failure part
    // way leaves no closing record, which Pendentes treats as no list.
    const int rc = arquivo_.Sincroniza();
    return rc == 0 ? S_OK : Falha(rc);
}

HRESULT MarcasPendentes::Conclui() {
    return Esvazia();
}
