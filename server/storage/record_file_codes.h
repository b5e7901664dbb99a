// Codes of the record files (message numbers of the module's message file); 0 is success.
#pragma once

inline constexpr int kErroPosicionamento = 16012;  // bad seek
inline constexpr int kErroFimDeArquivo = 16021;    // record or data beyond the end of the file
inline constexpr int kErroHardware = 16039;        // input/output error of the device
inline constexpr int kErroArquivoNaoEncontrado = 16055;
inline constexpr int kErroCaminhoInvalido = 16063;
inline constexpr int kErroMuitosArquivosAbertos = 16071;
inline constexpr int kErroAcessoNegado = 16080;
inline constexpr int kErroArquivoInvalido = 16098;
inline constexpr int kErroDiretorioCheio = 16101;
inline constexpr int kErroCompartilhamento = 16110;  // another writer holds the file
inline constexpr int kErroBloqueio = 16128;
inline constexpr int kErroDiscoCheio = 16136;
inline constexpr int kErroGenerico = 16144;
inline constexpr int kErroModoInvalido = 16179;
inline constexpr int kErroRegistroSistema = 16217;  // registry key or value cannot be read
