// The drill-down links of the reports ("razuda-comando:" and a percent-encoded command) read as
// data: the command is decoded, cut into words as the suite's command lines are (blanks separate,
// double quotes group) and matched against the commands the client knows. Nothing is ever run.
//
// Known commands (switch values may be quoted):
//   ZAVIDO -E<company> -U<user> -L<session> -A<MMYY>-<position>
//       a journal entry of the accounting module (the reports' entry columns);
//   RAZUDA -E<company> -U<user> -L<session> -F<branch> -C<account> -A<MMYY>-<position>
//       a statement entry: its branch and account numbers, the month of its date and its record
//       number, as the statement grid's "Código" shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command of a link of our scheme, decoded (UTF-8); nothing for another scheme or a broken
// percent-encoding.
std::optional<std::string> ComandoDoLink(std::string_view uri);

// The words of a command line; nothing when a quote is left open.
std::optional<std::vector<std::string>> PalavrasDoComando(std::string_view comando);

struct ComandoDetalhamento {
    enum class Tipo { Desconhecido, LancamentoContabil, LancamentoExtrato };
    Tipo tipo = Tipo::Desconhecido;
    std::string empresa;  // UTF-8
    uint16_t usuario = 0;
    int32_t sessao = 0;
    uint16_t filial = 0;  // statement entries only
    uint16_t conta = 0;   // statement entries only
    uint16_t mesAno = 0;  // month-year number of the entry's date
    uint32_t posicao = 0;
};

// The command a link names; Desconhecido for anything that is not exactly one of the known
// commands with all its switches well formed.
ComandoDetalhamento LeComandoDetalhamento(std::string_view uri);
