/*
 * Gives each refusal reason its name for people, as UTF-8 text. Nenhum has an empty name. The
 * views point to string literals, so they stay valid for the whole run. The switch has no default,
 * so a compiler that warns on unhandled enumerators flags a reason added to the enum without a
 * name here.
 */
#include "client/importacao/motivos_recusa.h"

std::string_view NomeMotivo(MotivoRecusa motivo) {
    switch (motivo) {
        case MotivoRecusa::Nenhum:
            // Nenhum is not a refusal, so its name is empty.
            return {};
        case MotivoRecusa::DataInvalida:
            return "Data inválida";
        case MotivoRecusa::ForaDoPeriodo:
            return "Data fora do período";
        case MotivoRecusa::ValorInvalido:
            return "Valor inválido";
        case MotivoRecusa::ValorNaoPositivo:
            return "Valor zerado ou ausente";
        case MotivoRecusa::LinhaRecusada:
            return "Linha marcada para recusa (sinal *)";
        case MotivoRecusa::AspasSemFechamento:
            return "Aspas sem fechamento";
        case MotivoRecusa::Duplicado:
            return "Lançamento Duplicado";
        case MotivoRecusa::ContaNaoCadastrada:
            return "Conta bancária não cadastrada";
        case MotivoRecusa::FilialNaoInformada:
            return "Filial não informada no cadastro da conta bancária";
        case MotivoRecusa::ExtratoNaoSelecionado:
            return "Extrato da conta não selecionado";
        case MotivoRecusa::OutraConta:
            return "Extrato de outra conta";
        case MotivoRecusa::TransacaoIncompleta:
            return "Transação incompleta";
        case MotivoRecusa::ArquivoIncompleto:
            return "Arquivo incompleto";
        case MotivoRecusa::CaracteresControle:
            return "Caractere de controle";
        case MotivoRecusa::LinhaIncompleta:
            return "Linha incompleta";
        case MotivoRecusa::NaoGravado:
            return "Lançamento não gravado";
    }
    // Reached only for a value outside the enumerators, such as an integer cast to MotivoRecusa;
    // it also gives an empty name.
    return {};
}
