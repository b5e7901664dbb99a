/*
 * Shared record-file steps of the settings stores on top of CArquivoDados: codes become HRESULTs,
 * a missing registered file is rebuilt with a zeroed record 0, data records are walked or read by
 * number from 1, and one record's deleted bit is set in place. AbreRecriando leaves the caller's
 * file open and VarreRegistros reads a file already open; the others open and close their own.
 */
#include "server/settings/settings_files.h"

#include <vector>

HRESULT FalhaArquivo(int codigo) {
    return HResultDeCodigo(static_cast<uint32_t>(codigo));
}

int AbreRecriando(CArquivoDados& arquivo, const std::string& caminho, char modo, size_t tamanho,
                  bool criaSeFaltar) {
    int rc = arquivo.Abre(caminho, modo, tamanho, criaSeFaltar);
    // Success and every other failure pass straight through; only the not-found code leads on to
    // rebuilding.
    if (rc != kErroArquivoNaoEncontrado) {
        return rc;
    }
    // Mode 'C' with creation off; on success one record of tamanho zero bytes is written at the
    // start, which becomes record 0.
    rc = arquivo.Abre(caminho, 'C', tamanho, false);
    if (rc == 0) {
        const std::vector<char> zeros(tamanho, 0);
        rc = arquivo.GravaInicio(zeros.data(), zeros.size());
    }
    // The file is closed even when creating or writing failed, and the first failure is kept over
    // the close's code.
    if (const int fechamento = FechaGravado(arquivo); rc == 0) {
        rc = fechamento;
    }
    return rc == 0 ? arquivo.Abre(caminho, modo, tamanho, false) : rc;
}

int VarreRegistros(CArquivoDados& arquivo, uint32_t tamanho,
                   const std::function<void(uint32_t, const char*)>& visita) {
    // Record 0 is skipped. n is the number of the next record and moves on by one for each record
    // visited, so each LeRegistros call continues where the last block ended.
    for (uint32_t n = 1;;) {
        const char* bloco = nullptr;
        uint32_t disponiveis = 0;
        const int rc = arquivo.LeRegistros(n, &bloco, &disponiveis);
        if (rc == kErroFimDeArquivo) {
            return 0;
        }
        if (rc != 0) {
            return rc;
        }
        for (uint32_t i = 0; i < disponiveis; ++i, ++n) {
            visita(n, bloco + size_t{i} * tamanho);
        }
    }
}

HRESULT LeRegistrosListados(const std::string& caminho, uint32_t tamanho, int32_t quantidade,
                            const int32_t* posicoes,
                            const std::function<void(int32_t, const char*)>& converte) {
    CArquivoDados arquivo;
    if (int rc = arquivo.Abre(caminho, 'L', tamanho, true)) {
        return FalhaArquivo(rc);
    }
    std::vector<char> registro(tamanho);
    for (int32_t i = 0; i < quantidade; ++i) {
        if (posicoes[i] <= 0) {
            return E_INVALIDARG;
        }
        if (int rc = arquivo.LeRegistro(static_cast<uint32_t>(posicoes[i]), registro.data())) {
            return FalhaArquivo(rc);
        }
        converte(i, registro.data());
    }
    return S_OK;
}

int FechaGravado(CArquivoDados& arquivo) {
    const int rc = arquivo.Fecha();
    // A close result of 1 counts as success, like 0: 1 gives 0, while 2 gives 2.
    return rc > 1 ? rc : 0;
}

HRESULT MarcaExcluido(const std::string& caminho, uint32_t tamanho, size_t deslocamentoFlags,
                      int32_t lPosicao) {
    if (lPosicao == 0) {
        return kExcluiSemPosicao;
    }
    if (lPosicao < 0) {
        return E_INVALIDARG;
    }
    CArquivoDados arquivo;
    if (int rc = arquivo.Abre(caminho, 'G', tamanho, true)) {
        return FalhaArquivo(rc);
    }
    std::vector<char> registro(tamanho);
    uint32_t posicao = static_cast<uint32_t>(lPosicao);
    if (int rc = arquivo.LeRegistro(posicao, registro.data())) {
        return FalhaArquivo(rc);
    }
    registro[deslocamentoFlags] = static_cast<char>(registro[deslocamentoFlags] | 1);
    if (int rc = arquivo.GravaRegistro(registro.data(), &posicao, tamanho)) {
        return FalhaArquivo(rc);
    }
    if (int rc = FechaGravado(arquivo)) {
        return FalhaArquivo(rc);
    }
    return S_OK;
}
