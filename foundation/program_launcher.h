// Starting other programs (the text viewer for an errors file, the report viewer).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Results below 32 are failures, as the callers expect of a launcher.
inline constexpr uint32_t kExecucaoSemMemoria = 0;
inline constexpr uint32_t kExecucaoArquivoNaoEncontrado = 2;
inline constexpr uint32_t kExecucaoCaminhoNaoEncontrado = 3;
inline constexpr uint32_t kExecucaoAcessoNegado = 5;
inline constexpr uint32_t kExecucaoFormatoInvalido = 11;
inline constexpr uint32_t kExecucaoIniciada = 33;

// The words of a command line; a quoted part (with its blanks) is one word, without the quotes.
std::vector<std::string> SeparaLinhaComando(std::string_view linha);

// Starts the command's first word with the rest as arguments, without a shell, and does not wait
// for it. Returns kExecucaoIniciada, or a code below 32 after showing MostraErroExecucao.
uint32_t ExecutaPrograma(std::string_view linha);
// Shows the text that explains a launcher failure.
void MostraErroExecucao(uint32_t resultado);
