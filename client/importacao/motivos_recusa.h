// Why an import refuses a line (or an OFX transaction): the kinds of refusal the errors file and
// the command line's summary name.
#pragma once

#include <cstddef>
#include <string_view>

enum class MotivoRecusa {
    Nenhum,
    DataInvalida,           // no real calendar date in the window
    ForaDoPeriodo,          // the date lies outside the period of the import
    ValorInvalido,          // an amount that cannot be read whole
    ValorNaoPositivo,       // no amount, or zero
    LinhaRecusada,          // the sign field asked to refuse the line ('*')
    AspasSemFechamento,     // a quoted field that the line does not close
    Duplicado,              // an equal entry is stored or was read before
    ContaNaoCadastrada,     // Febraban 240: bank, agency and account of no bank account
    FilialNaoInformada,     // Febraban 240: no branch chosen and none in the account's data
    ExtratoNaoSelecionado,  // Febraban 240: the server did not select the line's statement
    OutraConta,             // OFX: a statement of an account other than the chosen one
    TransacaoIncompleta,    // OFX: the text ends inside the transaction
    ArquivoIncompleto,      // OFX: the text ends before </OFX>
    CaracteresControle,     // a zero byte or another control byte in the line or transaction
    LinhaIncompleta,        // the line ends before its last field
    NaoGravado,             // the server did not store the entry
};
inline constexpr size_t kQuantidadeMotivos = static_cast<size_t>(MotivoRecusa::NaoGravado) + 1;

// The name of the refusal for people (UTF-8): "Data inválida", "Lançamento Duplicado", ...
std::string_view NomeMotivo(MotivoRecusa motivo);
